#pragma once
// A coin on the riding line: the player rides through it, the HUD's coin counter pops, and the coin is gone
// for the rest of the run (a respawn does not bring it back; a restarted level does).
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/DumpJson.h"

namespace engine {
class World;
}

namespace game {

class CoinPickup : public engine::Behaviour {
  public:
    std::string ScriptName = "atomPunch";  // the tween call the coin counter answers
    std::string Sound = "Coin";            // a single-shot sound of the level's sound controller
    bool collected = false;

    void onTriggerEnter(engine::Collider& other) override;

    // The dump's "coins": how many of the level's coins the player has picked up, of how many.
    static void fillDump(engine::DumpJson& dump, engine::World& world);
};

}  // namespace game
