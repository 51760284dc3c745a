#include "engine/physics/CharacterJoint.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/math/Scalar.h"
#include "engine/physics/BulletIncludes.h"

namespace engine {

namespace {
float span(float degrees) {
    return mathf::clamp(degrees, 0.0f, 175.0f) * mathf::Deg2Rad;
}
}  // namespace

std::unique_ptr<btTypedConstraint> CharacterJoint::createConstraint(btRigidBody& a, btRigidBody& b,
                                                                    const btTransform& frameA,
                                                                    const btTransform& frameB) const {
    // Bullet's twist limit is symmetric about A's frame relative to B's: turning A's frame back by the
    // middle of the range centres it, so A twists from low to high about its axis.
    float low = std::min(lowTwistLimit, highTwistLimit), high = std::max(lowTwistLimit, highTwistLimit);
    btTransform fa = frameA;
    fa.setBasis(frameA.getBasis() *
                btMatrix3x3(btQuaternion(btVector3(1, 0, 0), -0.5f * (low + high) * mathf::Deg2Rad)));
    auto joint = std::make_unique<btConeTwistConstraint>(a, b, fa, frameB);
    // Bullet swings by span 1 about the frame's z axis and by span 2 about its y axis.
    joint->setLimit(span(swing2Limit), span(swing1Limit), span(0.5f * (high - low)));
    return joint;
}

VELK_REFLECT(CharacterJoint, engine::Joint) {
    t.field("swingAxis", &CharacterJoint::swingAxis)
        .field("lowTwistLimit", &CharacterJoint::lowTwistLimit)
        .field("highTwistLimit", &CharacterJoint::highTwistLimit)
        .field("swing1Limit", &CharacterJoint::swing1Limit)
        .field("swing2Limit", &CharacterJoint::swing2Limit);
}

}  // namespace engine
