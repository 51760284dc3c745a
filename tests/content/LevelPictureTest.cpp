// The first level of each world, loaded through the scene manager with the game's systems and drawn
// headless: sky above, the world's ground below and the bike where the follow camera keeps it.
#include <gtest/gtest.h>

#include "app/Systems.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ScreenshotService.h"
#include "engine/render/WorldCollector.h"
#include "engine/scenes/SceneManager.h"
#include "tests/engine/render/GlTestHarness.h"
#include "tests/engine/render/RenderContent.h"

namespace engine {
namespace {

using namespace render::testing;
using render::Rgba8;

struct Level {
    const char* scene;
    const char* ground;  // what the bottom of the picture shows
    bool (*isGround)(Rgba8);
};

const Level kLevels[] = {
    {"AirportLevel1", "grey runway",
     [](Rgba8 p) { return std::abs(p.r - p.g) < 20 && p.b < p.r + 30 && p.r < 170; }},
    {"ForestLevel1", "green grass", [](Rgba8 p) { return p.g > p.r + 30 && p.g > p.b + 30; }},
    {"WaterLevel1", "sand or sea",
     [](Rgba8 p) { return (p.r > p.b + 40 && p.g > p.b + 20) || p.b > p.r + 60; }},
};

class LevelPicture : public ::testing::TestWithParam<Level> {};

TEST_P(LevelPicture, SkyAboveGroundBelowAndTheBikeInView) {
    const Level& lv = GetParam();
    if (glDisabledByEnvironment()) GTEST_SKIP() << "VELKMOTO_NO_GL=1";
    const auto file =
        std::filesystem::path(VELKMOTO_SOURCE_DIR) / "content" / "scenes" / (std::string(lv.scene) + ".json");
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "no " << lv.scene << " scene yet";
    constexpr int w = 1280, h = 720;  // the size the level's panels are laid out for
    RenderContent content({lv.scene});
    {
        Engine engine;
        World& world = engine.world();
        velk::SystemsConfig config = velk::SystemsConfig::headlessRun(content.dir());
        config.picture = true;
        config.width = w;
        config.height = h;
        std::string error;
        auto systems = velk::Systems::create(engine, config, error);
        ASSERT_TRUE(systems) << error;
        SceneManager& scenes = systems->scenes();
        ASSERT_TRUE(scenes.loadSceneNow(lv.scene)) << scenes.lastError();
        engine.run(60, 1.0 / 60);  // the bike settles and the camera catches up

        const std::string path = picturePath(std::string(lv.scene) + ".png");
        std::filesystem::remove(path);
        world.service<ScreenshotService>()->requestScreenshot(path, 1);
        engine.frame(1.0 / 60);
        render::Image im = readPng(path);
        ASSERT_EQ(im.width(), w) << path;
        ASSERT_EQ(im.height(), h);

        Rgba8 top = im.pixel(w / 2, h - 3), bottom = im.pixel(w / 2, 3);
        // Blue sky or white cloud: light, and never redder than it is blue.
        EXPECT_TRUE(luminance(top) > 110 && top.b >= top.r)
            << "a light sky at the top, got " << int(top.r) << "," << int(top.g) << "," << int(top.b);
        EXPECT_TRUE(lv.isGround(bottom)) << lv.ground << " at the bottom, got " << int(bottom.r) << ","
                                         << int(bottom.g) << "," << int(bottom.b);

        Object* player = world.findWithTag("Player");
        ASSERT_TRUE(player);
        render::FrameParams f;
        f.width = w;
        f.height = h;
        f.camera = WorldCollector::mainCamera(world)->params();
        Vec2 bike = toPixel(f, player->transform().position());
        EXPECT_TRUE(bike.x > w * 0.2f && bike.x < w * 0.8f && bike.y > 0 && bike.y < h)
            << bike.x << "," << bike.y;
        int red = 0;
        for (int y = -30; y <= 30; ++y)
            for (int x = -30; x <= 30; ++x) red += isRed(pixelAt(im, bike + Vec2{float(x), float(y)}));
        EXPECT_GT(red, 20) << "the red bike around " << bike.x << "," << bike.y;
    }
}

INSTANTIATE_TEST_SUITE_P(FirstLevels, LevelPicture, ::testing::ValuesIn(kLevels),
                         [](const ::testing::TestParamInfo<Level>& i) { return std::string(i.param.scene); });

}  // namespace
}  // namespace engine
