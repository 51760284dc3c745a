#pragma once
// Picks one of the five background music loops, "BG_Music1" to "BG_Music5".
#include <string>
#include <vector>

#include "engine/time/Time.h"
#include "game/core/Velk.h"

namespace game {

class BgMusicHandler : public Velk {
  public:
    void onStart() override;

    // Changes the track unless the last change was less than 20 seconds into this scene's clock ago
    // (after StopAllBG it changes at once).
    static void PlayOneBg(const engine::Time& clock);
    static void StopAllBG();

    // The same, as named operations for configured calls.
    void playOneBg() { PlayOneBg(time()); }
    void stopAllBg() { StopAllBG(); }

    // "BG_Music1" to "BG_Music5".
    static std::vector<std::string> trackNames();

    static float lastChange() { return lastTime; }
    static bool stopped() { return noBg; }
    // Back to the start of the run (tests).
    static void reset() {
        lastTime = 0;
        noBg = false;
    }

  private:
    // Shared by every handler and kept across scene loads.
    static inline float lastTime = 0;
    static inline bool noBg = false;
};

}  // namespace game
