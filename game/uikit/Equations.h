#pragma once
// Easing curves: given the time t elapsed of a tween of duration d, the value between the start b and b + c.
// Everything is single precision; each curve gives b at t = 0 and b + c at t = d, except that InExpo ends
// at b + 0.999c and OutInExpo at b + 0.9995c.
#include <array>

#include "engine/math/Vec.h"
#include "game/uikit/Ease.h"

namespace game {

// t: time elapsed, b: start value, c: total change (end minus start), d: duration, in the same unit as t.
using EaseDelegate = float (*)(float t, float b, float c, float d);

class Equations {
  public:
    Equations() = delete;

    // The curve selected by `ease`; a selector outside 0 to kEaseCount - 1 eases linearly and logs an
    // error. A not-a-number result (for example d = 0 with Linear) is returned as is.
    static float ChangeFloat(float t, float b, float c, float d, Ease ease);
    // The curve applied to x, y and z separately; a not-a-number component becomes 0.
    static engine::Vec3 ChangeVector(float t, engine::Vec3 b, engine::Vec3 c, float d, Ease ease);

    static float EaseNone(float t, float b, float c, float d);

    static float EaseInQuad(float t, float b, float c, float d);
    static float EaseOutQuad(float t, float b, float c, float d);
    static float EaseInOutQuad(float t, float b, float c, float d);
    static float EaseOutInQuad(float t, float b, float c, float d);

    static float EaseInCubic(float t, float b, float c, float d);
    static float EaseOutCubic(float t, float b, float c, float d);
    static float EaseInOutCubic(float t, float b, float c, float d);
    static float EaseOutInCubic(float t, float b, float c, float d);

    static float EaseInQuart(float t, float b, float c, float d);
    static float EaseOutQuart(float t, float b, float c, float d);
    static float EaseInOutQuart(float t, float b, float c, float d);
    static float EaseOutInQuart(float t, float b, float c, float d);

    static float EaseInQuint(float t, float b, float c, float d);
    static float EaseOutQuint(float t, float b, float c, float d);
    static float EaseInOutQuint(float t, float b, float c, float d);
    static float EaseOutInQuint(float t, float b, float c, float d);

    static float EaseInSine(float t, float b, float c, float d);
    static float EaseOutSine(float t, float b, float c, float d);
    static float EaseInOutSine(float t, float b, float c, float d);
    static float EaseOutInSine(float t, float b, float c, float d);

    // The Expo curves carry small offsets so that the exponential's tail (2^-10) lands close to the ends.
    static float EaseInExpo(float t, float b, float c, float d);
    static float EaseOutExpo(float t, float b, float c, float d);
    static float EaseInOutExpo(float t, float b, float c, float d);
    static float EaseOutInExpo(float t, float b, float c, float d);

    static float EaseInCirc(float t, float b, float c, float d);
    static float EaseOutCirc(float t, float b, float c, float d);
    static float EaseInOutCirc(float t, float b, float c, float d);
    static float EaseOutInCirc(float t, float b, float c, float d);

    // Amplitude c and period 0.3d (0.45d for InOut); the ends are exact.
    static float EaseInElastic(float t, float b, float c, float d);
    static float EaseOutElastic(float t, float b, float c, float d);
    static float EaseInOutElastic(float t, float b, float c, float d);
    static float EaseOutInElastic(float t, float b, float c, float d);

    // Overshoot of about 10% of c.
    static float EaseInBack(float t, float b, float c, float d);
    static float EaseOutBack(float t, float b, float c, float d);
    static float EaseInOutBack(float t, float b, float c, float d);
    static float EaseOutInBack(float t, float b, float c, float d);

    static float EaseInBounce(float t, float b, float c, float d);
    static float EaseOutBounce(float t, float b, float c, float d);
    static float EaseInOutBounce(float t, float b, float c, float d);
    static float EaseOutInBounce(float t, float b, float c, float d);

    // The curve for a selector; Linear (and one logged error) for one that is not a curve.
    static EaseDelegate method(Ease ease);

  private:
    // Entry i is the curve for Ease value i; built on first use, then only indexed.
    static const std::array<EaseDelegate, kEaseCount>& methods();
};

}  // namespace game
