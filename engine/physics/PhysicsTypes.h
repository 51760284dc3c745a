#pragma once
// Small value types shared by the physics components.
#include <vector>

namespace engine {

// How addForce and its relatives treat the vector they are given.
enum class ForceMode {
    Force,          // newtons, spread over the physics step
    Acceleration,   // units per second squared, whatever the mass
    Impulse,        // newton-seconds, at once
    VelocityChange  // units per second, at once, whatever the mass
};

// Whether a body is drawn where the last step left it, or between the last two steps' poses by the time
// since the last step (smooth motion when frames and physics steps do not line up). Drawing only: the body's
// simulated state is the same either way.
enum class RigidbodyInterpolation { None, Interpolate };

// Per-axis locks of a body, combined as bits. Movement locks are along the world axes; rotation locks
// are about the body's own axes (a bike facing +x that may only pitch locks rotation about its y and z).
enum class RigidbodyConstraints : unsigned {
    None = 0,
    FreezePositionX = 1u << 0,
    FreezePositionY = 1u << 1,
    FreezePositionZ = 1u << 2,
    FreezeRotationX = 1u << 3,
    FreezeRotationY = 1u << 4,
    FreezeRotationZ = 1u << 5,
    FreezePosition = 7u,
    FreezeRotation = 7u << 3,
    FreezeAll = 63u
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr bool hasAny(RigidbodyConstraints set, RigidbodyConstraints bits) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(bits)) != 0;
}

// The names a scene file lists under a body's "constraints"; each stands for one or more lock bits.
enum class RigidbodyConstraint {
    None,
    FreezePositionX,
    FreezePositionY,
    FreezePositionZ,
    FreezeRotationX,
    FreezeRotationY,
    FreezeRotationZ,
    FreezePosition,
    FreezeRotation,
    FreezeAll
};

RigidbodyConstraints constraintBits(RigidbodyConstraint name);
RigidbodyConstraints combineConstraints(const std::vector<RigidbodyConstraint>& names);
// The shortest list of names that gives back `bits` (FreezeAll rather than six single locks).
std::vector<RigidbodyConstraint> constraintNames(RigidbodyConstraints bits);

// Collision groups, also usable as ray masks. The values are Bullet's own filter groups.
namespace PhysicsLayer {
inline constexpr unsigned Dynamic = 1;
inline constexpr unsigned Static = 2;
inline constexpr unsigned Kinematic = 4;
inline constexpr unsigned Trigger = 16;
// What a ray hits unless told otherwise: every solid collider, no trigger.
inline constexpr unsigned Solid = Dynamic | Static | Kinematic;
inline constexpr unsigned All = ~0u;
}  // namespace PhysicsLayer

}  // namespace engine
