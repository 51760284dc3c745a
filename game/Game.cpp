#include "game/Game.h"

#include "engine/core/Engine.h"
#include "game/ride/RideDump.h"

namespace game {

void installGame(engine::Engine& engine) {
    (void)engine;
    registerRideDump();
}

}  // namespace game
