/*
 * Finds the tagged player and writes its current ride values into the dump's existing player
 * entry, only reading from the game objects.
 */
#include "game/ride/RideDump.h"

#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "game/ride/bikeController.h"

namespace game {

void fillRideDump(engine::DumpJson& dump, engine::World& world) {
    auto it = dump.find("player");
    // A null entry is not an object, so it stays null and gains no keys.
    if (it == dump.end() || !it->is_object()) return;
    engine::Object* player = world.findWithTag("Player");
    if (!player) return;
    auto& p = *it;
    p["name"] = player->name();
    if (auto* body = player->getComponent<engine::RigidBody>()) {
        const engine::Vec3 v = body->velocity();
        p["velocity"] = engine::DumpJson::array({v.x, v.y, v.z});
    }
    auto* bike = player->getComponent<bikeController>();
    // Without a bike the three ride keys are still written, as null; velocity is simply left out
    // when there is no body.
    if (!bike) {
        p["state"] = nullptr;
        p["controllerEnabled"] = nullptr;
        p["checkpoint"] = nullptr;
        return;
    }
    p["state"] = playerStateName(bike->playerState);
    p["controllerEnabled"] = bike->enabled();
    if (engine::Transform* cp = bike->CurrentCheckPoint.get())
        p["checkpoint"] = cp->object()->name();
    else
        p["checkpoint"] = nullptr;
}

}  // namespace game
