/*
 * Holds the turn and move helpers that other scenery motions share, and a behaviour that applies
 * the turn each frame.
 */
#include "game/scenery/ObjectRotate.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/time/Time.h"

namespace game {

void rotateIn(engine::Transform& t, const engine::Vec3& e, Space space) {
    // Quaternion products depend on order: the turn on the right acts about the object's own axes,
    // on the left about the world's.
    if (space == Space::Self)
        t.setRotation(t.rotation() * engine::Quat::euler(e));
    else
        t.setRotation(engine::Quat::euler(e) * t.rotation());
}

void translateIn(engine::Transform& t, const engine::Vec3& d, Space space) {
    // A Self-space offset is rotated into world space before it is added to the world position.
    t.setPosition(t.position() + (space == Space::Self ? t.rotation() * d : d));
}

void ObjectRotate::onUpdate() {
    rotateIn(transform(), speedVector * time().deltaTime, space);
}

VELK_REFLECT(ObjectRotate, engine::Behaviour) {
    t.field("speedVector", &ObjectRotate::speedVector).field("space", &ObjectRotate::space);
}

}  // namespace game
