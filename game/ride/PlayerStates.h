#pragma once
#include <cstdint>

namespace game {

// The ride's state, held by the bike.
enum class PlayerStates : std::int32_t {
    Idle = 0,          // the bike exists but the ride has not started
    Alive = 1,         // riding: the bike is driven each physics step
    GameOver = 2,      // the respawns are used up
    GameComplete = 3,  // declared; completion switches the bike controller off instead
    none = 4,          // fallen into a fall zone, waiting for the respawn
};

// The state's name as scenes and the state dump write it.
const char* playerStateName(PlayerStates s);

}  // namespace game
