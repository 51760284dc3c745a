#pragma once
// What a replay fixes of its level's start whatever the save holds: the rider the level spawns, and the
// count of tutorials shown, which decides whether the start waits for the tutorial's two taps. Outside a
// replay (or for what a replay leaves open) the save decides.
#include <optional>

namespace game {

class ReplayStart {
  public:
    ReplayStart() = delete;
    // The "PlayerIndex" to spawn.
    static int rider();
    // The "AlreadyShownCount" the tutorial goes by.
    static int tutorialsShown();
    static void setForRun(std::optional<int> rider, std::optional<int> tutorialsShown) {
        rider_ = rider;
        tutorialsShown_ = tutorialsShown;
    }

  private:
    static inline std::optional<int> rider_, tutorialsShown_;
};

}  // namespace game
