/*
 * Supplies the Bullet constraint that locks two bodies rigidly together; the base class computes
 * the frames, adds the constraint to the world and owns it.
 */
#include "engine/physics/FixedJoint.h"

#include "engine/core/Reflection.h"
#include "engine/physics/BulletIncludes.h"

namespace engine {

std::unique_ptr<btTypedConstraint> FixedJoint::createConstraint(btRigidBody& a, btRigidBody& b,
                                                                const btTransform& frameA,
                                                                const btTransform& frameB) const {
    return std::make_unique<btFixedConstraint>(a, b, frameA, frameB);
}

VELK_REFLECT(FixedJoint, engine::Joint) {}

}  // namespace engine
