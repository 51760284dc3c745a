#pragma once
// The game's part of a run's wiring: what the app adds to a run for the game.
#include "engine/core/DumpJson.h"

namespace engine {
class World;
}

namespace game {

// Registers every component type, record and enumeration of the game (after engine::registerTypes). Once
// per process; later calls do nothing. The app wiring calls it.
void registerTypes();

// Puts the game's process-wide statics back to the values a fresh process has (the hub empty, no level
// controller, retries and menus as at start); the tests call it before each test.
void resetStatics();

// Fills in the game's entries of a state dump (the player's ride state).
void fillDump(engine::DumpJson& dump, engine::World& world);

}  // namespace game
