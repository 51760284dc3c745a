// The device settings as the shipped scenes place them: a run started at the splash or straight into a
// level decides once, on the screen it was given, and the level keeps to its frame target and quality.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "app/Systems.h"
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/scenes/SceneManager.h"
#include "game/Game.h"
#include "game/core/VelkEvents.h"
#include "game/device/AutoQuality.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(VELKMOTO_SOURCE_DIR) / "content";

}  // namespace

TEST(ContentDeviceSettings, TheFirstSceneDecidesAndTheLevelFollows) {
    for (const char* first : {"Splash", "AirportLevel1"}) {
        SCOPED_TRACE(first);
        engine::Engine engine;
        auto systems = velk::Systems::createHeadless(engine, kContent);  // a 1280 x 720 screen
        std::string error;
        ASSERT_TRUE(systems->loadFirstScene(std::string(first), error)) << error;
        engine.run(3, 1.0 / 60);
        ASSERT_TRUE(game::AutoQuality::started());
        // 1280 x 720 is below the large-screen rule: drawn at 1024 x 576 without effects, in a screen that
        // keeps its size.
        EXPECT_EQ(engine::Screen::width(), 1280);
        EXPECT_EQ(engine::Screen::renderWidth(), 1024);
        EXPECT_EQ(engine::Screen::renderHeight(), 576);
        EXPECT_EQ(engine::QualitySettings::level(), 0);
        // The splash hands over to the menu once its background load is parsed; the level is loaded after
        // that, as a player reaches it, so the menu's arrival cannot land over the level.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (systems->scenes().isLoading() && std::chrono::steady_clock::now() < deadline)
            engine.run(1, 1.0 / 60);
        ASSERT_FALSE(systems->scenes().isLoading()) << "the splash's load of the menu never arrived";
        ASSERT_TRUE(systems->scenes().loadSceneNow("AirportLevel1")) << systems->scenes().lastError();
        engine.run(3, 1.0 / 60);
        EXPECT_EQ(engine::Application::targetFrameRate(), 40) << "the level's quality manager sets it";
        ASSERT_TRUE(engine::Camera::main());
        EXPECT_FALSE(engine::Camera::main()->allowHDR);
        EXPECT_EQ(game::AutoQuality::current().reason,
                  "the device's screen or memory does not afford the effects");
        systems.reset();
        game::resetStatics();
    }
}
