#pragma once
// What a behaviour hears when its object's colliders touch another collider.
#include <string>
#include <vector>

#include "engine/math/Vec.h"

namespace engine {

class Collider;
class Object;
class RigidBody;

struct ContactPoint {
    Vec3 point;            // world position, midway between the two surfaces
    Vec3 normal;           // world direction from the other collider towards this one
    float separation = 0;  // negative while the surfaces overlap
};

// Delivered after a physics step. The pointers are valid during the callback only: keep a Handle if
// something must outlive it.
struct Collision {
    Collider* collider = nullptr;  // the other collider
    Object* object = nullptr;      // the other object; for a collider on a body, the object holding the body
    RigidBody* rigidbody = nullptr;    // the other body, null for a static collider
    Collider* thisCollider = nullptr;  // the receiving side's collider
    Vec3 relativeVelocity;  // the other's velocity minus this one's, before the step resolved the contact
    Vec3 impulse;           // total impulse the step applied to this side, in newton-seconds
    std::vector<ContactPoint> contacts;

    // The other object's name and tag.
    const std::string& name() const;
    const std::string& tag() const;
};

}  // namespace engine
