#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/math/Vec.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/WheelSolver.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;
class btRigidBody;

namespace engine {

class Collider;
class Joint;
class RigidBody;
class WheelCollider;
class World;

// The physics of one world, on Bullet. It registers itself as the world's PhysicsWorld service; add it to
// the Engine as a frame system and each fixed step runs: pending additions and removals, teleports of moved
// transforms, wheel forces, one Bullet step, transforms written back, then contact and trigger callbacks.
// Adding or removing bodies, colliders and joints while the step or its callbacks run is queued and
// applied right after. Destroy it before its World.
class PhysicsWorld : public FrameSystem {
  public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void stepPhysics(World& world, float dt) override;
    // One fixed step of dt seconds (what stepPhysics runs).
    void step(float dt);

    Vec3 gravity() const { return gravity_; }
    void setGravity(const Vec3& g);

    // The nearest collider along the ray within maxDistance, among the layers in `mask` (PhysicsLayer).
    bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                 unsigned mask = PhysicsLayer::Solid);

    // True inside the step and its callbacks, while changes are queued.
    bool isLocked() const { return locked_; }
    // Applies queued additions and removals now (outside the step).
    void flush();

    World& world() const { return *world_; }
    btDiscreteDynamicsWorld& bullet() const { return *dynamics_; }

    // A contact point counts as touching within this distance.
    static constexpr float kContactDistance = 0.001f;
    // Bullet user indices: what a collision object's user pointer points at.
    static constexpr int kColliderTag = 1;
    static constexpr int kBodyTag = 2;

  private:
    friend class RigidBody;
    friend class Collider;
    friend class Joint;
    friend class WheelCollider;
    friend class ContactTracker;
    friend class WheelSolver;

    void enlist(RigidBody* b);
    void enlist(Collider* c);
    void enlist(Joint* j);
    void enlist(WheelCollider* w);
    void forget(RigidBody* b);
    void forget(Collider* c);
    void forget(Joint* j);
    void forget(WheelCollider* w);
    void queue(RigidBody* b);
    void queue(Collider* c);
    void queue(Joint* j);
    void detachJointsOf(RigidBody* b);

    void detectTransformChanges();
    void sortBodies();
    void prepareBodies();
    void driveWheels(float dt);
    void writeBack();

    // Closest solid hit below a wheel, skipping the wheel's own body.
    bool castWheelRay(const Vec3& from, const Vec3& to, const btRigidBody* skip, RaycastHit& hit) const;
    Collider* colliderOf(const void* collisionObject, int childIndex) const;

    World* world_;
    Vec3 gravity_{0, -9.81f, 0};
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    ContactTracker contacts_;
    WheelSolver wheelSolver_;

    std::vector<RigidBody*> bodies_;  // every body that has joined, parents before children
    std::vector<Collider*> colliders_;
    std::vector<Collider*> statics_;  // colliders placed on their own (static or following a body)
    std::vector<Joint*> joints_;
    std::vector<WheelCollider*> wheels_;
    std::vector<RigidBody*> dirtyBodies_;
    std::vector<Collider*> dirtyColliders_;
    std::vector<Joint*> dirtyJoints_;
    std::vector<std::pair<RigidBody*, WheelCollider*>> wheelBodies_;  // this step's driven wheels
    std::vector<WheelCollider*> bodyWheels_;
    bool locked_ = false;
    bool orderDirty_ = true;
};

}  // namespace engine
