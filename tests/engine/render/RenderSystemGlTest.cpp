// The render system drawing a level scene headless and offscreen, read back from the PNGs it writes.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraListener.h"
#include "engine/render/ColorCurvesEffect.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WorldCollector.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/UiRect.h"
#include "tests/engine/render/GlTestHarness.h"
#include "tests/engine/render/RenderContent.h"

namespace engine {
namespace {

using namespace render::testing;
using render::Image;
using render::Rgba8;

// Frames of a level are drawn in a hidden window, saved as PNGs through the world's screenshot
// service, and judged by sampling pixels. The fixture opens the window, builds the render system
// on it, then loads the scene; shoot() asks for a picture, runs one frame and reads the file back.
// World points are projected with the main camera to find where to sample, and UI rectangles come
// from the live layout. Colour checks use loose thresholds, since lighting and filtering shift the
// exact values. The last test works without the fixture, to start with no window at all.
constexpr int kWidth = 320, kHeight = 180;

class RenderSystemGl : public ::testing::Test {
  protected:
    // A skip or fatal failure here keeps the test body from running, but TearDown still runs.
    void SetUp() override {
        if (glDisabledByEnvironment()) GTEST_SKIP() << "VELKMOTO_NO_GL=1: OpenGL tests are switched off";
        // The logical screen and the window get the same size, so UI rectangles can be used
        // directly as pixels of an unscaled picture.
        Screen::setSize(kWidth, kHeight);
        WindowOptions wo;
        wo.headless = true;
        wo.width = kWidth;
        wo.height = kHeight;
        std::string error;
        window = Window::create(wo, &error);
        ASSERT_TRUE(window) << "no OpenGL context for the render tests: " << error;
        rs = std::make_unique<RenderSystem>(engine.world(), window.get(), content.dir());
        ASSERT_TRUE(rs->ready(&error)) << error;
        engine.addSystem(rs.get());
        ASSERT_TRUE(scenes.loadSceneNow("RenderLevel")) << scenes.lastError();
    }
    // The render system holds a plain pointer to the window, so it leaves the engine and is
    // destroyed while the window still exists. It can be null here when SetUp stopped early.
    void TearDown() override {
        if (rs) engine.removeSystem(rs.get());
        rs.reset();
        window.reset();
    }
    // One frame with a picture asked for through the world's service, read back from the file.
    Image shoot(const std::string& name, int scale = 1) {
        const std::string path = picturePath(name);
        // An old picture of the same name would otherwise be read back as if this frame had
        // written it.
        std::filesystem::remove(path);
        engine.world().service<ScreenshotService>()->requestScreenshot(path, scale);
        // The request is carried out during this frame, which also moves the game clock on by a
        // sixtieth of a second.
        engine.frame(1.0 / 60);
        Image im = readPng(path);
        // Fatal assertions need a function that returns void, so this one records the failure and
        // hands back the empty image.
        EXPECT_FALSE(im.empty()) << path << " was not written";
        return im;
    }
    // Projects a world point to a pixel of the unscaled picture, using the main camera as it is
    // now. The frame size must be filled in because the pixel position depends on it; for an
    // enlarged picture the caller multiplies the result.
    Vec2 onScreen(const Vec3& p) {
        render::FrameParams f;
        f.width = kWidth;
        f.height = kHeight;
        f.camera = WorldCollector::mainCamera(engine.world())->params();
        return toPixel(f, p);
    }
    // The rectangle is in unscaled screen pixels, whatever scale the picture was taken at.
    ScreenRect rectOf(const char* name) {
        return engine.world().find(name)->getComponent<UiRect>()->screenRect();
    }
    // Pixels white enough to be glyphs and not the pale sky behind them.
    static int white(const Image& im, const ScreenRect& r, float scale = 1) {
        // The rectangle is scaled up to the picture's own pixels first: at scale 5, a span from 10
        // to 30 is read from 50 up to but not including 150.
        int n = 0;
        for (int y = static_cast<int>(r.y * scale); y < static_cast<int>((r.y + r.height) * scale); ++y)
            for (int x = static_cast<int>(r.x * scale); x < static_cast<int>((r.x + r.width) * scale); ++x)
                if (Rgba8 p = im.pixel(x, y); p.r > 225 && p.g > 225 && p.b > 225) ++n;
        return n;
    }

