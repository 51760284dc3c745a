#include "game/settings/PlayerSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioListener.h"
#include "engine/platform/DisplayOptions.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/QualitySettings.h"
#include "game/audio/BgMusicHandler.h"
#include "game/audio/LoopSounds.h"
#include "game/core/PrefKeys.h"
#include "game/core/VelkEvents.h"
#include "game/device/AutoQuality.h"

namespace game {

namespace {

constexpr int kVolumeSteps[] = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
constexpr int kFrameRateCaps[] = {engine::DisplayOptions::kFollowDisplay, 30, 60, 120,
                                  engine::DisplayOptions::kUncapped};
constexpr int kQualityChoices[] = {-1, 0, 1};
constexpr int kDefaultVolume = 100;

// The choice nearest to a stored value, so a hand-edited save cannot set what the page cannot show.
int nearest(std::span<const int> choices, int value) {
    return *std::min_element(choices.begin(), choices.end(), [value](int a, int b) {
        return std::abs(static_cast<long long>(a) - value) < std::abs(static_cast<long long>(b) - value);
    });
}

int stored(const char* key, std::span<const int> choices, int def) {
    return nearest(choices, engine::prefs().getInt(key, def));
}

void applyVolumes() {
    engine::AudioListener::setMusicVolume(PlayerSettings::musicVolume() / 100.0f);
    engine::AudioListener::setEffectsVolume(PlayerSettings::effectsVolume() / 100.0f);
}

}  // namespace

std::span<const int> PlayerSettings::volumeSteps() {
    return kVolumeSteps;
}
std::span<const int> PlayerSettings::frameRateCaps() {
    return kFrameRateCaps;
}
std::span<const int> PlayerSettings::qualityChoices() {
    return kQualityChoices;
}

int PlayerSettings::musicVolume() {
    return stored(PrefKeys::MusicVolume, kVolumeSteps, kDefaultVolume);
}
int PlayerSettings::effectsVolume() {
    return stored(PrefKeys::EffectsVolume, kVolumeSteps, kDefaultVolume);
}
bool PlayerSettings::fullscreen() {
    return engine::prefs().getInt(PrefKeys::Fullscreen, 0) != 0;
}
bool PlayerSettings::vsync() {
    return engine::prefs().getInt(PrefKeys::Vsync, 1) != 0;
}
int PlayerSettings::frameRateCap() {
    return stored(PrefKeys::FrameRateCap, kFrameRateCaps, engine::DisplayOptions::kFollowDisplay);
}
int PlayerSettings::qualityChoice() {
    return stored(PrefKeys::QualityChoice, kQualityChoices, -1);
}

void PlayerSettings::setMusicVolume(int percent) {
    engine::prefs().setInt(PrefKeys::MusicVolume, nearest(kVolumeSteps, percent));
    applyVolumes();
}
void PlayerSettings::setEffectsVolume(int percent) {
    engine::prefs().setInt(PrefKeys::EffectsVolume, nearest(kVolumeSteps, percent));
    applyVolumes();
}
void PlayerSettings::setFullscreen(bool on) {
    engine::prefs().setInt(PrefKeys::Fullscreen, on ? 1 : 0);
    engine::DisplayOptions::setFullScreen(on);
}
void PlayerSettings::setVsync(bool on) {
    engine::prefs().setInt(PrefKeys::Vsync, on ? 1 : 0);
    engine::DisplayOptions::setVsync(on);
}
void PlayerSettings::setFrameRateCap(int fps) {
    engine::prefs().setInt(PrefKeys::FrameRateCap, nearest(kFrameRateCaps, fps));
    engine::DisplayOptions::setFrameRateCap(frameRateCap());
}
void PlayerSettings::setQualityChoice(int choice) {
    engine::prefs().setInt(PrefKeys::QualityChoice, nearest(kQualityChoices, choice));
    applyQualityChoice();
}

void PlayerSettings::applyQualityChoice() {
    // Once the run has decided its picture, the automatic quality takes the choice, with its reason.
    if (AutoQuality::started()) {
        AutoQuality::refreshChoice();
        return;
    }
    const int choice = qualityChoice();
    engine::QualitySettings::setLevel(choice >= 0 ? choice : (VelkEvents::isEffectsEnabled ? 1 : 0));
}

void PlayerSettings::applySaved() {
    std::vector<std::string> music = BgMusicHandler::trackNames();
    for (const std::string* n : {&LoopSounds::MainMenuBG, &LoopSounds::AirportLevel, &LoopSounds::ForestLevel,
                                 &LoopSounds::WaterLevel})
        music.push_back(*n);
    engine::AudioListener::setMusicClips(std::move(music));
    applyVolumes();
    engine::DisplayOptions::setFullScreen(fullscreen());
    engine::DisplayOptions::setVsync(vsync());
    engine::DisplayOptions::setFrameRateCap(frameRateCap());
    if (qualityChoice() >= 0) applyQualityChoice();
}

void PlayerSettings::fillDump(engine::DumpJson& dump) {
    engine::DumpJson& d = dump["settings"];
    d["music"] = static_cast<int>(std::lround(engine::AudioListener::musicVolume() * 100));
    d["effects"] = static_cast<int>(std::lround(engine::AudioListener::effectsVolume() * 100));
    d["fullscreen"] = engine::DisplayOptions::fullScreen();
    d["vsync"] = engine::DisplayOptions::vsync();
    d["frameRateCap"] = engine::DisplayOptions::frameRateCap();
    d["quality"] = engine::QualitySettings::level();
}

std::string PlayerSettings::volumeText(int percent) {
    return std::to_string(percent) + " %";
}

std::string PlayerSettings::frameRateCapText(int fps) {
    if (fps == engine::DisplayOptions::kFollowDisplay) return "Display";
    if (fps == engine::DisplayOptions::kUncapped) return "Uncapped";
    return std::to_string(fps) + " fps";
}

std::string PlayerSettings::qualityText(int choice) {
    switch (choice) {
        case -1:
            return "Automatic";
        case 0:
            return "Low";
        default:
            return "High";
    }
}

}  // namespace game
