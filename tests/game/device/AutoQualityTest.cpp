#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/QualitySettings.h"
#include "game/core/PrefKeys.h"
#include "game/core/VelkEvents.h"
#include "game/device/AutoQuality.h"

using engine::GraphicsDevice;
using engine::QualitySettings;
using game::AutoQuality;

namespace {

class DeviceAutoQuality : public testing::Test {
  protected:
    void SetUp() override {
        saved_ = engine::exchangePrefs(engine::Prefs::inMemory());
        AutoQuality::reset();
        GraphicsDevice::reset();
    }
    void TearDown() override {
        AutoQuality::reset();
        GraphicsDevice::reset();
        game::VelkEvents::isEffectsEnabled = true;
        engine::setPrefs(std::move(saved_));
    }
    // Frames of `work` seconds on a 60 Hz display for `seconds`.
    static void frames(double work, double seconds) {
        GraphicsDevice::setDisplayHz(60);
        GraphicsDevice::setLastFrameWork(work);
        for (double t = 0; t < seconds; t += std::max(work, 1.0 / 60)) AutoQuality::onFrame();
    }
    std::unique_ptr<engine::Prefs> saved_;
};

}  // namespace

TEST(DeviceAutoQualityRules, TheStartFollowsTheChoiceThenTheDeviceThenTheDriver) {
    const char* llvmpipe = "llvmpipe (LLVM 15.0.6, 256 bits) / 4.5 (Core Profile) Mesa 22.3.6";
    struct Case {
        bool deviceEffects;
        int choice;
        const char* renderer;
        int quality;
        bool automatic;
        const char* reason;
    } cases[] = {
        {true, -1, "Mesa Intel(R) UHD Graphics 620 / 4.6", 1, true, "the device affords the effects"},
        {true, -1, llvmpipe, 0, true, "a software rasterizer draws (llvmpipe (LLVM 15.0.6, 256 bits))"},
        {true, -1, "softpipe / 3.3", 0, true, "a software rasterizer draws (softpipe)"},
        {true, -1, "Software Rasterizer (swrast)", 0, true, "a software rasterizer"},
        {false, -1, "Mali-G78", 0, true, "the device's screen or memory does not afford the effects"},
        {true, -1, "", 1, true, "the device affords"},  // headless: no driver to judge
        {true, 0, "Mesa Intel(R) UHD Graphics 620", 0, false, "chosen in the settings"},
        {false, 1, llvmpipe, 1, false, "chosen in the settings"},  // the player's choice overrides
        {true, 7, llvmpipe, 0, true, "a software rasterizer"},     // an unknown choice is automatic
    };
    for (const Case& c : cases) {
        auto d = AutoQuality::decide(c.deviceEffects, c.choice, c.renderer);
        EXPECT_EQ(d.quality, c.quality) << c.renderer << " choice " << c.choice;
        EXPECT_EQ(d.automatic, c.automatic) << c.renderer << " choice " << c.choice;
        EXPECT_EQ(d.reason.rfind(c.reason, 0), 0u) << d.reason;
        EXPECT_EQ(d.worldScale, 1.0f);
    }
}

TEST_F(DeviceAutoQuality, TheStartIsAppliedLoggedAndDumped) {
    GraphicsDevice::setRendererName("llvmpipe (LLVM 15.0.6, 256 bits) / 4.5");
    engine::log::Capture logs;
    AutoQuality::start(true);
    EXPECT_EQ(QualitySettings::level(), 0);
    EXPECT_FALSE(game::VelkEvents::isEffectsEnabled) << "the scenes' effects follow the quality";
    EXPECT_TRUE(logs.contains("picture: quality 0, world drawn at 100 %: a software rasterizer draws"));
    engine::World world;
    engine::DumpJson dump;
    AutoQuality::fillDump(dump, world);
    EXPECT_EQ(dump["quality"]["level"], 0);
    EXPECT_EQ(dump["quality"]["automatic"], true);
    EXPECT_EQ(dump["quality"]["reason"], "a software rasterizer draws (llvmpipe (LLVM 15.0.6, 256 bits))");
}

TEST_F(DeviceAutoQuality, TheGovernorStepsThePictureWhileTheChoiceIsAutomatic) {
    AutoQuality::start(true);
    ASSERT_EQ(QualitySettings::level(), 1);
    engine::log::Capture logs;
    frames(0.030, 3.1);
    EXPECT_EQ(QualitySettings::level(), 0);
    EXPECT_FALSE(game::VelkEvents::isEffectsEnabled);
    EXPECT_TRUE(
        logs.contains("picture: quality 0, world drawn at 100 %: frames missed the display's 16.7 ms"));
    frames(0.030, 3.1);
    EXPECT_EQ(QualitySettings::worldScale(), 0.8f) << "below quality 0 the world is drawn smaller";
    frames(0.004, 6.2);
    EXPECT_EQ(QualitySettings::level(), 1) << "room to spare steps back up";
    EXPECT_EQ(QualitySettings::worldScale(), 1.0f);
    EXPECT_EQ(AutoQuality::current().reason.rfind("frames had room to spare", 0), 0u);

    // The player forces a level from the settings page: the next scene start reads it and the governor
    // leaves it alone however slow the frames.
    engine::prefs().setInt(game::PrefKeys::QualityChoice, 1);
    AutoQuality::refreshChoice();
    frames(0.050, 10);
    EXPECT_EQ(QualitySettings::level(), 1);
    EXPECT_EQ(QualitySettings::worldScale(), 1.0f);
    EXPECT_FALSE(AutoQuality::current().automatic);
    engine::prefs().setInt(game::PrefKeys::QualityChoice, AutoQuality::kAutomatic);
    AutoQuality::refreshChoice();
    EXPECT_TRUE(AutoQuality::current().automatic);
    frames(0.050, 3.1);
    EXPECT_EQ(QualitySettings::level(), 0);
}
