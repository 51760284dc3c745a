/*
 * Gives reflection the names of the Space values, in enum order.
 */
#include "game/scenery/Space.h"

#include "engine/core/Reflection.h"

namespace game {

VELK_ENUM(Space, "Self", "World")

}  // namespace game
