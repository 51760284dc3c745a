#pragma once
#include "engine/core/Component.h"
#include "engine/ui/AlphaFade.h"

namespace engine {

class Object;

// Alpha and touch settings for a whole UI subtree. A widget's alpha is the product of the groups on its
// object and its ancestors, up to and including a group that ignores its parent groups.
class CanvasGroup : public Component {
  public:
    float alpha() const;
    // Clamped to 0..1; stops a running fade.
    void setAlpha(float a);
    // Fades from the current alpha to `target` over `duration` seconds of real time (ignoreTimeScale) or of
    // game time, which stands still while the time scale is 0.
    void crossFadeAlpha(float target, float duration, bool ignoreTimeScale);

    bool interactable = true;    // false: buttons and sliders below take no input
    bool blocksRaycasts = true;  // false: nothing below is hit by the pointer
    bool ignoreParentGroups = false;

    // Over the object and its ancestors.
    static float effectiveAlpha(const Object& object);
    static bool allowsInteraction(const Object& object);
    static bool blocksRaycastsAt(const Object& object);

  private:
    AlphaFade fade_;
};

}  // namespace engine
