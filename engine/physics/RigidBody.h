#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/physics/PhysicsTypes.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace engine {

class Collider;
class PhysicsWorld;

// A simulated body. Its colliders are those on its object and on descendants that have no body of their
// own. Units: kilograms, world units, seconds; angular velocity in radians per second about world axes.
// Between physics steps the object's Transform is the truth: moving it (or calling setPosition and
// setRotation) teleports the body and keeps its velocity. A body never sleeps. Out of the world (its
// object inactive, or no physics world) it ignores forces and velocity changes, and it comes back at rest.
class RigidBody : public Component {
  public:
    RigidBody();
    ~RigidBody() override;

    float mass() const { return mass_; }
    void setMass(float m);
    // Velocity damping per second: each step divides the velocity by (1 + drag * step).
    float drag() const { return drag_; }
    void setDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    // Moved only by its Transform or movePosition/moveRotation; pushes dynamic bodies, is pushed by nothing.
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool on);
    // Off: touches nothing, is hit by no ray and enters no trigger, but still moves.
    bool detectCollisions() const { return detectCollisions_; }
    void setDetectCollisions(bool on);
    // In the object's local coordinates (as Transform::transformPoint reads them).
    Vec3 centerOfMass() const { return centerOfMass_; }
    void setCenterOfMass(Vec3 local);
    Vec3 worldCenterOfMass() const;
    // Exact while the unlocked rotation axes line up with world axes (a body turning in the x-y plane);
    // otherwise the angular velocity is projected onto the free axes every step.
    RigidbodyConstraints constraints() const { return constraints_; }
    void setConstraints(RigidbodyConstraints c);
    // The same as scene files write it: a list of lock names.
    std::vector<RigidbodyConstraint> constraintList() const { return constraintNames(constraints_); }
    void setConstraintList(std::vector<RigidbodyConstraint> names) {
        setConstraints(combineConstraints(names));
    }

    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& w);
    Vec3 pointVelocity(const Vec3& worldPoint) const;
    // Diagonal inertia about the centre of mass along the object's axes, from the colliders' volumes.
    Vec3 inertiaTensor() const { return inertia_; }

    Vec3 position() const;
    Quat rotation() const;
    // Teleports, keeping the velocity.
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    // A kinematic body sweeps there during the next step (and pushes what is in the way); a dynamic one
    // teleports.
    void movePosition(const Vec3& p);
    void moveRotation(const Quat& q);

    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    // A push away from `centre`, falling off linearly to nothing at `radius` (0: no fall-off). The direction
    // is taken from a point `upwardsModifier` units below the centre, so the body is thrown upwards.
    void addExplosionForce(float force, const Vec3& centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void setInterpolation(RigidbodyInterpolation i) { interpolation_ = i; }
    // Where this frame draws the body: with interpolation on, between the poses the last two steps left by
    // the time since the last step; otherwise, or once game code has moved it since, where it is now.
    Vec3 drawnPosition() const;
    Quat drawnRotation() const;
    // Where a point fixed to the body (given where it is now) is drawn this frame.
    Vec3 drawnPoint(const Vec3& worldPoint) const;
    // The nearest body on `t`'s object or above it, if it draws away from where it is: that body.
    static const RigidBody* drawingBodyOf(const Transform& t);
    // Where a point of `t`'s object is drawn: moved with the nearest body above it that interpolates.
    static Vec3 drawnPosition(const Transform& t);

    bool isInWorld() const { return inWorld_; }
    // For tests and benchmarks that compare against Bullet directly.
    btRigidBody& bullet() const { return *body_; }

    void onEnable() override;
    void onDisable() override;

  private:
    friend class PhysicsWorld;
    friend class Collider;
    friend class ContactTracker;
    friend class WheelSolver;
    friend class Joint;

    void requeue();
    void apply(PhysicsWorld& pw);  // after a change: rebuild what changed, enter or leave the world
    void addToWorld(PhysicsWorld& pw);
    void removeFromWorld(PhysicsWorld& pw);
    void leaveWorldState(PhysicsWorld& pw);
    void rebuildShape();
    void applyMassProperties();
    void applyDamping();
    void applyFactors();
    void projectLockedVelocity();
    int filterGroup() const;
    int filterMask() const;
    // Object transform to Bullet (a teleport), and back after a step.
    void pushTransform();
    void pullTransform();
    void markSynced();
    void recordStepPoses();  // after a step: the pose it started from and the one it left
    bool drawsBetweenSteps() const;
    void queueSubtreeColliders();
    bool hasPartialRotationLock() const;
    bool takesMotion() const;

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool detectCollisions_ = true;
    Vec3 centerOfMass_;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    // The poses drawing interpolates between, and the transform version the later one was left at.
    Vec3 fromPosition_, toPosition_;
    Quat fromRotation_, toRotation_;
    unsigned toVersion_ = ~0u;
    bool hasStepPoses_ = false;

    PhysicsWorld* physics_ = nullptr;
    bool wanted_ = false;
    bool inWorld_ = false;
    bool queued_ = false;
    bool shapeDirty_ = true;
    bool filterDirty_ = false;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btCollisionShape> placeholder_;  // stands in while there is no collider
    std::unique_ptr<btRigidBody> body_;
    std::vector<Collider*> colliders_;  // the compound's children, in child order
    std::vector<Collider*> triggers_;   // trigger colliders that follow this body
    Vec3 comOffset_;  // centre of mass from the object's origin, along its axes, in world units
    Vec3 inertia_{0.1f, 0.1f, 0.1f};
    unsigned syncedVersion_ = ~0u;
    Vec3 currentCenterOfMass() const;
    Vec3 lastVelocity_;  // before the current step, for contact reports
    int depth_ = 0;
};

}  // namespace engine
