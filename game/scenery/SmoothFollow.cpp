/*
 * Places the camera after the frame's updates: it eases yaw and height towards the target's, sets
 * the position from them, then aims. No state is kept here, since the transform itself holds the
 * last yaw and height.
 */
#include "game/scenery/SmoothFollow.h"

#include "engine/core/Reflection.h"
#include "engine/math/Quat.h"
#include "engine/math/Scalar.h"
#include "engine/time/Time.h"

namespace game {

void SmoothFollow::onLateUpdate() {
    engine::Transform* t = target.get();
    if (!t) return;
    const float dt = time().deltaTime;
    const float wantedYaw = t->eulerAngles().y;
    const float wantedHeight = t->position().y + height;
    engine::Transform& self = transform();
    // Damping times dt is the share of the gap closed this frame: 3 at 0.02 s closes 6%, and 0
    // leaves the yaw alone.
    const float yaw = engine::mathf::lerpAngle(self.eulerAngles().y, wantedYaw, rotationDamping * dt);
    const float h = engine::mathf::lerp(self.position().y, wantedHeight, heightDamping * dt);
    engine::Vec3 p = t->position() - engine::Quat::euler({0, yaw, 0}) * engine::Vec3::forward() * distance;
    // The yaw-only offset is level, so the eased height replaces the target's own height here.
    p.y = h;
    self.setPosition(p);
    // Aiming comes after the move, because the direction depends on the new position.
    self.lookAt(t->position());
}

VELK_REFLECT(SmoothFollow, engine::Behaviour) {
    t.field("target", &SmoothFollow::target)
        .field("distance", &SmoothFollow::distance)
        .field("height", &SmoothFollow::height)
        .field("rotationDamping", &SmoothFollow::rotationDamping)
        .field("heightDamping", &SmoothFollow::heightDamping);
}

}  // namespace game
