#include "game/controls/TouchPadsSwitch.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

namespace game {

void TouchPadsSwitch::onUpdate() {
    if (const engine::Input* in = world().service<engine::Input>()) {
        for (const engine::Input::PointerEdge& e : in->pointerEdges())
            if (e.pointer != engine::Input::kMousePointer) touchSeen = true;
        if (in->anyKeyDown() || in->anyPadButtonDown()) touchSeen = false;
    }
    if (!pads_) pads_ = engine::Handle<engine::Object>(world().find(padsName));
    if (engine::Object* pads = pads_.get())
        if (auto* canvas = pads->getComponent<engine::Canvas>()) canvas->setEnabled(touchSeen);
}

VELK_REFLECT(TouchPadsSwitch, engine::Behaviour) {
    t.field("padsName", &TouchPadsSwitch::padsName);
}

}  // namespace game
