/*
 * Gives the text form of a ride state, once as the enum's registered name list and once as a
 * switch for direct callers; both must spell the names alike.
 */
#include "game/ride/PlayerStates.h"

#include "engine/core/Reflection.h"

namespace game {

VELK_ENUM(PlayerStates, "Idle", "Alive", "GameOver", "GameComplete", "none")

const char* playerStateName(PlayerStates s) {
    switch (s) {
        case PlayerStates::Idle:
            return "Idle";
        case PlayerStates::Alive:
            return "Alive";
        case PlayerStates::GameOver:
            return "GameOver";
        case PlayerStates::GameComplete:
            return "GameComplete";
        case PlayerStates::none:
            return "none";
    }
    // Reached only by a number outside the enum, which then reads as none.
    return "none";
}

}  // namespace game
