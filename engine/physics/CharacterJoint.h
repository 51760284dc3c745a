#pragma once
#include "engine/physics/Joint.h"

namespace engine {

// A ball joint with limits, for ragdoll limbs: twist about `axis` between the low and high limits, and
// swing of up to swing1Limit about swingAxis and swing2Limit about the third axis. Angles in degrees.
class CharacterJoint : public Joint {
  public:
    Vec3 swingAxis{0, 1, 0};
    float lowTwistLimit = -20;
    float highTwistLimit = 70;
    float swing1Limit = 40;
    float swing2Limit = 40;

  protected:
    Vec3 secondaryAxis() const override { return swingAxis; }
    std::unique_ptr<btTypedConstraint> createConstraint(btRigidBody& a, btRigidBody& b,
                                                        const btTransform& frameA,
                                                        const btTransform& frameB) const override;
};

}  // namespace engine
