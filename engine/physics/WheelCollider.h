#pragma once
#include "engine/core/Component.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/physics/JointSpring.h"
#include "engine/physics/WheelFrictionCurve.h"
#include "engine/physics/WheelHit.h"

namespace engine {

class PhysicsWorld;
class RigidBody;

// A wheel on a ray, on a child of a body's object. Each physics step a ray along the wheel object's down
// axis finds the ground; the suspension spring and damper push the body at the contact; motor and brake
// torque change the wheel's spin; the tyre's forces along and across its rolling direction, limited by the
// friction curves, act on the body at the contact. At rest on level ground the suspension settles at
// targetPosition. The settings are plain fields read every step. Units: newtons, newton-metres, kilograms.
class WheelCollider : public Component {
  public:
    ~WheelCollider() override;

    // The top of the suspension (the wheel's centre when fully compressed), in the object's local
    // coordinates.
    Vec3 center;
    float radius = 0.5f;
    float suspensionDistance = 0.3f;  // travel from fully compressed down to fully extended
    JointSpring suspensionSpring;
    float mass = 20;                 // the wheel's own: its spin inertia is mass * radius^2 / 2
    float wheelDampingRate = 0.25f;  // spin friction, newton-metres per radian per second
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction{0.2f, 1, 0.5f, 0.75f, 1};
    float motorTorque = 0;  // positive drives forward
    float brakeTorque = 0;  // resists spin either way, up to holding the wheel still
    float steerAngle = 0;   // degrees about the wheel's up axis

    bool isGrounded() const { return grounded_; }
    bool getGroundHit(WheelHit& hit) const;
    // The wheel's centre along the suspension and its rotation, spin included.
    void getWorldPose(Vec3& position, Quat& rotation) const;
    // Spin in revolutions per minute, positive rolling forward.
    float rpm() const;
    float spinSpeed() const { return spin_; }  // radians per second
    // The share of the body's mass this wheel carries at rest.
    float sprungMass() const { return sprungMass_; }
    RigidBody* attachedRigidbody() const;

    void onEnable() override;
    void onDisable() override;

  private:
    friend class PhysicsWorld;
    friend class WheelSolver;

    Vec3 attachPoint() const;
    float inertia() const;
    // The spin after this step's motor torque and spin friction, before the tyre and the brake act.
    float drivenSpin(float dt) const;
    void turn(float dt);        // advances the wheel's angle by this step's spin
    void spinFreely(float dt);  // no ground: motor, brake and spin friction only

    PhysicsWorld* physics_ = nullptr;
    bool grounded_ = false;
    float extension_ = 0.3f;  // from the top of the suspension to the wheel's centre
    float spin_ = 0;
    float angle_ = 0;  // radians
    float sprungMass_ = 0;
    Vec3 lastImpulse_;  // suspension, forward and sideways, from the last step
    WheelHit hit_;
};

}  // namespace engine
