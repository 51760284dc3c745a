#include "game/scenery/Thrower.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "game/core/VelkHelper.h"

namespace game {

void Thrower::onTriggerEnter(engine::Collider& other) {
    if (!VelkHelper::isPlayer(other)) return;
    // A collider switched off inside the trigger never sends its exit: it no longer counts as inside.
    std::erase_if(inside_, [&other](const engine::Handle<engine::Collider>& c) {
        return c.get() == &other || !c || !c->isActiveAndEnabled();
    });
    // The bike's frame and nose enter a step or so apart: one entry of the player, one knock.
    const bool entering = inside_.empty();
    inside_.push_back(&other);
    if (!entering) return;
    if (engine::RigidBody* b = BallRigidBody.get()) b->addForce({0, 0, -1500}, engine::ForceMode::Impulse);
}

void Thrower::onTriggerExit(engine::Collider& other) {
    std::erase_if(inside_, [&other](const engine::Handle<engine::Collider>& c) { return c.get() == &other; });
}

// Switched off, the trigger hears no exits; switched on again, whoever is inside enters anew.
void Thrower::onDisable() {
    inside_.clear();
}

VELK_REFLECT(Thrower, engine::Behaviour) {
    t.field("BallRigidBody", &Thrower::BallRigidBody);
}

}  // namespace game
