/*
 * Checks rotations and scalar helpers against worked values, with angles in degrees. Vectors are
 * compared by component within a tolerance. Rotations are often compared by the angle left between
 * them, since different Euler angles can describe the same rotation.
 */
#include <gtest/gtest.h>

#include "engine/math/Quat.h"
#include "engine/math/Scalar.h"

using namespace engine;

namespace {

void expectVec(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

TEST(MathQuat, EulerTurnsAxesAsTheConventionSays) {
    // The last three cases pin the order. With (90, 90, 0), x takes forward to down and y leaves
    // it there; y first would end at right.
    struct Case {
        Vec3 euler, in, out;
    } cases[] = {
        {{0, 90, 0}, Vec3::forward(), Vec3::right()},  // a bike facing +x
        {{0, -90, 0}, Vec3::forward(), Vec3::left()},
        {{90, 0, 0}, Vec3::forward(), Vec3::down()},
        {{0, 0, 90}, Vec3::right(), Vec3::up()},
        {{0, 180, 0}, Vec3::right(), Vec3::left()},
        // z applies first, then x, then y
        {{90, 90, 0}, Vec3::forward(), Vec3::down()},
        {{0, 90, 90}, Vec3::right(), Vec3::up()},
        {{90, 0, 90}, Vec3::right(), Vec3::forward()},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        expectVec(Quat::euler(c.euler) * c.in, c.out);
    }
}

TEST(MathQuat, EulerRoundTripReadsBackIn0To360AndGivesTheSameRotation) {
    // Numbers may come back changed, as -30 does as 330. At an x of 90 the y and z turns share one
    // axis, so only the rotation can be compared.
    Vec3 cases[] = {{0, 90, 0},  {10, 20, 30}, {-30, 200, 45}, {80, -170, 359},
                    {0, 0, -90}, {45, 0, 0},   {90, 30, 0}};
    for (auto& e : cases) {
        SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
        Quat q = Quat::euler(e);
        Vec3 back = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        EXPECT_LT(Quat::angle(q, Quat::euler(back)), 0.05f);
    }
    expectVec(Quat::euler(0, -90, 0).eulerAngles(), {0, 270, 0});
}

TEST(MathQuat, MultiplyInterpolateAndAngle) {
    Quat a = Quat::euler(0, 30, 0), b = Quat::euler(0, 60, 0);
    expectVec((a * a).eulerAngles(), b.eulerAngles());
    EXPECT_NEAR(Quat::angle(a, b), 30.0f, 1e-3f);
    EXPECT_NEAR(Quat::angle(Quat::slerp(a, b, 0.5f), Quat::euler(0, 45, 0)), 0.0f, 1e-2f);
    // At the halfway point a straight blend also gives the exact middle angle.
    EXPECT_NEAR(Quat::angle(Quat::lerp(Quat::identity(), Quat::euler(0, 0, 90), 0.5f), Quat::euler(0, 0, 45)),
                0.0f, 1e-2f);
    expectVec(Quat::lookRotation(Vec3::right()) * Vec3::forward(), Vec3::right());
    expectVec(Quat::fromToRotation(Vec3::up(), Vec3::right()) * Vec3::up(), Vec3::right());
    expectVec(a.inverse() * (a * Vec3{1, 2, 3}), {1, 2, 3});
}

TEST(MathScalar, HelpersTable) {
    // Halves go to the even neighbour.
    EXPECT_EQ(mathf::roundToInt(2.5f), 2);
    EXPECT_EQ(mathf::roundToInt(3.5f), 4);
    EXPECT_EQ(mathf::roundToInt(-2.5f), -2);
    EXPECT_EQ(mathf::roundToInt(2.6f), 3);
    EXPECT_FLOAT_EQ(mathf::clamp(5.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(mathf::lerp(0, 10, 2), 10);
    // Takes the short way, 20 degrees up from 350, and leaves the result unwrapped: 360, not 0.
    EXPECT_FLOAT_EQ(mathf::lerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(mathf::deltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(mathf::repeat(370, 360), 10);
    // 3 climbs to 2, then comes back by 1.
    EXPECT_FLOAT_EQ(mathf::pingPong(3, 2), 1);
}
