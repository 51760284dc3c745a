#include "game/Game.h"

#include "engine/core/Engine.h"
#include "game/menus/Menus.h"
#include "game/ride/RideDump.h"

namespace game {

void installGame(engine::Engine& engine) {
    (void)engine;
    registerRideDump();
    registerMenuDump();
}

}  // namespace game
