/*
 * Checks the easing functions of Equations against precomputed values, then at their ends and
 * midpoints, in vector form and with selectors out of range. A table pairs each selector with its
 * function and five expected fractions, and one test walks it so that enum order, dispatch in
 * ChangeFloat and formulas are checked together. The later tests look at what five samples cannot
 * show: the jumps of the expo curves beside their ends, exact end values, the depth of the back
 * curves and the results of a zero duration. Calls take the time, the start b, the change c and
 * the duration d, so a curve ends at b + c and not at c.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "game/uikit/Equations.h"

namespace game {
namespace {

// One row of the table. Rows must stand in enum order, because the test below requires a row's
// index to equal the numeric value of its ease.
struct CurveCase {
    Ease ease;
    EaseDelegate method;
    // Value at t = 0, d/4, d/2, 3d/4 and d as a fraction of c above b, worked out in double precision.
    std::array<float, 5> at;
};

// A negative change and an uneven duration, so that a lost sign, b or d shows.
constexpr float kB = 3.0f;
constexpr float kC = -8.0f;
// The quarters of 2.5 are 0.625, 1.25 and 1.875, all exact in binary, so the sample times add no
// rounding of their own.
constexpr float kD = 2.5f;

// Example: EaseInQuad squares t / d, so a quarter of the way gives 0.25 * 0.25 = 0.0625, and the
// value expected there is 3 + 0.0625 * -8 = 2.5. Fractions below 0 or above 1 are meant: the
// elastic and back curves leave the range between start and end.
const CurveCase kCurves[] = {
    {Ease::Linear, &Equations::EaseNone, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
    {Ease::EaseInQuad, &Equations::EaseInQuad, {0.0f, 0.0625f, 0.25f, 0.5625f, 1.0f}},
    {Ease::EaseOutQuad, &Equations::EaseOutQuad, {0.0f, 0.4375f, 0.75f, 0.9375f, 1.0f}},
    {Ease::EaseInOutQuad, &Equations::EaseInOutQuad, {0.0f, 0.125f, 0.5f, 0.875f, 1.0f}},
    {Ease::EaseOutInQuad, &Equations::EaseOutInQuad, {0.0f, 0.375f, 0.5f, 0.625f, 1.0f}},
    {Ease::EaseInCubic, &Equations::EaseInCubic, {0.0f, 0.015625f, 0.125f, 0.421875f, 1.0f}},
    {Ease::EaseOutCubic, &Equations::EaseOutCubic, {0.0f, 0.578125f, 0.875f, 0.984375f, 1.0f}},
    {Ease::EaseInOutCubic, &Equations::EaseInOutCubic, {0.0f, 0.0625f, 0.5f, 0.9375f, 1.0f}},
    {Ease::EaseOutInCubic, &Equations::EaseOutInCubic, {0.0f, 0.4375f, 0.5f, 0.5625f, 1.0f}},
    {Ease::EaseInQuart, &Equations::EaseInQuart, {0.0f, 0.00390625f, 0.0625f, 0.3164062f, 1.0f}},
    {Ease::EaseOutQuart, &Equations::EaseOutQuart, {0.0f, 0.6835938f, 0.9375f, 0.9960938f, 1.0f}},
    {Ease::EaseInOutQuart, &Equations::EaseInOutQuart, {0.0f, 0.03125f, 0.5f, 0.96875f, 1.0f}},
    {Ease::EaseOutInQuart, &Equations::EaseOutInQuart, {0.0f, 0.46875f, 0.5f, 0.53125f, 1.0f}},
    {Ease::EaseInQuint, &Equations::EaseInQuint, {0.0f, 0.0009765625f, 0.03125f, 0.2373047f, 1.0f}},
    {Ease::EaseOutQuint, &Equations::EaseOutQuint, {0.0f, 0.7626953f, 0.96875f, 0.9990234f, 1.0f}},
    {Ease::EaseInOutQuint, &Equations::EaseInOutQuint, {0.0f, 0.015625f, 0.5f, 0.984375f, 1.0f}},
    {Ease::EaseOutInQuint, &Equations::EaseOutInQuint, {0.0f, 0.484375f, 0.5f, 0.515625f, 1.0f}},
    {Ease::EaseInSine, &Equations::EaseInSine, {0.0f, 0.07612047f, 0.2928932f, 0.6173166f, 1.0f}},
    {Ease::EaseOutSine, &Equations::EaseOutSine, {0.0f, 0.3826834f, 0.7071068f, 0.9238795f, 1.0f}},
    {Ease::EaseInOutSine, &Equations::EaseInOutSine, {0.0f, 0.1464466f, 0.5f, 0.8535534f, 1.0f}},
    {Ease::EaseOutInSine, &Equations::EaseOutInSine, {0.0f, 0.3535534f, 0.5f, 0.6464466f, 1.0f}},
    // InExpo stops 0.1% of c short, OutInExpo 0.05%.
    {Ease::EaseInExpo, &Equations::EaseInExpo, {0.0f, 0.004524272f, 0.03025f, 0.1757767f, 0.999f}},
    {Ease::EaseOutExpo, &Equations::EaseOutExpo, {0.0f, 0.8240465f, 0.9697187f, 0.9954702f, 1.0f}},
    {Ease::EaseInOutExpo, &Equations::EaseInOutExpo, {0.0f, 0.015125f, 0.50025f, 0.9848672f, 1.0f}},
    {Ease::EaseOutInExpo, &Equations::EaseOutInExpo, {0.0f, 0.4848594f, 0.5f, 0.515125f, 0.9995f}},
    {Ease::EaseInCirc, &Equations::EaseInCirc, {0.0f, 0.03175416f, 0.1339746f, 0.3385622f, 1.0f}},
    {Ease::EaseOutCirc, &Equations::EaseOutCirc, {0.0f, 0.6614378f, 0.8660254f, 0.9682458f, 1.0f}},
    {Ease::EaseInOutCirc, &Equations::EaseInOutCirc, {0.0f, 0.0669873f, 0.5f, 0.9330127f, 1.0f}},
    {Ease::EaseOutInCirc, &Equations::EaseOutInCirc, {0.0f, 0.4330127f, 0.5f, 0.5669873f, 1.0f}},
    {Ease::EaseInElastic, &Equations::EaseInElastic, {0.0f, -0.005524272f, -0.015625f, 0.08838835f, 1.0f}},
    {Ease::EaseOutElastic, &Equations::EaseOutElastic, {0.0f, 0.9116117f, 1.015625f, 1.005524f, 1.0f}},
    {Ease::EaseInOutElastic, &Equations::EaseInOutElastic, {0.0f, 0.01196944f, 0.5f, 0.9880306f, 1.0f}},
    {Ease::EaseOutInElastic, &Equations::EaseOutInElastic, {0.0f, 0.5078125f, 0.5f, 0.4921875f, 1.0f}},
    {Ease::EaseInBack, &Equations::EaseInBack, {0.0f, -0.06413656f, -0.0876975f, 0.1825903f, 1.0f}},
    {Ease::EaseOutBack, &Equations::EaseOutBack, {0.0f, 0.8174097f, 1.087697f, 1.064137f, 1.0f}},
    {Ease::EaseInOutBack, &Equations::EaseInOutBack, {0.0f, -0.09968184f, 0.5f, 1.099682f, 1.0f}},
    {Ease::EaseOutInBack, &Equations::EaseOutInBack, {0.0f, 0.5438487f, 0.5f, 0.4561513f, 1.0f}},
    {Ease::EaseInBounce, &Equations::EaseInBounce, {0.0f, 0.02734375f, 0.234375f, 0.5273438f, 1.0f}},
    {Ease::EaseOutBounce, &Equations::EaseOutBounce, {0.0f, 0.4726562f, 0.765625f, 0.9726562f, 1.0f}},
    {Ease::EaseInOutBounce, &Equations::EaseInOutBounce, {0.0f, 0.1171875f, 0.5f, 0.8828125f, 1.0f}},
    {Ease::EaseOutInBounce, &Equations::EaseOutInBounce, {0.0f, 0.3828125f, 0.5f, 0.6171875f, 1.0f}},
};

TEST(EquationsTest, EveryCurveMatchesReferenceValuesThroughChangeFloat) {
    // A curve added to the enum and its count without a row here stops the build.
    static_assert(std::size(kCurves) == kEaseCount);
    for (std::size_t i = 0; i < std::size(kCurves); ++i) {
        const CurveCase& curve = kCurves[i];
        SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(curve.ease));
        // Fatal, unlike the checks below: with one row out of place the rows after it would most
        // likely fail too and hide the cause.
        ASSERT_EQ(static_cast<std::size_t>(curve.ease), i);
        for (int q = 0; q <= 4; ++q) {
            // q = 4 gives exactly kD, so the last sample lands on the end itself and not just
            // short of it.
            const float t = kD * static_cast<float>(q) / 4.0f;
            const float viaTable = Equations::ChangeFloat(t, kB, kC, kD, curve.ease);
            // Compared exactly, since both sides should run the same function on the same input. A
            // selector wired to another curve fails here even where the two curves lie close
            // together.
            EXPECT_EQ(viaTable, curve.method(t, kB, kC, kD)) << "t = " << t;
            // The change has a size of 8, so an error of 0.0000025 in the fraction is already
            // enough to fail.
            EXPECT_NEAR(viaTable, kB + curve.at[q] * kC, 2e-5f) << "t = " << t;
        }
    }
}

// The expo curves jump at their ends: exactly at t = 0 or t = d they give b or b + c, but just
// inside they lie slightly outside that range. The jump is only about 0.00002 of the change, so c
// is 1000 to make it stand out from rounding.
TEST(EquationsTest, ExpoOffsetsNearTheEndsAndExactEnds) {
    const float b = 1.0f, c = 1000.0f, d = 1.0f;
    const float justAfterStart = 1e-6f;
    // The largest float below 1, about 0.99999994, which is as near to the end as t can come
    // without being equal to d.
    const float justBeforeEnd = std::nextafter(d, 0.0f);

    EXPECT_EQ(Equations::EaseInExpo(0.0f, b, c, d), b);
    const float inAfter = Equations::EaseInExpo(justAfterStart, b, c, d);
    // Near t = 0 the power is 2^-10 = 0.0009765625, and the curve takes 0.001 off it. That leaves
    // -0.0000234 of c, so the value is about 1 - 0.0234 = 0.9766 although the change is positive.
    EXPECT_LT(inAfter, b);
    EXPECT_NEAR(inAfter, b - 0.0000234f * c, 1e-4f);

    const float outBefore = Equations::EaseOutExpo(justBeforeEnd, b, c, d);
    EXPECT_GT(outBefore, b + c);
    // Here the curve is 1.001 * (1 - 2^-10) = 1.0000224 of c. The tolerance is wider than at the
    // start because floats near 1001 are about 0.00006 apart.
    EXPECT_NEAR(outBefore, b + c + 0.0000224f * c, 1e-3f);
    EXPECT_EQ(Equations::EaseOutExpo(d, b, c, d), b + c);

    EXPECT_EQ(Equations::EaseInOutExpo(0.0f, b, c, d), b);
    // Each half of the InOut curve covers half the change, so its jumps are about half as large as
    // those of the single curves.
    EXPECT_NEAR(Equations::EaseInOutExpo(justAfterStart, b, c, d), b - 0.0000117f * c, 1e-4f);
    EXPECT_NEAR(Equations::EaseInOutExpo(justBeforeEnd, b, c, d), b + c + 0.0000112f * c, 1e-3f);
    EXPECT_EQ(Equations::EaseInOutExpo(d, b, c, d), b + c);
}

// A sine times a power would only come near the end values, so exact equality shows that the
// curves treat both ends as special cases. 0.7 has no exact binary form, but t and d are the same
// float at the end, so t / d is still exactly 1.
TEST(EquationsTest, ElasticEndsAreExact) {
    const float b = 1.5f, c = -3.0f, d = 0.7f;
    for (EaseDelegate elastic : {&Equations::EaseInElastic, &Equations::EaseOutElastic,
                                 &Equations::EaseInOutElastic, &Equations::EaseOutInElastic}) {
        EXPECT_EQ(elastic(0.0f, b, c, d), b);
        EXPECT_EQ(elastic(d, b, c, d), b + c);
    }
}

TEST(EquationsTest, BackDipsBelowStartAndOvershootsEndByAboutTenPercent) {
    const float b = 2.0f, c = 10.0f, d = 1.0f;
    // Both start from b, so a curve that never left its range would finish with 2 and 12 and fail
    // the checks below.
    float lowest = b, highest = b;
    for (int i = 0; i <= 2000; ++i) {
        const float t = d * static_cast<float>(i) / 2000.0f;
        lowest = std::min(lowest, Equations::EaseInBack(t, b, c, d));
        highest = std::max(highest, Equations::EaseOutBack(t, b, c, d));
    }
    // A tenth of the change is 1, so the lowest value should be about 2 - 1 = 1 and the highest
    // about 12 + 1 = 13, each within 0.01.
    EXPECT_NEAR(lowest, b - 0.1f * c, 0.001f * c);
    EXPECT_NEAR(highest, b + c + 0.1f * c, 0.001f * c);
}

TEST(EquationsTest, OutInCurvesPassThroughMidpointAtHalfTime) {
    const Ease outIns[] = {Ease::EaseOutInQuad,  Ease::EaseOutInCubic,   Ease::EaseOutInQuart,
                           Ease::EaseOutInQuint, Ease::EaseOutInSine,    Ease::EaseOutInExpo,
                           Ease::EaseOutInCirc,  Ease::EaseOutInElastic, Ease::EaseOutInBack,
                           Ease::EaseOutInBounce};
    // 3 + -8 / 2 = -1.
    const float mid = kB + kC / 2.0f;
    // A ten-thousandth of the duration on either side of the middle. A straight line would move
    // 0.0008 in that time, so the 0.008 allowed below passes a curve whose halves join and fails
    // one whose second half starts elsewhere.
    const float step = kD * 1e-4f;
    for (Ease ease : outIns) {
        SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(ease));
        EXPECT_NEAR(Equations::ChangeFloat(kD / 2.0f, kB, kC, kD, ease), mid, 1e-5f);
        // Both halves meet there: the first arrives at it, the second leaves from it.
        EXPECT_NEAR(Equations::ChangeFloat(kD / 2.0f - step, kB, kC, kD, ease), mid, 1e-3f * std::abs(kC));
        EXPECT_NEAR(Equations::ChangeFloat(kD / 2.0f + step, kB, kC, kD, ease), mid, 1e-3f * std::abs(kC));
    }
}

// Compares exactly, which also works for infinities, whereas a difference of two infinities would
// be NaN. A NaN in actual fails, as it equals nothing.
void expectVec(const engine::Vec3& actual, const engine::Vec3& expected) {
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.z, expected.z);
}

TEST(EquationsTest, ChangeVectorEasesEachComponentWithItsOwnStartAndChange) {
    // t / d is 0.25 and its square 0.0625, so each component moves by a sixteenth of its own
    // change: 1 + 0.625, 2 + 1.25 and 3 + 1.875.
    expectVec(Equations::ChangeVector(0.5f, {1, 2, 3}, {10, 20, 30}, 2.0f, Ease::EaseInQuad),
              {1.625f, 3.25f, 4.875f});
}

TEST(EquationsTest, ChangeVectorZeroesNotANumberButPassesInfinity) {
    const engine::Vec3 b{1, 2, 3};
    const engine::Vec3 c{4, 5, 6};
    // In the last check below this is the change at t = 0. Infinity times 0 is NaN, so x becomes
    // 0, while y and z stay at their starts 2 and 3.
    const float inf = std::numeric_limits<float>::infinity();

    // Zero duration at t = 0: Linear divides 0 by 0; the Expo and Elastic curves catch their ends first.
    SCOPED_TRACE("d = 0, t = 0");
    expectVec(Equations::ChangeVector(0.0f, b, c, 0.0f, Ease::Linear), {0, 0, 0});
    expectVec(Equations::ChangeVector(0.0f, b, c, 0.0f, Ease::EaseInExpo), b);
    // The only curve here that lands on the end: its special case is t == d, which holds at once
    // when both are 0.
    expectVec(Equations::ChangeVector(0.0f, b, c, 0.0f, Ease::EaseOutExpo), b + c);
    expectVec(Equations::ChangeVector(0.0f, b, c, 0.0f, Ease::EaseInOutExpo), b);
    expectVec(Equations::ChangeVector(0.0f, b, c, 0.0f, Ease::EaseInElastic), b);
    expectVec(Equations::ChangeVector(0.0f, b, c, 0.0f, Ease::EaseOutElastic), b);
    expectVec(Equations::ChangeVector(0.0f, b, c, 0.0f, Ease::EaseInOutElastic), b);
    // The scalar form hands the NaN back; only the vector form turns it into 0.
    EXPECT_TRUE(std::isnan(Equations::ChangeFloat(0.0f, 1.0f, 2.0f, 0.0f, Ease::Linear)));

    // Zero duration later on: a change gives an infinity, no change gives 0/0 and so 0, not the start.
    expectVec(Equations::ChangeVector(1.0f, b, {4, 0, -6}, 0.0f, Ease::Linear), {inf, 0, -inf});

    // Only the component that is not a number is replaced.
    expectVec(Equations::ChangeVector(0.0f, b, {inf, 5, 6}, 1.0f, Ease::Linear), {0, 2, 3});
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST(EquationsTest, ASelectorOutsideTheCurvesEasesLinearlyAndSaysSo) {
    // The first value past the last curve, the first one below the range, and one far outside.
    for (int32_t bad : {kEaseCount, -1, 1000}) {
        SCOPED_TRACE(bad);
        engine::log::Capture log;
        const Ease ease = static_cast<Ease>(bad);
        // A quarter of the way in a straight line: 3 + 8 * 1 / 4 = 5.
        EXPECT_FLOAT_EQ(Equations::ChangeFloat(1.0f, 3.0f, 8.0f, 4.0f, ease), 5.0f);
        engine::Vec3 v = Equations::ChangeVector(1.0f, {0, 0, 0}, {4, 8, 12}, 4.0f, ease);
        EXPECT_FLOAT_EQ(v.y, 2.0f);
        EXPECT_TRUE(log.contains("easing selector " + std::to_string(bad) + " is not a curve"));
    }
}

}  // namespace
}  // namespace game
