/*
 * Combines the settings of the enabled groups on an object and its ancestors. The three static
 * queries share one upward walk: alphas multiply, while either flag is false as soon as one group
 * denies it.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Scalar.h"

namespace engine {

VELK_REFLECT(CanvasGroup, engine::Component) {
    t.property("alpha", &CanvasGroup::alpha, &CanvasGroup::setAlpha);
    t.field("interactable", &CanvasGroup::interactable);
    t.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

float CanvasGroup::alpha() const {
    // Without an object there is no world clock to read, so the target stands in for the current
    // value.
    return object() ? fade_.value(world().time()) : fade_.target();
}

void CanvasGroup::setAlpha(float a) {
    fade_.set(mathf::clamp01(a));
}

void CanvasGroup::crossFadeAlpha(float target, float duration, bool ignoreTimeScale) {
    if (!object()) return setAlpha(target);
    fade_.start(mathf::clamp01(target), duration, ignoreTimeScale, world().time());
}

namespace {

// Walks the groups that apply to the object, innermost first; stops when f returns false.
template <class F>
void forEachGroup(const Object& object, F&& f) {
    for (const Object* o = &object; o; o = o->parent()) {
        // The stop is held back until all groups on this object are visited, so siblings of an
        // ignoreParentGroups group still count.
        bool stop = false;
        for (auto* g : o->getComponents<CanvasGroup>()) {
            // A disabled group neither contributes nor cuts off the groups above it.
            if (!g->enabled()) continue;
            if (!f(*g)) return;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}

}  // namespace

float CanvasGroup::effectiveAlpha(const Object& object) {
    float a = 1;
    forEachGroup(object, [&](const CanvasGroup& g) {
        // Two nested groups at 0.5 give 0.25.
        a *= g.alpha();
        return true;
    });
    return a;
}

bool CanvasGroup::allowsInteraction(const Object& object) {
    bool ok = true;
    // The assignment's result is also the return value, so the first false ends the walk.
    forEachGroup(object, [&](const CanvasGroup& g) { return ok = g.interactable; });
    return ok;
}

bool CanvasGroup::blocksRaycastsAt(const Object& object) {
    bool ok = true;
    forEachGroup(object, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
    return ok;
}

}  // namespace engine
