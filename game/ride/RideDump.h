#pragma once
// The state dump's ride details for the object tagged "Player": its PlayerStates name, whether its bike
// controller is on, the name of its checkpoint and its body's velocity.
#include "engine/core/DumpJson.h"

namespace engine {
class World;
}

namespace game {

// Fills in the "player" entry of a dump (nothing when the entry is null).
void fillRideDump(engine::DumpJson& dump, engine::World& world);

}  // namespace game
