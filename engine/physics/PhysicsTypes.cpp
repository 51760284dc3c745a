/*
 * Translates body locks between the names a scene lists and the bits the engine combines, and
 * registers the enum names for reflection. Reading merges names into bits; writing turns bits back
 * into the shortest list of names.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/Reflection.h"

namespace engine {

// The strings stand in the same order as the enumerators in the header.
VELK_ENUM(ForceMode, "Force", "Acceleration", "Impulse", "VelocityChange")
VELK_ENUM(RigidbodyInterpolation, "None", "Interpolate")
VELK_ENUM(RigidbodyConstraint, "None", "FreezePositionX", "FreezePositionY", "FreezePositionZ",
          "FreezeRotationX", "FreezeRotationY", "FreezeRotationZ", "FreezePosition", "FreezeRotation",
          "FreezeAll")

RigidbodyConstraints constraintBits(RigidbodyConstraint name) {
    using C = RigidbodyConstraints;
    switch (name) {
        case RigidbodyConstraint::None:
            return C::None;
        case RigidbodyConstraint::FreezePositionX:
            return C::FreezePositionX;
        case RigidbodyConstraint::FreezePositionY:
            return C::FreezePositionY;
        case RigidbodyConstraint::FreezePositionZ:
            return C::FreezePositionZ;
        case RigidbodyConstraint::FreezeRotationX:
            return C::FreezeRotationX;
        case RigidbodyConstraint::FreezeRotationY:
            return C::FreezeRotationY;
        case RigidbodyConstraint::FreezeRotationZ:
            return C::FreezeRotationZ;
        case RigidbodyConstraint::FreezePosition:
            return C::FreezePosition;
        case RigidbodyConstraint::FreezeRotation:
            return C::FreezeRotation;
        case RigidbodyConstraint::FreezeAll:
            return C::FreezeAll;
    }
    // Reached only by a value outside the enum, which then locks nothing.
    return C::None;
}

// Repeated or overlapping names do no harm, since bits are merged with OR; an empty list gives
// None.
RigidbodyConstraints combineConstraints(const std::vector<RigidbodyConstraint>& names) {
    RigidbodyConstraints bits = RigidbodyConstraints::None;
    for (auto n : names) bits = bits | constraintBits(n);
    return bits;
}

std::vector<RigidbodyConstraint> constraintNames(RigidbodyConstraints bits) {
    using C = RigidbodyConstraints;
    using N = RigidbodyConstraint;
    // Tested first, as the groups below would otherwise give two names, FreezePosition and
    // FreezeRotation.
    if (bits == C::FreezeAll) return {N::FreezeAll};
    std::vector<N> out;
    auto group = [&](C all, N allName, std::initializer_list<std::pair<C, N>> singles) {
        // A full group yields its one name, a partial one its single axes: bits 15 (7 + 8) give
        // FreezePosition and FreezeRotationX.
        if ((bits & all) == all) {
            out.push_back(allName);
            return;
        }
        for (auto& [bit, name] : singles)
            if (hasAny(bits, bit)) out.push_back(name);
    };
    group(C::FreezePosition, N::FreezePosition,
          {{C::FreezePositionX, N::FreezePositionX},
           {C::FreezePositionY, N::FreezePositionY},
           {C::FreezePositionZ, N::FreezePositionZ}});
    group(C::FreezeRotation, N::FreezeRotation,
          {{C::FreezeRotationX, N::FreezeRotationX},
           {C::FreezeRotationY, N::FreezeRotationY},
           {C::FreezeRotationZ, N::FreezeRotationZ}});
    // No locks give an empty list, not a list holding None.
    return out;
}

}  // namespace engine
