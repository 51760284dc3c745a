/*
 * Evaluates easing curves in closed form: each one turns elapsed time into a progress value,
 * shapes it, scales it by the change c and adds the start b. ChangeFloat and ChangeVector pass a
 * selector to method(), which range-checks it, takes a function pointer from the table in
 * methods() and hands it back to be called. The OutIn curves share one helper that plays an Out
 * curve and then an In curve, each at double speed over half the change. The curves keep no state
 * and do not clamp t, so callers must hold t within 0 to d.
 */
#include "game/uikit/Equations.h"

#include <atomic>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>

#include "engine/core/Log.h"

namespace game {

namespace {

// Single precision on purpose of type: the curves take and return float, so no step widens to
// double.
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHalfPi = kPi / 2.0f;
constexpr float kTwoPi = kPi * 2.0f;

// In u * u * ((s + 1) * u - s) the lowest point is at u = 2s / (3(s + 1)). With this s that is
// about 0.42, where the value is about -0.1, a dip of 10% of c.
constexpr float kBackOvershoot = 1.70158f;
// Each half of the in-out form spans only c/2, so a larger overshoot keeps its dip at about 10% of c.
constexpr float kBackOvershootInOut = 2.5949095f;

// The first half decelerates into the midpoint with the Out curve, the second accelerates away with In.
float outIn(EaseDelegate out, EaseDelegate in, float t, float b, float c, float d) {
    // Doubled time lets the Out curve run its whole length d in the first half and arrive at b +
    // c/2. With d = 2, t = 0.5 is passed on as 1, the middle of that curve.
    if (t < d / 2.0f) return out(t * 2.0f, b, c / 2.0f, d);
    // Time restarts at 0 when t = d/2, and the start value is where the Out half arrives, so the
    // two halves meet. With d = 2, t = 1.5 becomes 1.
    return in(t * 2.0f - d, b + c / 2.0f, c / 2.0f, d);
}

}  // namespace

// The table must hold exactly kEaseCount entries, 1 + 10 families of 4 = 41. A shorter list would
// still compile and leave null pointers at the end, which method() would hand out. Being static,
// the table outlives the call, so returning a reference is valid.
const std::array<EaseDelegate, kEaseCount>& Equations::methods() {
    // Same order as the Ease values, one curve family per line.
    // clang-format off
    static constexpr std::array<EaseDelegate, kEaseCount> table = {
        &EaseNone,
        &EaseInQuad,    &EaseOutQuad,    &EaseInOutQuad,    &EaseOutInQuad,
        &EaseInCubic,   &EaseOutCubic,   &EaseInOutCubic,   &EaseOutInCubic,
        &EaseInQuart,   &EaseOutQuart,   &EaseInOutQuart,   &EaseOutInQuart,
        &EaseInQuint,   &EaseOutQuint,   &EaseInOutQuint,   &EaseOutInQuint,
        &EaseInSine,    &EaseOutSine,    &EaseInOutSine,    &EaseOutInSine,
        &EaseInExpo,    &EaseOutExpo,    &EaseInOutExpo,    &EaseOutInExpo,
        &EaseInCirc,    &EaseOutCirc,    &EaseInOutCirc,    &EaseOutInCirc,
        &EaseInElastic, &EaseOutElastic, &EaseInOutElastic, &EaseOutInElastic,
        &EaseInBack,    &EaseOutBack,    &EaseInOutBack,    &EaseOutInBack,
        &EaseInBounce,  &EaseOutBounce,  &EaseInOutBounce,  &EaseOutInBounce,
    };
    // clang-format on
    return table;
}

// Callers invoke the result without a null test, so every path has to return a curve.
EaseDelegate Equations::method(Ease ease) {
    const auto index = static_cast<int32_t>(ease);
    // The signed comparison comes before the cast to size_t, which would turn a negative selector
    // into a huge index.
    if (index >= 0 && index < kEaseCount) return methods()[static_cast<std::size_t>(index)];
    // A selector from a bad scene file or a cast must not index past the table: ease linearly, say so once.
    static std::atomic<int32_t> lastReported{-1};
    // exchange() stores this selector and returns the previous one in a single atomic step, so
    // repeated calls with the same bad selector do not flood the log. The sequence 50, 50, 51, 50
    // logs three times.
    if (lastReported.exchange(index) != index)
        engine::log::error("easing selector " + std::to_string(index) + " is not a curve (0 to " +
                           std::to_string(kEaseCount - 1) + "); easing linearly");
    return &EaseNone;
}

float Equations::ChangeFloat(float t, float b, float c, float d, Ease ease) {
    return method(ease)(t, b, c, d);
}

engine::Vec3 Equations::ChangeVector(float t, engine::Vec3 b, engine::Vec3 c, float d, Ease ease) {
    // Looked up once, so all three components follow the same curve and a bad selector passes
    // through the error path once per vector.
    const EaseDelegate curve = method(ease);
    engine::Vec3 result;
    for (int i = 0; i < 3; ++i) {
        const float value = curve(t, b[i], c[i], d);
        // A zero duration gives 0/0 for some curves; a tweened position must never become NaN.
        result[i] = std::isnan(value) ? 0.0f : value;
    }
    return result;
}

float Equations::EaseNone(float t, float b, float c, float d) {
    return c * t / d + b;
}

// Quad

float Equations::EaseInQuad(float t, float b, float c, float d) {
    const float u = t / d;
    // Progress is squared: halfway, u = 0.5 has covered only a quarter of c.
    return c * u * u + b;
}

float Equations::EaseOutQuad(float t, float b, float c, float d) {
    const float u = t / d;
    // The same as c * (1 - (1 - u)^2), EaseInQuad mirrored: halfway it has covered 0.75c.
    return -c * u * (u - 2.0f) + b;
}

float Equations::EaseInOutQuad(float t, float b, float c, float d) {
    // Dividing by half the duration makes u run from 0 to 2, with the midpoint at 1; the other
    // polynomial in-out curves do the same.
    float u = t / (d / 2.0f);
    if (u < 1.0f) return c / 2.0f * u * u + b;
    u -= 1.0f;
    // After the shift, u = 0 gives c/2 and u = 1 gives c, so this half continues where the first
    // one stopped.
    return -c / 2.0f * (u * (u - 2.0f) - 1.0f) + b;
}

float Equations::EaseOutInQuad(float t, float b, float c, float d) {
    return outIn(&EaseOutQuad, &EaseInQuad, t, b, c, d);
}

// Cubic

float Equations::EaseInCubic(float t, float b, float c, float d) {
    const float u = t / d;
    return c * u * u * u + b;
}

float Equations::EaseOutCubic(float t, float b, float c, float d) {
    // Shifted to run from -1 to 0, so the cube plus 1 climbs from 0 to 1. Halfway it is 1 - 0.125
    // = 0.875.
    const float u = t / d - 1.0f;
    return c * (u * u * u + 1.0f) + b;
}

float Equations::EaseInOutCubic(float t, float b, float c, float d) {
    float u = t / (d / 2.0f);
    if (u < 1.0f) return c / 2.0f * u * u * u + b;
    // Taking off 2 puts the second half on -1 to 0; the cube plus 2 then goes from 1 to 2, which
    // c/2 scales to c/2 up to c.
    u -= 2.0f;
    return c / 2.0f * (u * u * u + 2.0f) + b;
}

float Equations::EaseOutInCubic(float t, float b, float c, float d) {
    return outIn(&EaseOutCubic, &EaseInCubic, t, b, c, d);
}

// Quart

float Equations::EaseInQuart(float t, float b, float c, float d) {
    const float u = t / d;
    return c * u * u * u * u + b;
}

float Equations::EaseOutQuart(float t, float b, float c, float d) {
    const float u = t / d - 1.0f;
    // An even power loses the sign of u, hence the negated form, in effect 1 - u^4. Halfway that
    // is 0.9375.
    return -c * (u * u * u * u - 1.0f) + b;
}

float Equations::EaseInOutQuart(float t, float b, float c, float d) {
    float u = t / (d / 2.0f);
    if (u < 1.0f) return c / 2.0f * u * u * u * u + b;
    u -= 2.0f;
    // The bracket runs from -1 to -2, and the factor -c/2 turns that into c/2 up to c.
    return -c / 2.0f * (u * u * u * u - 2.0f) + b;
}

float Equations::EaseOutInQuart(float t, float b, float c, float d) {
    return outIn(&EaseOutQuart, &EaseInQuart, t, b, c, d);
}

// Quint

float Equations::EaseInQuint(float t, float b, float c, float d) {
    const float u = t / d;
    return c * u * u * u * u * u + b;
}

float Equations::EaseOutQuint(float t, float b, float c, float d) {
    const float u = t / d - 1.0f;
    // An odd power keeps the sign, so this has the form of EaseOutCubic; halfway it gives
    // 0.96875c.
    return c * (u * u * u * u * u + 1.0f) + b;
}

float Equations::EaseInOutQuint(float t, float b, float c, float d) {
    float u = t / (d / 2.0f);
    if (u < 1.0f) return c / 2.0f * u * u * u * u * u + b;
    u -= 2.0f;
    // The bracket goes from 1 at the midpoint to 2 at the end, joining the first half at c/2.
    return c / 2.0f * (u * u * u * u * u + 2.0f) + b;
}

float Equations::EaseOutInQuint(float t, float b, float c, float d) {
    return outIn(&EaseOutQuint, &EaseInQuint, t, b, c, d);
}

// Sine

float Equations::EaseInSine(float t, float b, float c, float d) {
    // Over a quarter wave the cosine falls from 1 to 0, so adding c makes this c * (1 - cos),
    // about 0.29c halfway.
    return -c * std::cos(t / d * kHalfPi) + c + b;
}

float Equations::EaseOutSine(float t, float b, float c, float d) {
    return c * std::sin(t / d * kHalfPi) + b;
}

float Equations::EaseInOutSine(float t, float b, float c, float d) {
    // Half a cosine wave already eases at both ends, so no branch at the midpoint is needed: cos -
    // 1 goes from 0 to -2.
    return -c / 2.0f * (std::cos(kPi * t / d) - 1.0f) + b;
}

float Equations::EaseOutInSine(float t, float b, float c, float d) {
    return outIn(&EaseOutSine, &EaseInSine, t, b, c, d);
}

// Expo

float Equations::EaseInExpo(float t, float b, float c, float d) {
    // The formula at t = 0 would give 2^-10 - 0.001, about -0.00002 of c, so the exact start is
    // returned instead.
    if (t == 0.0f) return b;
    return c * std::exp2(10.0f * (t / d - 1.0f)) + b - 0.001f * c;
}

float Equations::EaseOutExpo(float t, float b, float c, float d) {
    // At the end the formula gives 1.001 * (1 - 2^-10), slightly above 1, so the exact end is
    // returned instead.
    if (t == d) return b + c;
    return 1.001f * c * (1.0f - std::exp2(-10.0f * t / d)) + b;
}

float Equations::EaseInOutExpo(float t, float b, float c, float d) {
    if (t == 0.0f) return b;
    if (t == d) return b + c;
    float u = t / (d / 2.0f);
    if (u < 1.0f) return c / 2.0f * std::exp2(10.0f * (u - 1.0f)) + b - 0.0005f * c;
    u -= 1.0f;
    return c / 2.0f * 1.0005f * (2.0f - std::exp2(-10.0f * u)) + b;
}

float Equations::EaseOutInExpo(float t, float b, float c, float d) {
    return outIn(&EaseOutExpo, &EaseInExpo, t, b, c, d);
}

// Circ

float Equations::EaseInCirc(float t, float b, float c, float d) {
    const float u = t / d;
    // The root needs u no greater than 1; a t past d makes its argument negative and the result
    // NaN.
    return -c * (std::sqrt(1.0f - u * u) - 1.0f) + b;
}

float Equations::EaseOutCirc(float t, float b, float c, float d) {
    const float u = t / d - 1.0f;
    // With u running from -1 to 0 the root rises from 0 to 1, fast at first and flat at the end.
    return c * std::sqrt(1.0f - u * u) + b;
}

float Equations::EaseInOutCirc(float t, float b, float c, float d) {
    float u = t / (d / 2.0f);
    if (u < 1.0f) return -c / 2.0f * (std::sqrt(1.0f - u * u) - 1.0f) + b;
    u -= 2.0f;
    return c / 2.0f * (std::sqrt(1.0f - u * u) + 1.0f) + b;
}

float Equations::EaseOutInCirc(float t, float b, float c, float d) {
    return outIn(&EaseOutCirc, &EaseInCirc, t, b, c, d);
}

// Elastic

float Equations::EaseInElastic(float t, float b, float c, float d) {
    // Tested before the division, so t = 0 with d = 0 gives b and not NaN.
    if (t == 0.0f) return b;
    float u = t / d;
    if (u == 1.0f) return b + c;
    const float p = d * 0.3f;
    // A quarter period of shift puts the sine at -1 when the shifted u is 0, so the negated
    // product reaches exactly c at the end.
    const float s = p / 4.0f;
    u -= 1.0f;
    return -(c * std::exp2(10.0f * u) * std::sin((u * d - s) * kTwoPi / p)) + b;
}

float Equations::EaseOutElastic(float t, float b, float c, float d) {
    if (t == 0.0f) return b;
    const float u = t / d;
    if (u == 1.0f) return b + c;
    const float p = d * 0.3f;
    const float s = p / 4.0f;
    // The swing is added to the end value b + c and dies away by the factor 2^(-10u).
    return c * std::exp2(-10.0f * u) * std::sin((u * d - s) * kTwoPi / p) + c + b;
}

float Equations::EaseInOutElastic(float t, float b, float c, float d) {
    if (t == 0.0f) return b;
    float u = t / (d / 2.0f);
    // u counts half durations here, so the end is 2, not 1.
    if (u == 2.0f) return b + c;
    // u * d advances twice as fast as t, so this period is measured on that doubled scale.
    const float p = d * (0.3f * 1.5f);
    const float s = p / 4.0f;
    if (u < 1.0f) {
        u -= 1.0f;
        return -0.5f * (c * std::exp2(10.0f * u) * std::sin((u * d - s) * kTwoPi / p)) + b;
    }
    u -= 1.0f;
    // At the midpoint the sine is -1, giving -c/2 + c = c/2, the value the first half approaches.
    return c * std::exp2(-10.0f * u) * std::sin((u * d - s) * kTwoPi / p) * 0.5f + c + b;
}

float Equations::EaseOutInElastic(float t, float b, float c, float d) {
    return outIn(&EaseOutElastic, &EaseInElastic, t, b, c, d);
}

// Back

float Equations::EaseInBack(float t, float b, float c, float d) {
    const float s = kBackOvershoot;
    const float u = t / d;
    return c * u * u * ((s + 1.0f) * u - s) + b;
}

float Equations::EaseOutBack(float t, float b, float c, float d) {
    const float s = kBackOvershoot;
    const float u = t / d - 1.0f;
    // The bracket rises past 1 to about 1.1 before settling, the mirror of the dip in EaseInBack.
    return c * (u * u * ((s + 1.0f) * u + s) + 1.0f) + b;
}

float Equations::EaseInOutBack(float t, float b, float c, float d) {
    const float s = kBackOvershootInOut;
    float u = t / (d / 2.0f);
    // The dip here is about 0.2 of c/2, which is 0.1 of c.
    if (u < 1.0f) return c / 2.0f * (u * u * ((s + 1.0f) * u - s)) + b;
    u -= 2.0f;
    return c / 2.0f * (u * u * ((s + 1.0f) * u + s) + 2.0f) + b;
}

float Equations::EaseOutInBack(float t, float b, float c, float d) {
    return outIn(&EaseOutBack, &EaseInBack, t, b, c, d);
}

// Bounce

float Equations::EaseInBounce(float t, float b, float c, float d) {
    // EaseOutBounce played backwards and turned over. It is called with start 0 so that b is added
    // only once; at t = 0 it returns c, leaving b.
    return c - EaseOutBounce(d - t, 0.0f, c, d) + b;
}

float Equations::EaseOutBounce(float t, float b, float c, float d) {
    float u = t / d;
    // 7.5625 is 2.75 squared, so this parabola reaches exactly c at u = 1/2.75, the first impact.
    if (u < 1.0f / 2.75f) return c * (7.5625f * u * u) + b;
    if (u < 2.0f / 2.75f) {
        // Centres the next parabola between impacts at 1/2.75 and 2/2.75. At either one the offset
        // is 0.5/2.75, giving 0.25 + 0.75 = 1, so the pieces join.
        u -= 1.5f / 2.75f;
        return c * (7.5625f * u * u + 0.75f) + b;
    }
    if (u < 2.5f / 2.75f) {
        u -= 2.25f / 2.75f;
        return c * (7.5625f * u * u + 0.9375f) + b;
    }
    // The last hop is centred at 2.625/2.75; at u = 1 it gives 0.015625 + 0.984375 = 1.
    u -= 2.625f / 2.75f;
    return c * (7.5625f * u * u + 0.984375f) + b;
}

float Equations::EaseInOutBounce(float t, float b, float c, float d) {
    // Both halves run from start 0 and are scaled by 0.5 before b is added, so that b itself is
    // not halved.
    if (t < d / 2.0f) return EaseInBounce(t * 2.0f, 0.0f, c, d) * 0.5f + b;
    return EaseOutBounce(t * 2.0f - d, 0.0f, c, d) * 0.5f + c * 0.5f + b;
}

float Equations::EaseOutInBounce(float t, float b, float c, float d) {
    return outIn(&EaseOutBounce, &EaseInBounce, t, b, c, d);
}

}  // namespace game
