#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/SkySun.h"

namespace engine::render {
namespace {

// The view direction through a point of the screen, in normalised device coordinates.
Vec3 directionThrough(const Mat4& view, const Mat4& projection, float x, float y) {
    Mat4 rotation = view;
    rotation.m[12] = rotation.m[13] = rotation.m[14] = 0;
    Vec3 far = (projection * rotation).inverse().transformPoint({x, y, 1});
    return far.normalized();
}

// The brightest the sun makes any pixel of the view, sampled finely across the screen.
float brightestOnScreen(const SkySun& sun, const Mat4& view, const Mat4& projection) {
    float most = 0;
    for (int i = 0; i <= 120; ++i)
        for (int j = 0; j <= 120; ++j) {
            Vec3 d = directionThrough(view, projection, i / 60.0f - 1, j / 60.0f - 1);
            most = std::max(most, skySunAddition(sun, Vec3::dot(d, sun.towardSun)));
        }
    return most;
}

// A view that leaves the sun out must not miss a pixel it lights, and one looking near it keeps it; the
// views circle the sun from straight at it to straight away, for a wide and a narrow lens.
TEST(SkySun, LeftOutOnlyWhereNoPixelOfTheViewWouldShowIt) {
    SkySun sun;
    sun.towardSun = Vec3{0.3f, 0.6f, 0.74f}.normalized();
    sun.size = 0.0015f;
    sun.brightest = 1.4f;
    int shown = 0, leftOut = 0;
    for (float fov : {30.0f, 60.0f, 100.0f}) {
        Mat4 projection = Mat4::perspective(fov, 16.0f / 9.0f, 0.3f, 1000);
        for (int yaw = 0; yaw < 360; yaw += 15)
            for (int pitch = -60; pitch <= 60; pitch += 30) {
                Mat4 view = Mat4::view({5, 2, -3},
                                       Quat::euler(static_cast<float>(pitch), static_cast<float>(yaw), 0));
                float most = brightestOnScreen(sun, view, projection);
                if (skySunMayShow(sun, view, projection)) {
                    ++shown;
                } else {
                    ++leftOut;
                    EXPECT_LT(most, 0.5f / 255) << "fov " << fov << " yaw " << yaw << " pitch " << pitch;
                }
                if (most > 2.0f / 255) {
                    EXPECT_TRUE(skySunMayShow(sun, view, projection)) << fov << " " << yaw << " " << pitch;
                }
            }
    }
    EXPECT_GT(shown, 20);
    EXPECT_GT(leftOut, 100) << "most of the circle looks away from the sun";
}

TEST(SkySun, ADarkLightOrTintHasNoSunToDraw) {
    SkySun sun;
    sun.towardSun = {0, 0, 1};
    sun.size = 0.0015f;
    Mat4 projection = Mat4::perspective(60, 1.5f, 0.3f, 1000);
    EXPECT_FALSE(skySunMayShow(sun, Mat4::view({}, Quat()), projection));
    sun.brightest = 1;
    EXPECT_TRUE(skySunMayShow(sun, Mat4::view({}, Quat()), projection));
}

}  // namespace
}  // namespace engine::render
