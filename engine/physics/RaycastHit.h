#pragma once
#include "engine/math/Vec.h"

namespace engine {

class Collider;
class Object;
class RigidBody;

// The nearest hit of a ray. The pointers are valid until the next change to the physics world.
struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    RigidBody* rigidbody = nullptr;  // the body the collider belongs to, or null for a static collider
    Object* object() const;          // the hit collider's own object
};

}  // namespace engine
