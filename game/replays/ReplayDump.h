#pragma once
// The state dump's "replay" entry: where playback stands, or {"watching": false}.
#include "engine/core/DumpJson.h"

namespace engine {
class World;
}

namespace game {

void fillReplayDump(engine::DumpJson& dump, engine::World& world);

}  // namespace game
