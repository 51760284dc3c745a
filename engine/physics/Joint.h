#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

class btRigidBody;
class btTransform;
class btTypedConstraint;

namespace engine {

class PhysicsWorld;
class RigidBody;

// Ties the body on this object to connectedBody (or to its place in the world when there is none). The
// pose of the two bodies when the joint is first built is its rest pose; it is kept when the joint leaves
// the world with its bodies and comes back. A joint to the world is carried along by whatever moved its
// body while it was out, so it comes back anchored where the body is. Settings are read when the joint is
// built.
class Joint : public Component {
  public:
    Joint();
    ~Joint() override;

    Handle<RigidBody> connectedBody;
    Vec3 anchor;                   // in the object's local coordinates
    Vec3 axis{1, 0, 0};            // the joint's main axis, local
    bool enableCollision = false;  // whether the two bodies still collide with each other

    bool isBuilt() const { return constraint_ != nullptr; }
    btTypedConstraint* bullet() const { return constraint_.get(); }

    void onEnable() override;
    void onDisable() override;

  protected:
    // The second axis of the joint frame (made perpendicular to `axis`).
    virtual Vec3 secondaryAxis() const { return {0, 1, 0}; }
    // A constraint between frames given in each body's centre-of-mass frame; the x axis of frameA is `axis`.
    virtual std::unique_ptr<btTypedConstraint> createConstraint(btRigidBody& a, btRigidBody& b,
                                                                const btTransform& frameA,
                                                                const btTransform& frameB) const = 0;

  private:
    friend class PhysicsWorld;
    void requeue();
    void apply(PhysicsWorld& pw);
    void release(PhysicsWorld& pw);
    RigidBody* ownBody() const;

    PhysicsWorld* physics_ = nullptr;
    bool wanted_ = false;
    bool queued_ = false;
    bool framesKnown_ = false;
    Handle<RigidBody> framedFor_;  // the connected body the frames were worked out for
    bool framedToWorld_ = false;
    Vec3 frameAPos_, frameBPos_;  // in each object's axes, world units (B: world frame without a body)
    Quat frameARot_, frameBRot_;
    bool leftWorld_ = false;  // a world anchor waits to follow its body's move while it was out
    Vec3 builtComOffset_;     // the body's centre of mass offset the constraint was framed on
    Vec3 leftPos_;            // the body's object pose when the joint to the world was released
    Quat leftRot_;
    std::unique_ptr<btTypedConstraint> constraint_;
    RigidBody* builtA_ = nullptr;
    RigidBody* builtB_ = nullptr;
};

}  // namespace engine
