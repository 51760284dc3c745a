#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/render/CurvedWorld.h"
#include "tests/engine/render/GlTestHarness.h"

namespace engine::render {
namespace {

using namespace engine::render::testing;

class RenderGlScene : public GlFixture {};

TEST_F(RenderGlScene, SkyAboveGroundBelowAndTheBikeWhereItStands) {
    BasicScene s;
    for (int quality : {0, 1}) {
        SCOPED_TRACE(quality);
        FrameParams f = testFrame();
        f.quality = quality;
        Image im = draw(f, s.list);
        if (quality == 1) {
            ASSERT_TRUE(im.writePng(picturePath("basic_scene.png"), nullptr));
        }
        Rgba8 top = im.pixel(160, 175), bottom = im.pixel(160, 4);
        EXPECT_GT(top.b, top.r + 40) << "sky at the top";
        EXPECT_GT(bottom.g, bottom.r + 20) << "ground at the bottom";
        EXPECT_GT(bottom.g, bottom.b + 20) << "ground at the bottom";
        Vec2 bike = toPixel(f, s.bikePosition);
        EXPECT_TRUE(isRed(pixelAt(im, bike))) << "bike at " << bike.x << "," << bike.y;
        EXPECT_FALSE(isRed(pixelAt(im, bike - Vec2{40, 0})));
        EXPECT_FALSE(isRed(pixelAt(im, bike + Vec2{0, 40})));
        EXPECT_EQ(renderer().lastFrameStats().culled, 0);
    }
}

TEST_F(RenderGlScene, LightShadesFacesByTheirTurnToTheSun) {
    Material grey(ShaderKind::Lit, Color(0.7f, 0.7f, 0.7f));
    SceneDrawList scene;
    // Turned 45 degrees, the box shows a face to the front-left and one to the front-right.
    scene.add(MeshKind::Box, Mat4::trs({0, 0, 0}, Quat::euler(0, 45, 0), {3, 3, 3}), grey);
    FrameParams f = testFrame();
    f.camera.position = {0, 4, -8};
    f.camera.rotation = Quat::euler(20, 0, 0);
    f.light.direction = Vec3{1, -1, 1}.normalized();  // lights the left face fully, grazes the right one
    f.camera.clearColor = Color::black();
    Image im = draw(f, scene);
    float left = luminance(pixelAt(im, toPixel(f, {-0.9f, 0, -0.9f})));
    float right = luminance(pixelAt(im, toPixel(f, {0.9f, 0, -0.9f})));
    float top = luminance(pixelAt(im, toPixel(f, {0, 1.5f, 0})));
    EXPECT_GT(left, right + 40);
    EXPECT_GT(top, right + 25);
    EXPECT_GT(right, 40) << "half-Lambert and ambient keep the far side readable";
}

TEST_F(RenderGlScene, ShadowsDarkenTheGroundBesideABoxAtQualityOne) {
    Material ground(ShaderKind::Lit, Color(0.8f, 0.8f, 0.8f)), box(ShaderKind::Lit, Color(0.8f, 0.2f, 0.2f));
    SceneDrawList scene;
    scene.add(MeshKind::Box, Mat4::trs({0, -0.5f, 0}, Quat(), {40, 1, 40}), ground);
    scene.add(MeshKind::Box, Mat4::trs({0, 1, 0}, Quat(), {1, 2, 1}), box);
    FrameParams f = testFrame();
    f.camera.position = {0, 4, -8};
    f.camera.rotation = Quat::euler(25, 0, 0);
    f.light.direction = Vec3{1, -1, 0}.normalized();  // the shadow falls to the right
    const Vec3 shaded{1.6f, 0, 0}, sunny{-1.6f, 0, 0};
    f.quality = 1;
    Image high = draw(f, scene);
    ASSERT_TRUE(high.writePng(picturePath("shadow.png"), nullptr));
    EXPECT_GT(renderer().lastFrameStats().shadowCasters, 0);
    EXPECT_GT(luminance(pixelAt(high, toPixel(f, sunny))), luminance(pixelAt(high, toPixel(f, shaded))) + 40);
    f.quality = 0;
    Image low = draw(f, scene);
    EXPECT_EQ(renderer().lastFrameStats().shadowCasters, 0);
    EXPECT_NEAR(luminance(pixelAt(low, toPixel(f, sunny))), luminance(pixelAt(low, toPixel(f, shaded))), 4);
}

// The level's standing casters are drawn into their map once; a box that moves is drawn over a copy of
// it each frame, and its shadow goes with it, in a frame of its own and once it stands still again.
TEST_F(RenderGlScene, AMovingCasterTakesItsShadowAlongAndTheStillMapIsDrawnOnce) {
    Material ground(ShaderKind::Lit, Color(0.8f, 0.8f, 0.8f)), box(ShaderKind::Lit, Color(0.8f, 0.2f, 0.2f));
    FrameParams f = testFrame();
    f.quality = 1;
    f.camera.position = {0, 4, -8};
    f.camera.rotation = Quat::euler(25, 0, 0);
    f.light.direction = Vec3{1, -1, 0}.normalized();  // a shadow falls 1.6 to the right of its box
    auto sceneWithBoxAt = [&](float x) {
        SceneDrawList scene;
        scene.add(MeshKind::Box, Mat4::trs({0, -0.5f, 0}, Quat(), {40, 1, 40}), ground);
        scene.add(MeshKind::Box, Mat4::trs({x, 1, 0}, Quat(), {1, 2, 1}), box);
        return scene;
    };
    auto shadowBeside = [&](const Image& im, float x) {
        return luminance(pixelAt(im, toPixel(f, {x - 1.6f, 0, 0}))) >
               luminance(pixelAt(im, toPixel(f, {x + 1.6f, 0, 0}))) + 40;
    };
    struct Phase {
        const char* name;
        std::vector<float> boxAt;  // one frame at each place
        int bakes;                 // still maps drawn over those frames (-1: what came before decides)
        int movingOnLastFrame;
    } phases[] = {
        {"standing", std::vector<float>(12, -2.0f), -1, 0},
        {"still standing", std::vector<float>(5, -2.0f), 0, 0},
        {"sliding right", {-1.5f, -1.0f, -0.5f, 0.0f, 0.5f, 1.0f, 1.5f, 2.0f}, 1, 1},  // the box leaves it
        {"standing at its new place", std::vector<float>(12, 2.0f), 1, 0},
        {"jumping from side to side", {-3.0f, 3.0f, -3.0f}, 1, 1},  // far from where it was each frame
    };
    float at = 0;
    for (const Phase& phase : phases) {
        SCOPED_TRACE(phase.name);
        int bakes = 0;
        Image im;
        for (float x : phase.boxAt) {
            SceneDrawList scene = sceneWithBoxAt(x);
            im = draw(f, scene);
            bakes += renderer().lastFrameStats().shadowBakes;
            at = x;
        }
        if (phase.bakes >= 0) {
            EXPECT_EQ(bakes, phase.bakes);
        }
        EXPECT_EQ(renderer().lastFrameStats().shadowCasters, 2);
        EXPECT_EQ(renderer().lastFrameStats().movingShadowCasters, phase.movingOnLastFrame);
        EXPECT_TRUE(shadowBeside(im, at)) << "the shadow beside the box where it is";
        EXPECT_FALSE(shadowBeside(im, at == 2.0f ? -2.0f : 2.0f)) << "and none where it is not";
        if (phase.movingOnLastFrame == 0) continue;
        // Only the texels the box covered are copied back from the still map, and no trail is left:
        // a renderer that draws this frame first shows the same picture.
        int full = 1024 * 1024;
        EXPECT_GT(renderer().lastFrameStats().shadowTexelsCopied, 0);
        EXPECT_LT(renderer().lastFrameStats().shadowTexelsCopied, full / 4);
        std::string error;
        auto fresh = GlRenderer::create({}, &error);
        ASSERT_TRUE(fresh) << error;
        fresh->render(f, sceneWithBoxAt(at), {});
        EXPECT_EQ(fresh->lastFrameStats().shadowTexelsCopied, full);
        Image first;
        ASSERT_TRUE(fresh->readPixels(first, &error)) << error;
        EXPECT_EQ(first.pixels(), im.pixels());
    }
}

// Culling happens between the two callbacks: it sees the camera as pre-cull left it, drawing as pre-render
// did.
TEST_F(RenderGlScene, CullingUsesTheFieldOfViewInForceAtPreCull) {
    Material red(ShaderKind::Lit, Color(0.9f, 0.1f, 0.1f));
    SceneDrawList scene;
    // 35 degrees to the right: inside a 60 degree (vertical) view at 16:9, outside a 30 degree one.
    const Vec3 pos{7.0f, 0, 10.0f};
    scene.add(MeshKind::Box, Mat4::trs(pos, Quat(), {1, 1, 1}), red);
    struct Case {
        const char* name;
        float preCullFov, preRenderFov;
        int culled;
        bool seen;
    } cases[] = {
        {"no change", 60, 60, 0, true},
        {"narrowed for culling only", 30, 60, 1, false},
        {"narrowed after culling", 60, 30, 0, false},  // kept, but drawn outside the narrower view
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameParams f = testFrame();
        f.camera.position = {0, 0, 0};
        f.camera.rotation = Quat();
        f.camera.fieldOfView = 45;
        f.camera.clearColor = Color::black();
        f.onPreCull = [&](CameraParams& cam) { cam.fieldOfView = c.preCullFov; };
        f.onPreRender = [&](CameraParams& cam) {
            EXPECT_EQ(cam.fieldOfView, c.preCullFov);
            cam.fieldOfView = c.preRenderFov;
        };
        Image im = draw(f, scene);
        EXPECT_EQ(renderer().lastFrameStats().culled, c.culled);
        EXPECT_EQ(renderer().lastFrameStats().cullCamera.fieldOfView, c.preCullFov);
        EXPECT_EQ(renderer().lastFrameStats().drawCamera.fieldOfView, c.preRenderFov);
        FrameParams wide = f;
        wide.camera.fieldOfView = 60;
        EXPECT_EQ(isRed(pixelAt(im, toPixel(wide, pos))), c.seen);
    }
}

TEST_F(RenderGlScene, CurvatureMovesFarGeometryAsTheFormulaSays) {
    Material red(ShaderKind::Unlit, Color(1, 0, 0));
    SceneDrawList scene;
    const Vec3 pos{0, 0, 50};
    scene.add(MeshKind::Box, Mat4::trs(pos, Quat(), {2, 2, 2}), red);
    struct Case {
        float cx, cy;
    } cases[] = {{0, 0}, {0, 3}, {4, 0}, {-3, -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.cx << "," << c.cy);
        FrameParams f = testFrame();
        f.camera.position = {0, 0, 0};
        f.camera.rotation = Quat();
        f.camera.clearColor = Color::black();
        f.globals.setFloat("_CurvatureX", c.cx);
        f.globals.setFloat("_CurvatureY", c.cy);
        f.globals.setFloat("_Dist", 25);
        Image im = draw(f, scene);
        // Front face centre at depth 49 moves by curvature * (49 / 25)^2.
        Vec3 front{0, 0, 49};
        Vec3 bent = CurvedWorld{c.cx, c.cy, 25}.bend(front);
        Vec2 expected = toPixel(f, bent);
        EXPECT_TRUE(isRed(pixelAt(im, expected))) << expected.x << "," << expected.y;
        if (c.cx != 0 || c.cy != 0) {
            EXPECT_FALSE(isRed(pixelAt(im, toPixel(f, front))));
        }
    }
}

// The bend is per vertex: a long ground box with vertices only at its corners would stay flat while what
// stands on it sinks in.
TEST_F(RenderGlScene, CurvedGroundCarriesWhatStandsOnIt) {
    Material ground(ShaderKind::Unlit, Color(0.5f, 0.5f, 0.5f)), red(ShaderKind::Unlit, Color(1, 0, 0));
    SceneDrawList scene;
    scene.add(MeshKind::Box, Mat4::trs({0, -1, 90}, Quat(), {60, 2, 200}), ground);
    // 25 units out: nearer than the horizon, which this bend puts about 33 units away.
    const Vec3 pos{0, 0.75f, 15};
    scene.add(MeshKind::Box, Mat4::trs(pos, Quat(), {3, 1.5f, 0.5f}), red);
    FrameParams f = testFrame();
    f.camera.position = {0, 2, -10};
    f.camera.rotation = Quat::euler(4, 0, 0);
    f.camera.clearColor = Color::black();
    f.globals.setFloat("_CurvatureY", 3);
    f.globals.setFloat("_Dist", 40);
    Image im = draw(f, scene);
    ASSERT_TRUE(im.writePng(picturePath("curved_ground.png"), nullptr));
    Vec3 view = f.camera.viewMatrix().transformPoint(pos + Vec3{0, 0, -0.25f});
    Vec3 bent = f.camera.viewMatrix().inverse().transformPoint(CurvedWorld{0, 3, 40}.bend(view));
    EXPECT_TRUE(isRed(pixelAt(im, toPixel(f, bent))));
    Rgba8 below = pixelAt(im, toPixel(f, bent) - Vec2{0, 10});
    EXPECT_NEAR(below.r, 128, 4) << "ground right under it";
}

double meanDifference(const Image& a, const Image& b) {
    double sum = 0;
    for (size_t i = 0; i < a.pixels().size(); ++i) sum += std::abs(int(a.pixels()[i]) - int(b.pixels()[i]));
    return sum / static_cast<double>(a.pixels().size());
}

TEST_F(RenderGlScene, SkyRotationTurnsTheClouds) {
    Material sky(ShaderKind::Sky);
    sky.setFloat("_CloudCover", 0.6f);
    SceneDrawList scene;
    scene.add(MeshKind::Quad, Mat4(), sky);
    FrameParams f = testFrame();
    f.camera.rotation = Quat::euler(-25, 0, 0);
    auto at = [&](float deg) {
        sky.setFloat("_Rotation", deg);
        return draw(f, scene);
    };
    Image r0 = at(0), r90 = at(90), r360 = at(360);
    ASSERT_TRUE(r0.writePng(picturePath("sky.png"), nullptr));
    EXPECT_GT(meanDifference(r0, r90), 3.0);
    EXPECT_LT(meanDifference(r0, r360), 0.5);
    // Turning the camera right by 90 degrees faces what a sky turned left by 90 degrees brings ahead.
    f.camera.rotation = Quat::euler(0, 90, 0) * Quat::euler(-25, 0, 0);
    Image turned = at(0);
    f.camera.rotation = Quat::euler(-25, 0, 0);
    EXPECT_LT(meanDifference(turned, at(-90)), 1.0);
}

// The baked map holds each direction where the drawing looks it up: a panorama of coloured eighths shows
// each eighth straight ahead when the camera turns to it, above and below the horizon alike.
TEST_F(RenderGlScene, TheBakedSkyShowsEachDirectionWhereItBelongs) {
    Material sky(ShaderKind::Sky);
    sky.setFloat("_CloudCover", 0);
    sky.setColor("_SkyColor", Color(1, 1, 1));
    sky.setColor("_HorizonColor", Color(1, 1, 1));
    sky.setColor("_GroundColor", Color(1, 1, 1));
    // Longitude -180..180 degrees across in eighths: red, green, blue, grey, and again.
    std::vector<std::uint8_t> eighths;
    const std::uint8_t colours[4][4] = {
        {230, 20, 20, 255}, {20, 230, 20, 255}, {20, 20, 230, 255}, {128, 128, 128, 255}};
    for (int k = 0; k < 8; ++k) eighths.insert(eighths.end(), colours[k % 4], colours[k % 4] + 4);
    sky.setTexture("_MainTex", Texture::fromRgba(8, 1, eighths, TextureFilter::Nearest));
    SceneDrawList scene;
    scene.add(MeshKind::Quad, Mat4(), sky);
    FrameParams f = testFrame();
    f.light.direction = {0, -1, 0};  // the sun overhead, out of a level view
    for (float pitch : {-20.0f, 0.0f, 20.0f})
        for (int q = 0; q < 8; ++q) {
            // 20 degrees into each eighth, off the diagonals, where a direction's x and z differ.
            const float yaw = -160.0f + 45.0f * static_cast<float>(q);
            f.camera.rotation = Quat::euler(pitch, yaw, 0);
            Image im = draw(f, scene);
            Rgba8 p = im.pixel(160, 90);
            int channel[3] = {p.r, p.g, p.b};
            SCOPED_TRACE(::testing::Message() << "yaw " << yaw << " pitch " << pitch);
            if (q % 4 < 3) {
                for (int c = 0; c < 3; ++c) {
                    if (c != q % 4) {
                        EXPECT_GT(channel[q % 4], channel[c] + 100);
                    }
                }
            } else {
                EXPECT_NEAR(p.r, p.g, 8);
                EXPECT_NEAR(p.g, p.b, 8);
            }
        }
}

// The sun is drawn where the view can see its glow and left out where it cannot.
TEST_F(RenderGlScene, TheSunShowsWhereItStandsAndIsLeftOutLookingAway) {
    Material sky(ShaderKind::Sky);
    sky.setFloat("_CloudCover", 0);
    sky.setFloat("_SunSize", 0.01f);
    SceneDrawList scene;
    scene.add(MeshKind::Quad, Mat4(), sky);
    FrameParams f = testFrame();
    f.light.direction = {0, 0, -1};  // the sun straight ahead of an unturned camera
    f.camera.rotation = Quat();
    Image ahead = draw(f, scene);
    EXPECT_TRUE(renderer().lastFrameStats().sunDrawn);
    Rgba8 sun = ahead.pixel(160, 90), beside = ahead.pixel(20, 90);
    EXPECT_GT(luminance(sun), luminance(beside) + 40) << "the disc at the centre";
    f.camera.rotation = Quat::euler(0, 180, 0);
    draw(f, scene);
    EXPECT_FALSE(renderer().lastFrameStats().sunDrawn);
}

// A launch compiles what its frames draw with, not every variant of every program.
TEST_F(RenderGlScene, ProgramsAreCompiledWhenFirstDrawnWith) {
    std::string error;
    auto fresh = GlRenderer::create({}, &error);
    ASSERT_TRUE(fresh) << error;
    EXPECT_EQ(fresh->compiledWorldPrograms(), 0);
    Material ground(ShaderKind::Lit, Color(0.4f, 0.6f, 0.3f));
    SceneDrawList scene;
    scene.add(MeshKind::Box, Mat4::trs({0, -1, 10}, Quat(), {40, 2, 40}), ground);
    FrameParams f = testFrame();
    f.quality = 0;
    fresh->render(f, scene, {});
    EXPECT_EQ(fresh->compiledWorldPrograms(), 1) << "the lit program at quality 0 only";
    fresh->render(f, scene, {});
    EXPECT_EQ(fresh->compiledWorldPrograms(), 1);
    Material sky(ShaderKind::Sky);
    scene.add(MeshKind::Quad, Mat4(), sky);
    fresh->render(f, scene, {});
    EXPECT_EQ(fresh->compiledWorldPrograms(), 3) << "the sky and its bake join";
    EXPECT_EQ(fresh->lastFrameStats().glErrors, 0);
    Image im;
    ASSERT_TRUE(fresh->readPixels(im, &error)) << error;
    Rgba8 top = im.pixel(160, 175);
    EXPECT_GT(top.b, top.r + 40) << "the lazily built sky draws";
}

// A world resolution below the output's is drawn offscreen and scaled up: the same picture, softer.
TEST_F(RenderGlScene, TheWorldAtALowerResolutionIsScaledToTheOutput) {
    BasicScene b;
    FrameParams f = testFrame(320, 180);
    Image full = draw(f, b.list);
    f.worldWidth = 160;
    f.worldHeight = 90;
    Image half = draw(f, b.list);
    ASSERT_EQ(half.width(), 320);
    ASSERT_EQ(half.height(), 180);
    EXPECT_LT(meanDifference(full, half), 4.0);
    EXPECT_GT(meanDifference(full, half), 0.05) << "drawn at fewer pixels, not at the output's";
}

// The sky is baked once and only its colours bring a new bake: turning it only turns the lookup.
TEST_F(RenderGlScene, SkyIsBakedOnceAndAgainOnlyWhenItsLookChanges) {
    Material sky(ShaderKind::Sky);
    SceneDrawList scene;
    scene.add(MeshKind::Quad, Mat4(), sky);
    FrameParams f = testFrame();
    f.camera.rotation = Quat::euler(-25, 0, 0);
    sky.setColor("_SkyColor", Color(0.1f, 0.2f, 0.9f));
    Image first = draw(f, scene);
    EXPECT_EQ(renderer().lastFrameStats().skyBakes, 1);
    Image again = draw(f, scene);
    EXPECT_EQ(renderer().lastFrameStats().skyBakes, 0);
    EXPECT_LT(meanDifference(first, again), 0.01);
    sky.setFloat("_Rotation", 40);
    draw(f, scene);
    EXPECT_EQ(renderer().lastFrameStats().skyBakes, 0) << "a turn is a lookup, not a bake";
    sky.setColor("_SkyColor", Color(0.9f, 0.2f, 0.1f));
    sky.setFloat("_Rotation", 0);
    Image red = draw(f, scene);
    EXPECT_EQ(renderer().lastFrameStats().skyBakes, 1);
    Rgba8 top = red.pixel(160, 175);
    EXPECT_GT(top.r, top.b + 40) << "the new zenith colour shows at the top";
}

TEST_F(RenderGlScene, WaterMovesWithTimeAndOnlyWithTime) {
    Material water(ShaderKind::Water);
    SceneDrawList scene;
    scene.add(MeshKind::Plane, Mat4::trs({0, 0, 20}, Quat(), {4, 1, 4}), water);
    FrameParams f = testFrame();
    f.camera.position = {0, 4, -6};
    f.camera.rotation = Quat::euler(20, 0, 0);
    for (int quality : {0, 1}) {
        SCOPED_TRACE(quality);
        f.quality = quality;
        f.time = 0;
        Image a = draw(f, scene);
        f.time = 1.3;
        Image b = draw(f, scene), again = draw(f, scene);
        EXPECT_GT(meanDifference(a, b), 0.5);
        EXPECT_EQ(b.pixels(), again.pixels());
        Rgba8 centre = pixelAt(b, toPixel(f, {0, 0, 20}));
        EXPECT_GT(centre.b, centre.r) << "water is blue";
    }
}

// A material without a texture gets a program that skips the sampling: it must look as the defaults do.
TEST_F(RenderGlScene, UnsetTexturesLookLikeTheirWhiteAndBlackDefaults) {
    Material bare(ShaderKind::Lit, Color(0.7f, 0.5f, 0.3f)), given(ShaderKind::Lit, Color(0.7f, 0.5f, 0.3f));
    given.setTexture("_MainTex", Texture::solid(Color(1, 1, 1, 1)));
    given.setTexture("_MaskTex", Texture::solid(Color(0, 0, 0, 0)));
    for (Material* m : {&bare, &given}) m->setColor("_mask1", Color(0, 1, 0, 1));
    FrameParams f = testFrame();
    f.quality = 1;
    auto at = [&](Material& m) {
        SceneDrawList scene;
        scene.add(MeshKind::Box, Mat4::trs({0, 1.5f, 0}, Quat::euler(0, 30, 0), {2, 2, 2}), m);
        return draw(f, scene);
    };
    Image a = at(bare), b = at(given);
    EXPECT_LT(meanDifference(a, b), 0.01);
}

TEST_F(RenderGlScene, MaterialParametersReachTheShaders) {
    auto maskTexture = Texture::solid(Color(0, 0, 1, 1));  // the blue channel selects _mask3 everywhere
    struct Case {
        const char* name;
        std::function<void(Material&, FrameParams&)> setup;
        std::function<bool(Rgba8)> expect;
    } cases[] = {
        {"main colour", [](Material&, FrameParams&) {},
         [](Rgba8 p) { return p.r > 150 && p.g > 150 && p.b > 150; }},
        {"_TintColor", [](Material& m, FrameParams&) { m.setColor("_TintColor", Color(1, 0, 0)); },
         [](Rgba8 p) { return p.r > 120 && p.g < 70 && p.b < 70; }},
        {"_mask3 through _MaskTex",
         [&](Material& m, FrameParams&) {
             m.setTexture("_MaskTex", maskTexture);
             m.setColor("_mask3", Color(0, 1, 0, 1));
         },
         [](Rgba8 p) { return p.g > 120 && p.r < 90 && p.b < 90; }},
        {"_MainTex",
         [](Material& m, FrameParams&) { m.setTexture("_MainTex", Texture::solid(Color(0, 0, 1))); },
         [](Rgba8 p) { return p.b > 120 && p.r < 90 && p.g < 90; }},
        {"_TintColor from the frame's globals",
         [](Material&, FrameParams& f) {
             f.globals.setVector("_TintColor", {1, 1, 0, 1});
         },
         [](Rgba8 p) { return p.r > 120 && p.g > 120 && p.b < 70; }},
        {"_EmissionColor",
         [](Material& m, FrameParams&) {
             m.setColor("_Color", Color(0, 0, 0));
             m.setFloat("_Rim", 0);
             m.setFloat("_Glossiness", 0);
             m.setColor("_EmissionColor", Color(0, 1, 1));
         },
         [](Rgba8 p) { return p.r < 40 && p.g > 200 && p.b > 200; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Material m(ShaderKind::Lit, Color(0.9f, 0.9f, 0.9f));
        FrameParams f = testFrame();
        c.setup(m, f);
        SceneDrawList scene;
        scene.add(MeshKind::Box, Mat4::trs({0, 1.5f, 0}, Quat(), {2, 2, 2}), m);
        Image im = draw(f, scene);
        Rgba8 p = pixelAt(im, toPixel(f, {0, 1.5f, -1}));
        EXPECT_TRUE(c.expect(p)) << int(p.r) << "," << int(p.g) << "," << int(p.b);
    }
}

TEST_F(RenderGlScene, TransparentItemsBlendOverWhatIsBehind) {
    Material green(ShaderKind::Unlit, Color(0, 1, 0)), glass(ShaderKind::Unlit, Color(1, 0, 0, 0.5f));
    glass.setBlend(BlendMode::Transparent);
    glass.setFloat("_Fog", 0);
    SceneDrawList scene;
    scene.add(MeshKind::Quad, Mat4::trs({0, 1.5f, -2}, Quat(), {3, 3, 1}),
              glass);  // listed first, drawn last
    scene.add(MeshKind::Box, Mat4::trs({0, 1.5f, 2}, Quat(), {4, 4, 1}), green);
    FrameParams f = testFrame();
    f.fog.enabled = false;
    Image im = draw(f, scene);
    Rgba8 p = pixelAt(im, toPixel(f, {0, 1.5f, -2}));
    EXPECT_NEAR(p.r, 128, 6);
    EXPECT_NEAR(p.g, 128, 6);
}

TEST_F(RenderGlScene, PostEffectsChangeThePicture) {
    BasicScene s;
    FrameParams base = testFrame();
    Vec2 bike = toPixel(base, s.bikePosition);
    Image plain = draw(base, s.list);

    FrameParams grey = base;
    grey.effects.curves.enabled = true;
    grey.effects.curves.saturation = 0;
    Rgba8 g = pixelAt(draw(grey, s.list), bike);
    EXPECT_NEAR(g.r, g.g, 3);
    EXPECT_NEAR(g.g, g.b, 3);

    FrameParams gamma = base;
    gamma.effects.curves.enabled = true;
    gamma.effects.curves.red = 0.5f;  // lifts red only
    Rgba8 before = plain.pixel(160, 4), after = draw(gamma, s.list).pixel(160, 4);
    EXPECT_GT(after.r, before.r + 20);
    EXPECT_NEAR(after.g, before.g, 3);

    // Blur softens the bike's left edge: the step across it gets smaller.
    FrameParams blur = base;
    blur.effects.blur.enabled = true;
    blur.effects.blur.radius = 6;
    Image blurred = draw(blur, s.list);
    float halfWidth = toPixel(base, s.bikePosition + Vec3{0.8f, 0, -0.25f}).x - bike.x;
    auto step = [&](const Image& im) {
        return std::abs(int(pixelAt(im, bike + Vec2{-halfWidth - 3, 0}).g) -
                        int(pixelAt(im, bike + Vec2{-halfWidth + 3, 0}).g));
    };
    EXPECT_LT(step(blurred), step(plain) / 2);
}

TEST_F(RenderGlScene, BloomGlowsAroundBrightThingsAtQualityOneOnly) {
    Material lamp(ShaderKind::Unlit, Color(4, 4, 4));  // far past white: only an HDR target keeps it
    SceneDrawList scene;
    scene.add(MeshKind::Box, Mat4::trs({0, 1.5f, 0}, Quat(), {1, 1, 1}), lamp);
    FrameParams f = testFrame();
    f.camera.clearColor = Color::black();
    f.camera.hdr = true;
    Vec2 beside = toPixel(f, {0.5f, 1.5f, -0.5f}) + Vec2{6, 0};
    Image plain = draw(f, scene);
    f.effects.bloom.enabled = true;
    Image glow = draw(f, scene);
    ASSERT_TRUE(glow.writePng(picturePath("bloom.png"), nullptr));
    EXPECT_GT(luminance(pixelAt(glow, beside)), luminance(pixelAt(plain, beside)) + 15);
    f.quality = 0;
    EXPECT_EQ(draw(f, scene).pixels(), plain.pixels());
}

TEST_F(RenderGlScene, HdrCameraKeepsBrightLightBelowClipping) {
    Material grey(ShaderKind::Lit, Color(0.8f, 0.8f, 0.8f));
    SceneDrawList scene;
    scene.add(MeshKind::Box, Mat4::trs({0, 1.5f, 0}, Quat(), {2, 2, 2}), grey);
    FrameParams f = testFrame();
    f.quality = 0;
    f.light.intensity = 4;
    f.light.direction = {0, 0, 1};  // straight onto the front face
    Vec2 front = toPixel(f, {0, 1.5f, -1});
    Rgba8 ldr = pixelAt(draw(f, scene), front);
    EXPECT_EQ(ldr.r, 255);
    f.camera.hdr = true;
    ASSERT_TRUE(renderer().hdrSupported());
    Rgba8 hdr = pixelAt(draw(f, scene), front);
    EXPECT_LT(hdr.r, 250);
    EXPECT_GT(hdr.r, 180);
}

}  // namespace
}  // namespace engine::render
