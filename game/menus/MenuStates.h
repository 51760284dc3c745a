#pragma once
#include <cstdint>

namespace game {

// The panel in front of the menu scene. Values are stored nowhere but kept stable: scenes name them.
enum class MenuStates : std::int32_t {
    mainMenu = 0,
    PlaySelections = 1,
    loading = 2,
    Exit = 3,
    LevelSelection = 4,
    ControllerSelection = 5,
    StoreSelection = 6,
    CreditMenu = 7,
    InAppMenu = 8,
    FreeCoinsScene = 9,
    Airport = 10,
    Jungle = 11,
    Water = 12,
    Sky = 13,
    Controls = 14,  // the key bindings page
};

const char* menuStateName(MenuStates state);

}  // namespace game
