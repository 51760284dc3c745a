#pragma once
// The worlds of the level lists and how a level's scene name tells its world and number.
#include <optional>
#include <string>
#include <string_view>

#include "game/menus/MenuStates.h"

namespace game {

struct WorldInfo {
    const char* button;       // the world list's button
    MenuStates state;         // the menu state of its level list
    int area;                 // the "Area" value
    const char* group;        // its level list's tween group
    const char* levelPrefix;  // its level scenes' names start so; null for Sky
    const char* progressKey;  // its number of open levels; null for Sky
};

class Worlds {
  public:
    // Airport, Jungle, Water, Sky.
    static const WorldInfo* all(int& count);
    // The world whose level prefix the name contains (first of Airport, Forest, Water), else null.
    static const WorldInfo* ofLevel(std::string_view sceneName);
    // The first run of decimal digits in a name.
    static std::optional<int> levelNumber(std::string_view name);
};

}  // namespace game
