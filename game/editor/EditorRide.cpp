#include "game/editor/EditorRide.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/controls/INGameUI.h"
#include "game/core/VelkEvents.h"
#include "game/editor/EditorSession.h"

namespace game {

void EditorRide::onEnable() {
    Velk::onEnable();
    subscribe(VelkEvents::OnGameComplete, &EditorRide::OnGameComplete);
}

void EditorRide::onUpdate() {
    if (finishPending_) {
        finishPending_ = false;
        EditorSession::current().recordFinish(INGameUI::currentRaceTime);
    }
    auto* in = world().service<engine::Input>();
    if (in && in->getKeyUp(engine::Key::Escape)) LoadScene(EditorSession::kEditorScene);
}

void EditorRide::OnGameComplete(const Sender&, const EventArgs&) {
    if (finished_) return;
    finished_ = true;
    finishPending_ = true;
}

VELK_REFLECT(EditorRide, Velk) {}

}  // namespace game
