/*
 * Freezes the bodies under its object at creation and releases them through a delayed call; both
 * passes search the children afresh, so no list is kept.
 */
#include "game/ride/RagDollEnabler.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/physics/RigidBody.h"

namespace game {

namespace {
constexpr float kFrozenSeconds = 3;
}

void RagDollEnabler::onCreate() {
    for (engine::RigidBody* b : object()->getComponentsInChildren<engine::RigidBody>()) {
        b->setDetectCollisions(false);
        b->setConstraints(engine::RigidbodyConstraints::FreezeAll);
    }
    // The method is passed by name, so renaming activate means changing this string too.
    invoke("activate", kFrozenSeconds);
}

void RagDollEnabler::activate() {
    for (engine::RigidBody* b : object()->getComponentsInChildren<engine::RigidBody>())
        b->setConstraints(engine::RigidbodyConstraints::None);
}

VELK_REFLECT(RagDollEnabler, engine::Behaviour) {
    t.op("activate", &RagDollEnabler::activate);
}

}  // namespace game