    RenderContent content;
    Engine engine;
    SceneManager scenes{engine, content.dir()};
    std::unique_ptr<Window> window;
    std::unique_ptr<RenderSystem> rs;
};

TEST_F(RenderSystemGl, ALevelFrameHasSkyAboveGroundBelowTheBikeInViewAndItsHud) {
    Image im = shoot("render_level.png");
    // The size check is fatal because the fixed sample positions below depend on it.
    ASSERT_EQ(im.width(), kWidth);
    ASSERT_EQ(im.height(), kHeight);
    EXPECT_STREQ(rs->lastRenderer().name(), "opengl");
    EXPECT_EQ(rs->lastRenderer().lastFrameStats().glErrors, 0);

    // Rows count from the bottom, so of the 180 rows, 140 lies in the sky and 8 on the ground.
    Rgba8 sky = im.pixel(kWidth / 2, kHeight - 40), ground = im.pixel(kWidth / 2, 8);
    EXPECT_GT(sky.b, sky.r + 30) << "blue sky in the upper part";
    EXPECT_LT(std::abs(ground.r - ground.g), 16) << "grey asphalt in the lower part";
    EXPECT_LT(ground.b, ground.r + 25);
    EXPECT_LT(luminance(ground), luminance(sky) - 40);

    Vec2 body = onScreen({0, 0.8f, 0});
    EXPECT_TRUE(isRed(pixelAt(im, body)))
        << "the bike's body where the camera looks, at " << body.x << "," << body.y;
    // Sixty pixels to the right must not be red, which rules out a picture that is red all over.
    EXPECT_FALSE(isRed(pixelAt(im, body + Vec2{60, 0})));
    Vec2 helmet = onScreen({0.1f, 2.05f, 0});
    Rgba8 h = pixelAt(im, helmet);
    EXPECT_TRUE(h.r > 150 && h.g > 120 && h.b < 90) << "the yellow helmet above it";

    // The fuel bar is half filled from the left.
    ScreenRect bar = rectOf("FuelBar");
    // Samples at a quarter and three quarters of the width fall on either side of the half-way
    // fill edge, well away from its blending.
    Rgba8 filled = im.pixel(static_cast<int>(bar.x + bar.width * 0.25f), static_cast<int>(bar.center().y));
    Rgba8 empty = im.pixel(static_cast<int>(bar.x + bar.width * 0.75f), static_cast<int>(bar.center().y));
    EXPECT_TRUE(filled.g > 180 && filled.r < 80) << "filled part";
    EXPECT_FALSE(empty.g > 180 && empty.r < 80) << "unfilled part";

    // The title's glyphs are white over the sky; without the title the same place has none.
    ScreenRect title = rectOf("Title");
    // Counted while the title is still active; the second picture then covers the same rectangle
    // without it.
    int withText = white(im, title);
    engine.world().find("Title")->setActive(false);
    Image bare = shoot("render_level_no_title.png");
    EXPECT_GT(withText, 60);
    // A few bright sky pixels may pass as white, so a tenth of the first count is allowed instead
    // of zero.
    EXPECT_LT(white(bare, title), withText / 10);
}

TEST_F(RenderSystemGl, AFiveTimesScreenshotKeepsTheLayout) {
    Image small = shoot("render_level_x1.png");
    Image large = shoot("render_level_x5.png", 5);
    ASSERT_EQ(large.width(), kWidth * 5);
    ASSERT_EQ(large.height(), kHeight * 5);
    ScreenRect bar = rectOf("FuelBar");
    // The green span on the bar's row ends at the same fraction of the picture.
    auto greenEnd = [](const Image& im, int y) {
        // Keeps the rightmost green pixel of the row, or -1 when there is none.
        int last = -1;
        for (int x = 0; x < im.width(); ++x)
            if (Rgba8 p = im.pixel(x, y); p.g > 180 && p.r < 80) last = x;
        return last;
    };
    int y = static_cast<int>(bar.center().y);
    // Without this check, a bar missing from both pictures would pass below: -1 / 5 is -0.2, which
    // is within 1.5 of -1.
    ASSERT_GT(greenEnd(small, y), 0);
    // The large position is brought back to small pixels. For example, an edge at 500 in the large
    // picture matches one near 100 in the small.
    EXPECT_NEAR(greenEnd(large, y * 5) / 5.0, greenEnd(small, y), 1.5);
    // Five times the size means about 25 times the area. Asking for 15 leaves room for soft glyph
    // edges that fall under the white threshold at one size and not the other.
    EXPECT_GT(white(large, rectOf("Title"), 5), white(small, rectOf("Title")) * 15)
        << "text drawn five times as large";
    Vec2 body = onScreen({0, 0.8f, 0});
    EXPECT_TRUE(isRed(pixelAt(large, body * 5)));
}

TEST_F(RenderSystemGl, SceneSwitchedEffectsAndTheQualityLevelChangeThePicture) {
    Vec2 body = onScreen({0, 0.8f, 0});
    auto* curves = engine.world().find("Main Camera")->getComponent<ColorCurvesEffect>();
    curves->setEnabled(true);  // saturation 0 in the scene
    Rgba8 grey = pixelAt(shoot("render_level_grey.png"), body);
    EXPECT_LT(std::abs(grey.r - grey.g), 12) << "colour curves took the colour out";
    curves->setEnabled(false);
    // The same spot is red again once the effect is off, so the grey came from the curves and not
    // from the scene.
    EXPECT_TRUE(isRed(pixelAt(shoot("render_level_red.png"), body)));

    QualitySettings::setLevel(1);
    // These two pictures are taken just to make the system draw a frame; the result is read from
    // the renderer's statistics.
    shoot("render_level_q1.png");
    EXPECT_GT(rs->lastRenderer().lastFrameStats().shadowCasters, 0);
    QualitySettings::setLevel(0);
    shoot("render_level_q0.png");
    EXPECT_EQ(rs->lastRenderer().lastFrameStats().shadowCasters, 0) << "no shadows at quality 0";
}

TEST_F(RenderSystemGl, EachWorldHasItsOwnLookAndWaterMoves) {
    struct Look {
        const char *sky, *ground;
        // A plain function pointer is enough because the lambdas below capture nothing.
        bool (*looksRight)(Rgba8);
    } worlds[] = {
        {"AirportSky", "AirportConcrete", [](Rgba8 p) { return std::abs(p.r - p.g) < 16 && p.b < p.r + 25; }},
        {"JungleSky", "JungleGrass", [](Rgba8 p) { return p.g > p.r + 30 && p.g > p.b + 30; }},
        {"WaterSky", "Water", [](Rgba8 p) { return p.b > p.r + 30; }},
    };
    // Returns null after a failed load, with the reason recorded as a test failure.
    auto load = [&](const char* name) {
        std::string error;
        auto m = MaterialAsset::load(content.dir(), name, error);
        EXPECT_TRUE(m) << error;
        return m;
    };
    for (const Look& w : worlds) {
        SCOPED_TRACE(w.ground);
        // The sky and the ground material are swapped on the loaded scene, and the next frame must
        // pick both up without a reload.
        engine.world().find("Environment")->getComponent<RenderSettings>()->skybox = load(w.sky);
        engine.world().find("Runway")->getComponent<MeshRenderer>()->setSharedMaterial(load(w.ground));
        Image im = shoot(std::string("render_world_") + w.ground + ".png");
        Rgba8 sky = im.pixel(kWidth / 2, kHeight - 30), ground = im.pixel(kWidth / 2, 10);
        EXPECT_GT(sky.b, sky.r + 30) << "a blue sky";
        // The channels are cast to int so that the message shows numbers and not characters.
        EXPECT_TRUE(w.looksRight(ground)) << int(ground.r) << "," << int(ground.g) << "," << int(ground.b);
    }
    // The water surface animates with the game clock.
    Image before = shoot("render_water_a.png");
    // Thirty frames are half a second of game time, and the second picture adds one more frame.
    engine.run(30, 1.0 / 60);
    Image after = shoot("render_water_b.png");
    int changed = 0;
    // Eighty columns of one ground row are compared, and more than 20 of them, a quarter, must
    // have changed.
    for (int x = 0; x < kWidth; x += 4) changed += before.pixel(x, 20) != after.pixel(x, 20);
    EXPECT_GT(changed, kWidth / 16);
}

// Culls with a wide view and draws with the normal one, the way a device behaviour widens culling.
class WideCull : public Behaviour, public CameraListener {
  public:
    float normal = 0;
    void onPreCull(Camera& c) override {
        // The old value must be saved before it is overwritten, because the next callback restores
        // it from here.
        normal = c.fieldOfView;
        c.fieldOfView = 179;
    }
    // Depends on onPreCull having run earlier in the frame; before that the stored value is 0.
    void onPreRender(Camera& c) override { c.fieldOfView = normal; }
};

TEST_F(RenderSystemGl, CullingSeesTheFieldOfViewOfPreCullAndDrawingThatOfPreRender) {
    // Far off to the side: culled at 60 degrees.
    Object* side = engine.world().instantiate(*engine.world().find("Obstacle"), Vec3{-30, 0.5f, -6}, Quat());
    (void)side;
    shoot("render_cull_normal.png");
    // Copied as a number, since the next frame brings new statistics.
    int culledNormally = rs->lastRenderer().lastFrameStats().culled;
    EXPECT_GT(culledNormally, 0);
    // Added to the camera's own object, where the frame finds it as a listener. The scene itself
    // is unchanged, so a lower culled count can be put down to the wider view.
    engine.world().find("Main Camera")->addComponent<WideCull>();
    shoot("render_cull_wide.png");
    const auto& stats = rs->lastRenderer().lastFrameStats();
    EXPECT_LT(stats.culled, culledNormally);
    // The statistics keep one camera for culling and another for drawing, which shows that the
    // value was read again after onPreRender.
    EXPECT_EQ(stats.cullCamera.fieldOfView, 179);
    EXPECT_EQ(stats.drawCamera.fieldOfView, 60);
}

// Counts the two notifications separately, so a frame that sends one twice or leaves one out shows
// up in the totals.
class CallbackCount : public Behaviour, public CameraListener {
  public:
    int preCull = 0, preRender = 0;
    void onPreCull(Camera&) override { ++preCull; }
    void onPreRender(Camera&) override { ++preRender; }
};

// A headless run with no window yet opens an offscreen one for the first picture game code asks for;
// frames without a picture stay on the null renderer, and each frame notifies the camera once.
TEST(RenderSystemOnDemand, OpensAnOffscreenContextForTheFirstPicture) {
    if (glDisabledByEnvironment()) GTEST_SKIP() << "VELKMOTO_NO_GL=1";
    Screen::setSize(kWidth, kHeight);
    RenderContent content;
    Engine engine;
    SceneManager scenes(engine, content.dir());
    engine.addSystem(&scenes);
    // The last argument is what allows an offscreen window to be opened when the given one is
    // null.
    RenderSystem rs(engine.world(), nullptr, content.dir(), true);
    engine.addSystem(&rs);
    ASSERT_TRUE(scenes.loadSceneNow("RenderLevel")) << scenes.lastError();
    auto* count = engine.world().find("Main Camera")->addComponent<CallbackCount>();
    // Two frames pass without a picture, and they also count towards the notifications checked at
    // the end.
    engine.run(2, 1.0 / 60);
    EXPECT_STREQ(rs.lastRenderer().name(), "null");

    const std::string a = picturePath("on_demand_a.png"), b = picturePath("on_demand_b.png");
    std::filesystem::remove(a);
    std::filesystem::remove(b);
    engine.world().service<ScreenshotService>()->requestScreenshot(a, 1);
    // Two requests at different scales wait for the same frame, and both files must come out of it
    // at their own size.
    engine.world().service<ScreenshotService>()->requestScreenshot(b, 2);
    engine.frame(1.0 / 60);
    EXPECT_STREQ(rs.lastRenderer().name(), "opengl");
    EXPECT_EQ(readPng(a).width(), kWidth);
    EXPECT_EQ(readPng(b).width(), kWidth * 2);
    EXPECT_EQ(rs.screenshotsWritten(), 2);
    // With no request left, drawing goes back to the null renderer even though a context has been
    // opened by now.
    engine.frame(1.0 / 60);
    EXPECT_STREQ(rs.lastRenderer().name(), "null");
    // Two frames, then the one with pictures, then one more make four. The two pictures in one
    // frame must not notify the camera twice.
    EXPECT_EQ(count->preCull, 4);
    EXPECT_EQ(count->preRender, 4);
    // Locals are destroyed in reverse order, so the render system would go before the engine that
    // still lists it.
    engine.removeSystem(&rs);
}

}  // namespace
}  // namespace engine
