#pragma once
// Names of single-shot sounds the game's code requests; the sound controller's entries carry them.
#include <string>

namespace game {

class SingleShotSounds {
  public:
    SingleShotSounds() = delete;
    static inline const std::string Click = "Click";
    static inline const std::string GameComplete = "GameComplete";
    static inline const std::string ObstacleHit = "ObstacleHit";
    static inline const std::string PlayerDeath = "PlayerDeath";
};

}  // namespace game
