#pragma once
// The game's part of a run's wiring: what the app adds to a run for the game.
#include "engine/core/DumpJson.h"

namespace engine {
class World;
}

namespace game {

// Fills in the game's entries of a state dump (the player's ride state).
void fillDump(engine::DumpJson& dump, engine::World& world);

}  // namespace game
