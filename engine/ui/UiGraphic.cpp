/*
 * Works out the colour a widget is drawn with. The fade is computed from world time whenever it is
 * asked for, so nothing here needs a per-frame update.
 */
#include "engine/ui/UiGraphic.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Scalar.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiMeshEffect.h"
#include "engine/ui/UiSelectable.h"

namespace engine {

VELK_REFLECT(UiGraphic, engine::Component) {
    t.field("color", &UiGraphic::color);
    t.field("raycastTarget", &UiGraphic::raycastTarget);
}

void UiGraphic::crossFadeAlpha(float target, float duration, bool ignoreTimeScale) {
    // Without an object there is no world clock to fade by, so the target applies at once.
    if (!object()) return setFadeAlpha(target);
    fade_.start(mathf::clamp01(target), duration, ignoreTimeScale, world().time());
}

float UiGraphic::fadeAlpha() const {
    return object() ? fade_.value(world().time()) : fade_.target();
}

void UiGraphic::setFadeAlpha(float a) {
    fade_.set(mathf::clamp01(a));
}

Color UiGraphic::effectiveColor() const {
    Color c = color;
    if (!object()) return c;
    if (auto* s = object()->getComponent<UiSelectable>()) c = c * s->tint();
    // The alphas multiply: 0.8 after the tint, with a fade of 0.5 and groups of 0.5, gives 0.2.
    c.a *= fadeAlpha() * CanvasGroup::effectiveAlpha(*object());
    return c;
}

std::vector<Color> UiGraphic::vertexColors() const {
    std::vector<Color> corners(4, effectiveColor());
    if (object())
        for (auto* e : object()->getComponents<UiMeshEffect>())
            if (e->enabled()) e->modifyVertexColors(corners);
    return corners;
}

}  // namespace engine
