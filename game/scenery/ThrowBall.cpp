/*
 * Makes the ball kinematic at start and releases it with a push on the T key; Throwball is also
 * exposed to reflection as an operation.
 */
#include "game/scenery/ThrowBall.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace game {

void ThrowBall::onStart() {
    if (Ball) Ball->setIsKinematic(true);
}

void ThrowBall::onUpdate() {
    const engine::Input* in = world().service<engine::Input>();
    if (in && in->getKeyDown(engine::Key::T)) Throwball();
}

void ThrowBall::Throwball() {
    if (engine::RigidBody* b = Ball.get()) {
        // A kinematic body does not respond to forces, so the flag is cleared before the push.
        b->setIsKinematic(false);
        b->addForce(transform().forward() * -static_cast<float>(Force));
    }
    // This removes the thrower's own object after a delay of 5, even when no ball is set.
    world().destroy(object(), 5);
}

VELK_REFLECT(ThrowBall, engine::Behaviour) {
    t.field("Ball", &ThrowBall::Ball)
        .field("Force", &ThrowBall::Force)
        .op("Throwball", &ThrowBall::Throwball);
}

}  // namespace game
