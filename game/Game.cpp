#include "game/Game.h"

#include "game/menus/Menus.h"
#include "game/ride/RideDump.h"

namespace game {

void fillDump(engine::DumpJson& dump, engine::World& world) {
    fillRideDump(dump, world);
    fillMenuDump(dump, world);
}

}  // namespace game
