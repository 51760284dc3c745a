#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/QualitySettings.h"
#include "game/core/VelkEvents.h"
#include "game/device/VelkResolutionManager.h"

using namespace engine;
using game::VelkEvents;
using game::VelkResolutionManager;

namespace {

// Its cases run one after another in one test: SetUp and TearDown put the device back between them.
class DeviceResolution : public testing::Test {
  protected:
    void SetUp() override {
        VelkResolutionManager::OnlyOnce = false;
        VelkEvents::isEffectsEnabled = true;
        Screen::setResolutionHandler(nullptr);
        QualitySettings::setLevel(1);
        Application::setTargetFrameRate(-1);
    }
    void TearDown() override {
        VelkResolutionManager::OnlyOnce = false;
        VelkEvents::isEffectsEnabled = true;
        SystemInfo::overrideSystemMemorySize(std::nullopt);
        Screen::setSize(1280, 720);
        Screen::setNative(1280, 720, 96);
        Screen::setRenderSize(0, 0);
        Screen::setResolutionHandler(nullptr);
        QualitySettings::setLevel(1);
        Application::setTargetFrameRate(-1);
    }
    // A device with this screen and memory starts a scene holding the manager.
    void startOn(int w, int h, int memoryMB) {
        Screen::setSize(w, h);
        Screen::setNative(w, h, 96);
        SystemInfo::overrideSystemMemorySize(memoryMB);
        engine.world().createObject("ResolutionManager")->addComponent<VelkResolutionManager>();
        engine.frame(1 / 60.);
    }
    Engine engine;
};

}  // namespace

TEST(DeviceResolutionRules, ScreensPickTheirResolutionAndEffects) {
    using O = ScreenOrientation;
    struct Case {
        int w, h;
        O orientation;
        VelkResolutionManager::Choice expected;
    };
    const Case cases[] = {
        {1920, 1080, O::LandscapeLeft, {1280, 720, true}},  // only the width exceeds 1300
        {1280, 720, O::LandscapeLeft, {1024, 576, false}},  // neither side does: scaled by 1 / 1.25
        {2560, 1440, O::LandscapeLeft, {1280, 720, true}},  // tall, but the portrait rule needs portrait
        {1080, 1920, O::Portrait, {720, 1280, true}},       // a portrait phone
        {1440, 2560, O::Portrait, {720, 1280, true}},      {720, 1280, O::Portrait, {576, 1024, false}},
        {1301, 1301, O::Portrait, {720, 1280, true}},       // a square screen counts as portrait
        {1300, 700, O::LandscapeLeft, {1040, 560, false}},  // 1300 is not more than 1300
        {801, 479, O::LandscapeLeft, {640, 383, false}},    // truncated, not rounded
    };
    for (const Case& c : cases) {
        auto got = VelkResolutionManager::chooseResolution(c.w, c.h, c.orientation);
        EXPECT_EQ(got.width, c.expected.width) << c.w << "x" << c.h;
        EXPECT_EQ(got.height, c.expected.height) << c.w << "x" << c.h;
        EXPECT_EQ(got.effects, c.expected.effects) << c.w << "x" << c.h;
    }
}

TEST_F(DeviceResolution, StartUpSetsTheResolutionQualityAndFlagAndLogsTheLevel) {
    struct Case {
        int w, h, memoryMB;
        int resW, resH;
        bool effects;
    };
    const Case cases[] = {
        {1920, 1080, 4096, 1280, 720, true},
        {1280, 720, 4096, 1024, 576, false},
        {1080, 1920, 2048, 720, 1280, true},   // exactly 2048 MB is enough
        {2560, 1440, 1536, 1280, 720, false},  // keeps the resolution, loses the effects
    };
    for (const Case& c : cases) {
        SetUp();
        log::Capture logs;
        startOn(c.w, c.h, c.memoryMB);
        EXPECT_EQ(Screen::width(), c.resW) << c.w << "x" << c.h;
        EXPECT_EQ(Screen::height(), c.resH) << c.w << "x" << c.h;
        EXPECT_TRUE(Screen::fullScreen());
        EXPECT_EQ(VelkEvents::isEffectsEnabled, c.effects) << c.w << "x" << c.h << " " << c.memoryMB;
        EXPECT_EQ(QualitySettings::level(), c.effects ? 1 : 0);
        EXPECT_EQ(logs.count(std::string("Current QualitySetting level is ") + (c.effects ? "1" : "0")), 1);
        EXPECT_EQ(Application::targetFrameRate(), 30);
        engine.world().clearScene();
    }
}

// On a desktop the screen is the display, the window is the player's: the chosen resolution is what the
// world is drawn at, and a window smaller than the rule's threshold keeps the effects of a large display.
TEST_F(DeviceResolution, OnADesktopTheDisplayDecidesAndTheWindowKeepsItsSize) {
    struct Case {
        int displayW, displayH;
        int renderW, renderH;
        bool effects;
    } cases[] = {{1920, 1080, 1280, 720, true}, {2560, 1440, 1280, 720, true}, {1280, 720, 1024, 576, false}};
    for (const Case& c : cases) {
        SetUp();
        Screen::setResolutionHandler([](int w, int h, bool) { Screen::setRenderSize(w, h); });
        Screen::setSize(1280, 720);  // the window
        Screen::setNative(c.displayW, c.displayH, 96);
        SystemInfo::overrideSystemMemorySize(8192);
        engine.world().createObject("ResolutionManager")->addComponent<VelkResolutionManager>();
        engine.frame(1 / 60.);
        EXPECT_EQ(Screen::width(), 1280) << "the window is left alone";
        EXPECT_EQ(Screen::height(), 720);
        EXPECT_EQ(Screen::renderWidth(), c.renderW) << c.displayW << "x" << c.displayH;
        EXPECT_EQ(Screen::renderHeight(), c.renderH);
        EXPECT_EQ(VelkEvents::isEffectsEnabled, c.effects) << c.displayW << "x" << c.displayH;
        engine.world().clearScene();
        TearDown();
    }
}

TEST_F(DeviceResolution, TheDecisionIsTakenOncePerRun) {
    startOn(1920, 1080, 4096);
    ASSERT_EQ(Screen::width(), 1280);
    engine.world().clearScene();

    // A later scene on what now looks like a small screen: the first decision stands.
    Application::setTargetFrameRate(40);
    log::Capture logs;
    startOn(1280, 720, 1024);
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_TRUE(VelkEvents::isEffectsEnabled);
    EXPECT_EQ(QualitySettings::level(), 1);
    EXPECT_FALSE(logs.contains("Current QualitySetting level is"));
    EXPECT_EQ(Application::targetFrameRate(), 30) << "every activation still asks for 30 frames a second";
}
