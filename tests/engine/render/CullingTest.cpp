#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/CurvedWorld.h"
#include "engine/render/Frustum.h"
#include "engine/render/ShadowFit.h"

namespace engine::render {
namespace {

TEST(RenderCulling, SpheresInsideTheViewPassAndOthersAreCulled) {
    CameraParams cam;
    cam.position = {0, 0, 0};
    cam.fieldOfView = 60;
    Frustum f(cam.viewMatrix(), cam.projectionMatrix(16.0f / 9.0f), CurvedWorld{});
    struct Case {
        Vec3 centre;
        float radius;
        bool visible;
    } cases[] = {
        {{0, 0, 10}, 1, true},      {{0, 0, -10}, 1, false},  // ahead, behind
        {{0, 0, 0.1f}, 0.5f, true},                           // overlapping the near plane
        {{0, 0, 1200}, 1, false},                             // past the far plane
        {{0, 8, 10}, 1, false},     {{0, 8, 10}, 3, true},    // above the top edge, then reaching into it
        {{14, 0, 10}, 1, false},    {{9, 0, 10}, 1, true},    // right of the side edge (45.8 degrees out)
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.sphereVisible(c.centre, c.radius), c.visible)
            << c.centre.x << "," << c.centre.y << "," << c.centre.z;
}

TEST(RenderCulling, CurvatureBendsFarThingsIntoAndOutOfView) {
    CameraParams cam;
    Mat4 view = cam.viewMatrix(), proj = cam.projectionMatrix(1.0f);
    CurvedWorld curve{0, 5, 50};
    // At view depth 100 a point drops 5 * (100 / 50)^2 = 20 units; depth 0 and behind are left alone.
    Vec3 bent = curve.bend({1, 2, 100});
    EXPECT_FLOAT_EQ(bent.y, 2 - 20);
    EXPECT_FLOAT_EQ(bent.x, 1);
    EXPECT_EQ(curve.bend({1, 2, -5}), (Vec3{1, 2, -5}));
    EXPECT_FLOAT_EQ((CurvedWorld{3, 0, 50}.bend({0, 0, 100}).x), 12);

    // A tower far above the view is pulled down into it by the bend.
    Vec3 tower = cam.position + Vec3{0, 75, 110};
    EXPECT_FALSE(Frustum(view, proj, CurvedWorld{}).sphereVisible(tower, 2));
    EXPECT_TRUE(Frustum(view, proj, curve).sphereVisible(tower, 2));
    // And ground straight ahead sinks below the bottom edge.
    Vec3 ground = cam.position + Vec3{0, -1, 400};
    EXPECT_TRUE(Frustum(view, proj, CurvedWorld{}).sphereVisible(ground, 2));
    EXPECT_FALSE(Frustum(view, proj, curve).sphereVisible(ground, 2));

    // A chord of the longest flat edge misses the bent curve at its middle by exactly the tolerance.
    for (float startDepth : {0.0f, 30.0f, 200.0f}) {
        float edge = curve.maxFlatEdge(0.05f);
        Vec3 a = curve.bend({0, 0, startDepth}), b = curve.bend({0, 0, startDepth + edge});
        Vec3 mid = curve.bend({0, 0, startDepth + edge / 2});
        EXPECT_NEAR(std::fabs((a.y + b.y) / 2 - mid.y), 0.05f, 1e-3f) << startDepth;
    }
    EXPECT_TRUE(std::isinf(CurvedWorld{}.maxFlatEdge(0.05f)));

    GlobalShaderParams g;
    g.setFloat("_CurvatureY", 0.5f);
    g.setFloat("_Dist", 80);
    CurvedWorld read = CurvedWorld::fromGlobals(g);
    EXPECT_EQ(read.curvatureX, 0);
    EXPECT_EQ(read.curvatureY, 0.5f);
    EXPECT_EQ(read.distance, 80);
}

TEST(RenderCulling, ShadowMapCoversTheViewUpToTheShadowDistance) {
    // Fitted afresh each frame, and in a window that waits for the view to move an eighth of its radius:
    // wherever the view is between two of the window's jumps, it stays inside.
    for (float step : {0.0f, 0.125f}) {
        for (float dx : {0.0f, 0.9f, 1.7f, 4.3f, 9.1f}) {
            SCOPED_TRACE(testing::Message() << "window step " << step << ", view moved " << dx);
            CameraParams cam;
            cam.position = {3 + dx, 2, -12};
            cam.rotation = Quat::euler(10, 20, 0);
            LightParams light;
            light.shadowDistance = 40;
            ShadowFit fit = fitShadow(cam, 16.0f / 9.0f, light, 1024, step);
            float ty = std::tan(cam.fieldOfView * 3.14159265f / 360), tx = ty * 16 / 9;
            for (float depth : {cam.nearClip, 10.0f, 40.0f})
                for (float sx : {-1.0f, 1.0f})
                    for (float sy : {-1.0f, 1.0f}) {
                        Vec3 corner =
                            cam.position + cam.rotation.rotate(Vec3{sx * tx * depth, sy * ty * depth, depth});
                        Vec3 uvz = fit.shadowMatrix.transformPoint(corner);
                        for (int k = 0; k < 3; ++k) {
                            EXPECT_GT(uvz[k], 0.0f) << depth;
                            EXPECT_LT(uvz[k], 1.0f) << depth;
                        }
                    }
            // Depth grows along the light: a point further down the light's path is deeper in the map.
            Vec3 p = cam.position + cam.rotation.rotate(Vec3{0, 0, 10});
            EXPECT_LT(fit.shadowMatrix.transformPoint(p).z,
                      fit.shadowMatrix.transformPoint(p + light.direction).z);
        }
    }
}

TEST(RenderCulling, AStepwiseShadowWindowStaysPutUntilTheViewHasMovedAStep) {
    CameraParams cam;
    cam.position = {3, 2, -12};
    LightParams light;
    light.shadowDistance = 40;
    const float aspect = 16.0f / 9.0f;
    float held = 0;
    ShadowFit last = fitShadow(cam, aspect, light, 1024, 0.125f, &held);
    int jumps = 0;
    // 0.05 a frame over 20 units; the view's sphere is about 25 across, so a step is about 3 units
    for (int i = 1; i <= 400; ++i) {
        cam.position.x += 0.05f;
        cam.fieldOfView = 60 + 0.2f * std::sin(static_cast<float>(i));  // a zoom that breathes
        ShadowFit fit = fitShadow(cam, aspect, light, 1024, 0.125f, &held);
        if (fit.window != last.window) ++jumps;
        last = fit;
    }
    EXPECT_GE(jumps, 3);
    EXPECT_LE(jumps, 10);
    EXPECT_NE(fitShadow(cam, aspect, light, 1024, 0).window, fitShadow(cam, aspect, light, 2048, 0).window);
}

}  // namespace
}  // namespace engine::render
