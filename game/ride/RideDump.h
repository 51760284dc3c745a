#pragma once
// The state dump's ride details for the object tagged "Player": its PlayerStates name, whether its bike
// controller is on, the name of its checkpoint and its body's velocity.
#include "engine/platform/StateDump.h"

namespace engine {
class World;
}

namespace game {

// Fills in the "player" entry of a dump (nothing when the entry is null).
void fillRideDump(engine::StateDump::Json& dump, engine::World& world);

// Adds fillRideDump to every dump; once per process, however often it is called.
void registerRideDump();

}  // namespace game
