#pragma once
// The listener's volumes: one global gain over every source, 0 (silent) to 1, and the player's music and
// effects volumes under it. A source's own clip counts as music when its name is one of the music clips the
// game names; everything else (and every one-shot) is an effect. They outlive scene loads and start at 1
// in every run. Main thread only.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioListener {
  public:
    static float volume() { return volume_; }
    static void setVolume(float v) { volume_ = clamped(v); }

    static float musicVolume() { return music_; }
    static float effectsVolume() { return effects_; }
    static void setMusicVolume(float v) { music_ = clamped(v); }
    static void setEffectsVolume(float v) { effects_ = clamped(v); }

    static void setMusicClips(std::vector<std::string> names) { musicClips_ = std::move(names); }
    static bool isMusic(std::string_view clip) {
        return std::find(musicClips_.begin(), musicClips_.end(), clip) != musicClips_.end();
    }
    // The player's volume for a source playing this clip as its own.
    static float volumeFor(std::string_view clip) { return isMusic(clip) ? music_ : effects_; }

  private:
    static float clamped(float v) { return std::isfinite(v) ? (v < 0 ? 0 : (v > 1 ? 1 : v)) : 0; }
    static inline float volume_ = 1;
    static inline float music_ = 1;
    static inline float effects_ = 1;
    static inline std::vector<std::string> musicClips_;
};

}  // namespace engine
