/*
 * Small helpers for gameplay code: recognising the player from a collider, picking a random point
 * in a box and running a callback after a delay.
 */
#include "game/core/VelkHelper.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"

namespace game {

// The attached body's object decides when there is one, so a collider on a child part counts by
// the tag of the body's object. The tag needs only to contain the word: "Player2" matches,
// "player" does not.
bool VelkHelper::isPlayer(const engine::Collider& collider) {
    const engine::RigidBody* body = collider.attachedRigidbody();
    const engine::Object* owner = body ? body->object() : collider.object();
    return owner->tag().find("Player") != std::string::npos;
}

engine::Vec3 VelkHelper::GetRandomPointInBoxCollider(const engine::BoxCollider& box) {
    return GetRandomPointInBoxCollider(box.transform(), box.center(), box.size());
}

engine::Vec3 VelkHelper::GetRandomPointInBoxCollider(const engine::Transform& box, const engine::Vec3& center,
                                                     const engine::Vec3& size) {
    const engine::Vec3 s = box.localScale();
    const engine::Vec3 p = box.position();
    // On one axis, position 10, scale 2, center 1 and size 3 give a middle of 12 and an extent of
    // 6, so the draw runs from 9 to 15. Rotation does not enter.
    const engine::Vec3 m = p + engine::Vec3(s.x * center.x, s.y * center.y, s.z * center.z);
    const engine::Vec3 e(s.x * size.x, s.y * size.y, s.z * size.z);
    // Drawn x, then y, then z: the order fixes the sequence a seed gives.
    const float x = engine::random().range(m.x - 0.5f * e.x, m.x + 0.5f * e.x);
    const float y = engine::random().range(m.y - 0.5f * e.y, m.y + 0.5f * e.y);
    const float z = engine::random().range(m.z - 0.5f * e.z, m.z + 0.5f * e.z);
    return {x, y, z};
}

// Both parameters are taken by value, so the coroutine keeps its own copies across the wait. An
// empty callback is skipped.
engine::Routine VelkHelper::waitThenCallback(float time, std::function<void()> callback) {
    co_await engine::WaitSeconds{time};
    if (callback) callback();
}

}  // namespace game
