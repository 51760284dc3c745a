#pragma once
// The player's settings: stored in the save under their PrefKeys, applied at once on every change and
// at start-up. Values read back out of range (an edited save) are brought to the nearest choice.
#include <span>
#include <string>

#include "engine/core/DumpJson.h"

namespace game {

class PlayerSettings {
  public:
    PlayerSettings() = delete;

    // The choices the settings page steps through.
    static std::span<const int> volumeSteps();     // percent: 0, 10, ... 100
    static std::span<const int> frameRateCaps();   // -1 the display's rate, 30, 60, 120, 0 uncapped
    static std::span<const int> qualityChoices();  // -1 automatic, then the quality levels

    static int musicVolume();    // percent
    static int effectsVolume();  // percent
    static bool fullscreen();
    static bool vsync();
    static int frameRateCap();
    static int qualityChoice();

    static void setMusicVolume(int percent);
    static void setEffectsVolume(int percent);
    static void setFullscreen(bool on);
    static void setVsync(bool on);
    static void setFrameRateCap(int fps);
    static void setQualityChoice(int choice);

    // Reads every setting from the save and applies it (a run's start).
    static void applySaved();
    // The forced quality level over the device's own choice; automatic leaves the device's.
    static void applyQualityChoice();

    // The dump's "settings": what is in force now (the engine's volumes, display options and quality level),
    // as {"music", "effects"} in percent, "fullscreen", "vsync", "frameRateCap", "quality".
    static void fillDump(engine::DumpJson& dump);

    // What the page shows for a value.
    static std::string volumeText(int percent);
    static std::string frameRateCapText(int fps);
    static std::string qualityText(int choice);
};

}  // namespace game
