#pragma once
// The listener's volume: one global gain over every source, 0 (silent) to 1. It outlives scene loads and
// starts at 1 in every run. Main thread only.
#include <cmath>

namespace engine {

class AudioListener {
  public:
    static float volume() { return volume_; }
    static void setVolume(float v) { volume_ = std::isfinite(v) ? (v < 0 ? 0 : (v > 1 ? 1 : v)) : 0; }

  private:
    static inline float volume_ = 1;
};

}  // namespace engine
