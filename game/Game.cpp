#include "game/Game.h"

#include "engine/core/Engine.h"

namespace game {

void installGame(engine::Engine& engine) { (void)engine; }

}  // namespace game
