#pragma once
#include <vector>

#include "engine/math/Vec.h"

namespace engine {

class PhysicsWorld;
class RigidBody;
class WheelCollider;

// The forces of the wheels of one body for one step. The tyres are solved together as velocity
// constraints on the body's predicted motion (gravity and the step's other forces included), so a braked
// wheel holds the body on a slope and grip does not oscillate at the fixed step.
class WheelSolver {
  public:
    void solve(PhysicsWorld& pw, RigidBody& body, const std::vector<WheelCollider*>& wheels, float dt);

  private:
    struct Contact {
        WheelCollider* wheel;
        Vec3 rel;  // contact point from the centre of mass
        Vec3 normal, forward, side;
        float spring, damper;
        float springPush;  // spring force at the current compression, preload included
        bool bottomed;
        float spin0;                   // wheel spin after motor and spin friction, before tyre and brake
        float forwardGrip, sideGrip;   // most tyre force per unit of load at the current slip
        float kn = 0, kf = 0, ks = 0;  // the body's speed change along normal, forward, side per unit impulse
        Vec3 groundAt;
        float jn = 0, jf = 0, js = 0;
        float spinAfter = 0;
        RigidBody* ground;
    };
    void computeSprungMasses(RigidBody& body, const std::vector<WheelCollider*>& wheels);

    std::vector<Contact> contacts_;
    std::vector<Vec3> local_;
};

}  // namespace engine
