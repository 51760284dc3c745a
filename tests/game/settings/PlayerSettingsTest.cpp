#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/platform/DisplayOptions.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/QualitySettings.h"
#include "game/core/PrefKeys.h"
#include "game/core/VelkEvents.h"
#include "game/settings/PlayerSettings.h"

using namespace game;
using engine::AudioListener;
using engine::DisplayOptions;

namespace {

int saved(const char* key) {
    return engine::prefs().getInt(key, -1000);
}

}  // namespace

TEST(PlayerSettings, EachSettingIsSavedAndAppliedAtOnce) {
    PlayerSettings::setMusicVolume(30);
    EXPECT_EQ(saved(PrefKeys::MusicVolume), 30);
    EXPECT_FLOAT_EQ(AudioListener::musicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(AudioListener::effectsVolume(), 1.0f);
    PlayerSettings::setEffectsVolume(0);
    EXPECT_EQ(saved(PrefKeys::EffectsVolume), 0);
    EXPECT_FLOAT_EQ(AudioListener::effectsVolume(), 0.0f);

    int applied = 0;
    DisplayOptions::setHandler([&] { ++applied; });
    PlayerSettings::setFullscreen(true);
    EXPECT_EQ(saved(PrefKeys::Fullscreen), 1);
    EXPECT_TRUE(DisplayOptions::fullScreen());
    PlayerSettings::setVsync(false);
    EXPECT_EQ(saved(PrefKeys::Vsync), 0);
    EXPECT_FALSE(DisplayOptions::vsync());
    PlayerSettings::setFrameRateCap(120);
    EXPECT_EQ(saved(PrefKeys::FrameRateCap), 120);
    EXPECT_EQ(DisplayOptions::frameRateCap(), 120);
    PlayerSettings::setFrameRateCap(DisplayOptions::kUncapped);
    EXPECT_EQ(DisplayOptions::frameRateCap(), 0);
    EXPECT_EQ(applied, 4) << "the window run hears every display change";

    PlayerSettings::setQualityChoice(0);
    EXPECT_EQ(saved(PrefKeys::QualityChoice), 0);
    EXPECT_EQ(engine::QualitySettings::level(), 0);
    // Automatic gives the level back to the device's own choice.
    VelkEvents::isEffectsEnabled = true;
    PlayerSettings::setQualityChoice(-1);
    EXPECT_EQ(saved(PrefKeys::QualityChoice), -1);
    EXPECT_EQ(engine::QualitySettings::level(), 1);
}

TEST(PlayerSettings, AFreshSaveHasTheDefaultsAndAStartAppliesWhatWasSaved) {
    EXPECT_EQ(PlayerSettings::musicVolume(), 100);
    EXPECT_EQ(PlayerSettings::effectsVolume(), 100);
    EXPECT_FALSE(PlayerSettings::fullscreen());
    EXPECT_TRUE(PlayerSettings::vsync());
    EXPECT_EQ(PlayerSettings::frameRateCap(), DisplayOptions::kFollowDisplay);
    EXPECT_EQ(PlayerSettings::qualityChoice(), -1);

    auto& p = engine::prefs();
    p.setInt(PrefKeys::MusicVolume, 40);
    p.setInt(PrefKeys::EffectsVolume, 70);
    p.setInt(PrefKeys::Fullscreen, 1);
    p.setInt(PrefKeys::Vsync, 0);
    p.setInt(PrefKeys::FrameRateCap, 30);
    p.setInt(PrefKeys::QualityChoice, 0);
    PlayerSettings::applySaved();
    EXPECT_FLOAT_EQ(AudioListener::musicVolume(), 0.4f);
    EXPECT_FLOAT_EQ(AudioListener::effectsVolume(), 0.7f);
    EXPECT_TRUE(DisplayOptions::fullScreen());
    EXPECT_FALSE(DisplayOptions::vsync());
    EXPECT_EQ(DisplayOptions::frameRateCap(), 30);
    EXPECT_EQ(engine::QualitySettings::level(), 0);
    // The music is the menu's and the levels' tracks; the engine's hum is an effect.
    EXPECT_TRUE(AudioListener::isMusic("MainMenuBG"));
    EXPECT_TRUE(AudioListener::isMusic("BG_Music5"));
    EXPECT_TRUE(AudioListener::isMusic("ForestLevel"));
    EXPECT_FALSE(AudioListener::isMusic("EngineSound"));
}

TEST(PlayerSettings, AValueEditedOutOfRangeReadsAsTheNearestChoice) {
    struct Case {
        const char* key;
        int stored;
        std::function<int()> read;
        int expected;
    } cases[] = {
        {PrefKeys::MusicVolume, 250, PlayerSettings::musicVolume, 100},
        {PrefKeys::EffectsVolume, -40, PlayerSettings::effectsVolume, 0},
        {PrefKeys::EffectsVolume, 44, PlayerSettings::effectsVolume, 40},
        {PrefKeys::FrameRateCap, 75, PlayerSettings::frameRateCap, 60},
        {PrefKeys::FrameRateCap, 100000, PlayerSettings::frameRateCap, 120},
        {PrefKeys::FrameRateCap, -7, PlayerSettings::frameRateCap, DisplayOptions::kFollowDisplay},
        {PrefKeys::QualityChoice, 9, PlayerSettings::qualityChoice, 1},
        {PrefKeys::QualityChoice, -9, PlayerSettings::qualityChoice, -1},
    };
    for (const Case& c : cases) {
        engine::prefs().setInt(c.key, c.stored);
        EXPECT_EQ(c.read(), c.expected) << c.key << " stored as " << c.stored;
    }
}
