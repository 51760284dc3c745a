/*
 * Each update at normal time scale writes the camera's local position, the rest position plus a
 * random offset while shake time remains and the bare rest position afterwards, so a local move
 * made by other code is overwritten.
 */
#include "game/controls/CameraShake.h"

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace game {

void CameraShake::onCreate() {
    if (!camTransform) camTransform = &transform();
}

void CameraShake::onEnable() {
    // Read again on each enable, so the camera must be at rest at that moment.
    if (engine::Transform* t = camTransform.get()) originalPos = t->localPosition();
}

void CameraShake::onUpdate() {
    // Paused or slowed: the shake neither moves nor runs down.
    if (time().timeScale != 1) return;
    engine::Transform* t = camTransform.get();
    if (!t) return;
    if (shake > 0) {
        // The offset starts from the rest position, not the current one, so successive jitters
        // don't add up to a drift.
        t->setLocalPosition(originalPos + engine::random().insideUnitSphere() * shakeAmount);
        shake -= time().deltaTime * decreaseFactor;
    } else {
        t->setLocalPosition(originalPos);
    }
}

VELK_REFLECT(CameraShake, engine::Behaviour) {
    t.field("camTransform", &CameraShake::camTransform)
        .field("shakeAmount", &CameraShake::shakeAmount)
        .field("decreaseFactor", &CameraShake::decreaseFactor);
}

}  // namespace game
