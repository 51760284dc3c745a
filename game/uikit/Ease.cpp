#include "game/uikit/Ease.h"

#include "engine/core/Reflection.h"

namespace game {

// Scene files may name a curve ("EaseOutBounce") or give its number.
VELK_ENUM(Ease, "Linear", "EaseInQuad", "EaseOutQuad", "EaseInOutQuad", "EaseOutInQuad", "EaseInCubic",
          "EaseOutCubic", "EaseInOutCubic", "EaseOutInCubic", "EaseInQuart", "EaseOutQuart", "EaseInOutQuart",
          "EaseOutInQuart", "EaseInQuint", "EaseOutQuint", "EaseInOutQuint", "EaseOutInQuint", "EaseInSine",
          "EaseOutSine", "EaseInOutSine", "EaseOutInSine", "EaseInExpo", "EaseOutExpo", "EaseInOutExpo",
          "EaseOutInExpo", "EaseInCirc", "EaseOutCirc", "EaseInOutCirc", "EaseOutInCirc", "EaseInElastic",
          "EaseOutElastic", "EaseInOutElastic", "EaseOutInElastic", "EaseInBack", "EaseOutBack",
          "EaseInOutBack", "EaseOutInBack", "EaseInBounce", "EaseOutBounce", "EaseInOutBounce",
          "EaseOutInBounce")

}  // namespace game
