#pragma once
#include "engine/math/Vec.h"

namespace engine {

class Collider;

// Where a grounded wheel touches, and what the tyre does there (last physics step).
struct WheelHit {
    Vec3 point;
    Vec3 normal;
    Vec3 forwardDir;  // rolling direction along the ground
    Vec3 sidewaysDir;
    float force = 0;               // suspension force, newtons
    float forwardSlip = 0;         // (surface speed - ground speed) / max(|ground speed|, 1 unit per second)
    float sidewaysSlip = 0;        // sideways ground speed / max(|forward ground speed|, 1 unit per second)
    Collider* collider = nullptr;  // valid until the next change to the physics world
};

}  // namespace engine
