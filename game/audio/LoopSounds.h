#pragma once
// Names of the loop sounds the game's code requests; scenes name their loop objects after them.
#include <string>

namespace game {

class LoopSounds {
  public:
    LoopSounds() = delete;
    static inline const std::string MainMenuBG = "MainMenuBG";
    static inline const std::string AirportLevel = "AirportLevel";
    static inline const std::string ForestLevel = "ForestLevel";
    static inline const std::string WaterLevel = "WaterLevel";
    static inline const std::string EngineSound = "EngineSound";
};

}  // namespace game
