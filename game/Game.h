#pragma once
// The game's part of a run's set-up: what the game adds to the engine before the first scene loads.
namespace engine {
class Engine;
}

namespace game {

// Registers the game's state-dump entries and services. Safe to call once per engine.
void installGame(engine::Engine& engine);

}  // namespace game
