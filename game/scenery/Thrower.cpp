#include "game/scenery/Thrower.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Collider.h"

namespace game {

void Thrower::onTriggerEnter(engine::Collider& other) {
    if (other.object()->tag().find("Player") == std::string::npos) return;
    if (engine::RigidBody* b = BallRigidBody.get()) b->addForce({0, 0, -1500}, engine::ForceMode::Impulse);
}

VELK_REFLECT(Thrower, engine::Behaviour) {
    t.field("BallRigidBody", &Thrower::BallRigidBody);
}

}  // namespace game
