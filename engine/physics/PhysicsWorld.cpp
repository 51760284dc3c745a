/*
 * Owns the Bullet world and keeps the engine's bodies, colliders, joints and wheels in step with
 * it. Components enlist once and then queue themselves when something changes; flush applies the
 * queues. A step picks up moved transforms, flushes, drives the wheels, lets Bullet simulate,
 * writes poses back and delivers contacts, and changes made by callbacks wait for the flush at its
 * end. Ray queries share one callback that tests boxes itself and leaves other shapes to Bullet.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

namespace {

// The nearest hit, remembering which child of a compound it was, and able to skip one object. Boxes are
// hit exactly by our own test on every box the broadphase returns: Bullet's convex cast sees a box with
// rounded edges and, on wide boxes, sometimes misses it altogether.
struct NearestRay : btCollisionWorld::ClosestRayResultCallback {
    NearestRay(const btVector3& from, const btVector3& to, unsigned mask, const btCollisionObject* skip)
        : ClosestRayResultCallback(from, to), skip(skip) {
        // Belonging to all groups gets the ray past the objects' own masks, so the ray's mask does
        // the choosing.
        m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
        m_collisionFilterMask = static_cast<int>(mask);
        // The default ray test against boxes misses and misplaces hits; the convex cast is exact.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    // Bullet asks this for each object whose bounds the ray crosses, before its own test. The boxes of the
    // object are tested here; Bullet goes on only for the other shapes (and for a ray starting in a box).
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (skip && proxy->m_clientObject == skip) return false;
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const btCollisionShape* shape = o->getCollisionShape();
        const int n =
            shape->isCompound() ? static_cast<const btCompoundShape*>(shape)->getNumChildShapes() : 1;
        // Becomes true when at least one shape still needs Bullet's test; an object made only of
        // boxes hit or missed from outside is finished here.
        bool others = false;
        for (int i = 0; i < n; ++i) {
            const int childIndex = shape->isCompound() ? i : -1;
            btVector3 normal;
            btScalar fraction;
            switch (exactBoxHit(*o, childIndex, normal, fraction)) {
                case BoxTest::Hit:
                    // Keeping a hit also shortens the ray for what follows, so a farther shape
                    // can't replace it.
                    if (fraction < m_closestHitFraction) keep(*o, childIndex, normal, fraction);
                    break;
                case BoxTest::Miss:
                    break;
                case BoxTest::NotABox:
                case BoxTest::Inside:
                    others = true;
                    break;
            }
        }
        return others;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound, Bullet passes the child's index in the triangle index; -1 stands for a
        // shape that isn't in a compound.
        const int hitChild = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        btVector3 normal;
        btScalar fraction;
        // A box Bullet reports is one the ray starts inside, or one already settled above.
        if (exactBoxHit(*r.m_collisionObject, hitChild, normal, fraction) == BoxTest::Hit)
            return m_closestHitFraction;
        // Remembered beside Bullet's own hit data, because colliderOf needs the child to name the
        // collider.
        child = hitChild;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }

    // Hit and Miss are final answers; NotABox and Inside hand the shape over to Bullet.
    enum class BoxTest { NotABox, Miss, Hit, Inside };
    // Where the ray crosses a box's faces.
    BoxTest exactBoxHit(const btCollisionObject& o, int childIndex, btVector3& normal,
                        btScalar& fraction) const {
        const btCollisionShape* shape = o.getCollisionShape();
        btTransform t = o.getWorldTransform();
        if (shape->isCompound()) {
            auto* compound = static_cast<const btCompoundShape*>(shape);
            if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return BoxTest::NotABox;
            t = t * compound->getChildTransform(childIndex);
            shape = compound->getChildShape(childIndex);
        }
        if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return BoxTest::NotABox;
        // Bullet stores a box's extents reduced by the collision margin; with the margin added
        // back they reach the real faces.
        const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        const btVector3 from = t.invXform(m_rayFromWorld);
        // The ray keeps its full length in box space, so the values computed below are fractions
        // of the whole ray, as Bullet's are.
        const btVector3 d = t.getBasis().transpose() * (m_rayToWorld - m_rayFromWorld);
        // The ray is inside the box between the last entry and the first exit over the three axes.
        // With half extent 1, a ray from x = -3 to x = 5 enters at (-1 + 3) / 8 = 0.25 and leaves
        // at (1 + 3) / 8 = 0.5.
        btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
        int axis = -1;
        for (int i = 0; i < 3; ++i) {
            // A ray parallel to these faces never crosses them: it misses if it runs outside them,
            // and otherwise the axis sets no limit. This also avoids dividing by zero.
            if (std::fabs(d[i]) < SIMD_EPSILON) {
                if (std::fabs(from[i]) > half[i]) return BoxTest::Miss;
                continue;
            }
            // The sign of d picks the face met first: with d = -8 from x = 5, the near face is +1,
            // at (1 - 5) / -8 = 0.5.
            btScalar near = (-std::copysign(half[i], d[i]) - from[i]) / d[i];
            btScalar far = (std::copysign(half[i], d[i]) - from[i]) / d[i];
            if (near > enter) {
                enter = near;
                axis = i;
            }
            exit = std::min(exit, far);
        }
        // In turn: the ray has no length, it passes beside the box, the box lies behind the start,
        // or it lies beyond the end.
        if (axis < 0 || enter > exit || exit < 0 || enter > 1) return BoxTest::Miss;
        // A ray that starts inside keeps the convex cast's answer.
        if (enter < 0) return BoxTest::Inside;
        btVector3 local(0, 0, 0);
        // The normal belongs to the face entered last and points back against the ray: travelling
        // towards +x gives -x.
        local[axis] = d[axis] > 0 ? -1 : 1;
        normal = t.getBasis() * local;
        fraction = enter;
        return BoxTest::Hit;
    }
    // The same bookkeeping as a hit Bullet reports (needsCollision is const in Bullet's interface).
    void keep(const btCollisionObject& o, int childIndex, const btVector3& normal, btScalar fraction) const {
        auto* self = const_cast<NearestRay*>(this);
        self->m_closestHitFraction = fraction;
        self->m_collisionObject = &o;
        self->m_hitNormalWorld = normal;
        self->m_hitPointWorld.setInterpolate3(m_rayFromWorld, m_rayToWorld, fraction);
        self->child = childIndex;
    }
    const btCollisionObject* skip;
    int child = -1;
};

// Counts ancestors, so a root has depth 0 and a child is always deeper than its parent.
int depthOf(const Object* o) {
    int d = 0;
    for (const Object* p = o->parent(); p; p = p->parent()) ++d;
    return d;
}

}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : world_(&world) {
    // Built in this order because each later Bullet object keeps plain pointers to the earlier
    // ones.
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          config_.get());
    dynamics_->setGravity(toBt(gravity_));
    // Bodies never sleep, so this skips only the static colliders, which are refreshed when moved.
    dynamics_->setForceUpdateAllAabbs(false);
    // Must come before the onEnable calls below, which find the physics world through this
    // service.
    world.setService<PhysicsWorld>(this);
    // Whatever became active before the physics world existed joins now.
    for (auto* b : world.findObjectsOfType<RigidBody>())
        if (b->isActiveAndEnabled()) b->onEnable();
    for (auto* c : world.findObjectsOfType<Collider>())
        if (c->isActiveAndEnabled()) c->onEnable();
    for (auto* j : world.findObjectsOfType<Joint>())
        if (j->isActiveAndEnabled()) j->onEnable();
    for (auto* w : world.findObjectsOfType<WheelCollider>())
        if (w->isActiveAndEnabled()) w->onEnable();
}

PhysicsWorld::~PhysicsWorld() {
    // Components may outlive this world, so each is unhooked and its pointer cleared. Joints go
    // first, since their constraints refer to the bodies; then colliders, then bodies.
    for (auto* j : joints_) {
        j->release(*this);
        j->physics_ = nullptr;
        j->queued_ = false;
    }
    for (auto* c : colliders_) {
        if (c->collisionObject_) dynamics_->removeCollisionObject(c->collisionObject_.get());
        c->collisionObject_.reset();
        c->placement_ = Collider::Placement::None;
        c->owner_ = nullptr;
        c->physics_ = nullptr;
        c->queued_ = false;
        // Makes the collider build its shape again if it joins another world.
        c->shapeDirty_ = true;
    }
    for (auto* b : bodies_) {
        if (b->inWorld_) dynamics_->removeRigidBody(b->body_.get());
        b->inWorld_ = false;
        b->body_->setLinearVelocity(btVector3(0, 0, 0));
        b->body_->setAngularVelocity(btVector3(0, 0, 0));
        b->body_->clearForces();
        b->colliders_.clear();
        b->triggers_.clear();
        // The colliders' shapes may go before the body: keep only its own placeholder.
        while (b->compound_->getNumChildShapes() > 0)
            b->compound_->removeChildShapeByIndex(b->compound_->getNumChildShapes() - 1);
        b->compound_->addChildShape(btTransform::getIdentity(), b->placeholder_.get());
        b->shapeDirty_ = true;
        b->physics_ = nullptr;
        b->queued_ = false;
    }
    for (auto* w : wheels_) w->physics_ = nullptr;
    // Leaves the service alone if another physics world has taken it over.
    if (world_->service<PhysicsWorld>() == this) world_->setService<PhysicsWorld>(nullptr);
}

void PhysicsWorld::setGravity(const Vec3& g) {
    gravity_ = g;
    dynamics_->setGravity(toBt(g));
    // Bullet also keeps gravity in each rigid body, so the bodies are refreshed too.
    for (auto* b : bodies_) b->applyMassProperties();
}

// ---- membership ----

void PhysicsWorld::enlist(RigidBody* b) {
    b->physics_ = this;
    bodies_.push_back(b);
    // A new body lands at the end of the list, perhaps after its own children, so the list must be
    // sorted before the next step.
    orderDirty_ = true;
}

void PhysicsWorld::enlist(Collider* c) {
    c->physics_ = this;
    colliders_.push_back(c);
}

void PhysicsWorld::enlist(Joint* j) {
    j->physics_ = this;
    joints_.push_back(j);
}

void PhysicsWorld::enlist(WheelCollider* w) {
    w->physics_ = this;
    wheels_.push_back(w);
}

void PhysicsWorld::forget(RigidBody* b) {
    // Taken out of the queue as well as the list, so that a later flush can't reach a body that is
    // gone.
    std::erase(bodies_, b);
    std::erase(dirtyBodies_, b);
    if (b->inWorld_) b->removeFromWorld(*this);
    // A copy, so the loop doesn't depend on the body's lists staying unchanged while colliders are
    // detached.
    std::vector<Collider*> attached = b->colliders_;
    attached.insert(attached.end(), b->triggers_.begin(), b->triggers_.end());
    for (auto* c : attached) {
        c->detach(*this);
        c->shapeDirty_ = true;
        // The next flush places the collider anew, on another body or as a static one.
        queue(c);
    }
    // Covers joints built on this body and those that merely name it. Releasing them now keeps
    // constraints from pointing at a removed body; queueing lets them be reconsidered.
    for (auto* j : joints_)
        if (j->connectedBody.get() == b || j->builtB_ == b || j->builtA_ == b) {
            j->release(*this);
            queue(j);
        }
    b->physics_ = nullptr;
}

void PhysicsWorld::forget(Collider* c) {
    std::erase(colliders_, c);
    std::erase(dirtyColliders_, c);
    c->detach(*this);
    c->physics_ = nullptr;
}

void PhysicsWorld::forget(Joint* j) {
    std::erase(joints_, j);
    std::erase(dirtyJoints_, j);
    j->release(*this);
    j->physics_ = nullptr;
}

void PhysicsWorld::forget(WheelCollider* w) {
    std::erase(wheels_, w);
    w->physics_ = nullptr;
}

void PhysicsWorld::queue(RigidBody* b) {
    // The flag keeps a component in the queue at most once, however many of its settings change
    // before the flush.
    if (b->queued_) return;
    b->queued_ = true;
    dirtyBodies_.push_back(b);
}

void PhysicsWorld::queue(Collider* c) {
    if (c->queued_) return;
    c->queued_ = true;
    dirtyColliders_.push_back(c);
}

void PhysicsWorld::queue(Joint* j) {
    if (j->queued_) return;
    j->queued_ = true;
    dirtyJoints_.push_back(j);
}

// Queues the released joints, so they are rebuilt by a later flush if their bodies are in the
// world then.
void PhysicsWorld::detachJointsOf(RigidBody* b) {
    for (auto* j : joints_)
        if (j->constraint_ && (j->builtA_ == b || j->builtB_ == b)) {
            j->release(*this);
            queue(j);
        }
}

void PhysicsWorld::flush() {
    // While a step runs, changes stay queued; step flushes again after unlocking.
    if (locked_) return;
    // Colliders find their bodies first, bodies rebuild and join, then joints tie the bodies that are in.
    while (!dirtyColliders_.empty() || !dirtyBodies_.empty() || !dirtyJoints_.empty()) {
        std::vector<Collider*> colliders;
        // Working on a swapped-out list lets place and apply queue more work without disturbing
        // the loop; the outer loop picks it up.
        colliders.swap(dirtyColliders_);
        for (auto* c : colliders) {
            // Cleared before the call, so that the collider can be queued again from within it.
            c->queued_ = false;
            c->place(*this);
        }
        std::vector<RigidBody*> bodies;
        bodies.swap(dirtyBodies_);
        for (auto* b : bodies) {
            b->queued_ = false;
            b->apply(*this);
        }
        // Joints wait until colliders and bodies have settled, because a joint is built only
        // between bodies already in the world.
        if (!dirtyColliders_.empty() || !dirtyBodies_.empty()) continue;
        std::vector<Joint*> joints;
        joints.swap(dirtyJoints_);
        for (auto* j : joints) {
            j->queued_ = false;
            j->apply(*this);
        }
    }
}

// ---- the step ----

void PhysicsWorld::stepPhysics(World&, float dt) {
    step(dt);
}

void PhysicsWorld::step(float dt) {
    // Runs before the flush, since it may queue colliders and bodies whose transforms changed.
    detectTransformChanges();
    flush();
    if (orderDirty_) sortBodies();
    prepareBodies();
    driveWheels(dt);
    // Holds through the simulation and the callbacks, so bodies and colliders changed by a
    // callback aren't rebuilt while contacts are being delivered.
    locked_ = true;
    // With 0 substeps Bullet advances once by the whole dt, keeping no remainder and interpolating
    // nothing.
    dynamics_->stepSimulation(dt, 0, dt);
    // Comes before the contacts, so callbacks see transforms as the step left them.
    writeBack();
    contacts_.collect(*this, *dispatcher_);
    contacts_.deliver();
    locked_ = false;
    flush();
}

// Game code moved transforms since the last step: teleport bodies, move static colliders, and notice
// colliders that moved on their body or changed hands.
void PhysicsWorld::detectTransformChanges() {
    for (auto* b : bodies_) {
        if (!b->inWorld_) continue;
        // The version stored at the last sync tells moves by game code from those written back by
        // the step.
        if (b->transform().version() != b->syncedVersion_) {
            b->pushTransform();
            b->markSynced();
            orderDirty_ = true;  // it may have a new parent
        }
        for (auto* c : b->colliders_) {
            if (!c->transformChanged()) continue;
            // A different body or world scale sends the collider back through placement with a new
            // shape; a shift on the same body concerns only that body's compound.
            if (c->object()->getComponentInParent<RigidBody>() != b ||
                c->transform().lossyScale() != c->builtScale_) {
                c->shapeDirty_ = true;
                queue(c);
            } else if (c->refreshLocalPose()) {
                b->shapeDirty_ = true;
                queue(b);
            }
            c->markSynced();
        }
    }
    for (auto* c : statics_) {
        if (!c->transformChanged()) continue;
        RigidBody* now = c->object()->getComponentInParent<RigidBody>();
        // A body that doesn't want to be in the world can't own colliders, so the collider counts
        // as static.
        if (now && !now->wanted_) now = nullptr;
        if (now != c->owner_ || c->transform().lossyScale() != c->builtScale_) {
            c->shapeDirty_ = true;
            queue(c);
        } else {
            if (c->owner_) c->refreshLocalPose();
            c->pushStaticPose();
            // Needed because Bullet was told not to refresh the bounds of resting objects by
            // itself; without it, rays and contacts would use the old place.
            dynamics_->updateSingleAabb(c->collisionObject_.get());
        }
        c->markSynced();
    }
}

void PhysicsWorld::sortBodies() {
    // Parents come before children, so writing back a parent's pose can't spoil a child's pose
    // already written. Bodies of equal depth keep their order.
    for (auto* b : bodies_) b->depth_ = depthOf(b->object());
    std::stable_sort(bodies_.begin(), bodies_.end(), [](auto* a, auto* b) { return a->depth_ < b->depth_; });
    orderDirty_ = false;
}

void PhysicsWorld::prepareBodies() {
    for (auto* b : bodies_) {
        if (!b->inWorld_) continue;
        // Contact reports use this as the velocity before the impact.
        b->lastVelocity_ = b->velocity();
        // Rotation locks follow the body's own axes, while Bullet's factors apply to world axes,
        // so a partial lock must be worked out again as the body turns.
        if (!b->isKinematic_ && b->hasPartialRotationLock()) {
            b->applyFactors();
            b->projectLockedVelocity();
        }
    }
}

void PhysicsWorld::driveWheels(float dt) {
    if (wheels_.empty()) return;
    // Each wheel looks up its body once; the bodies then take their wheels in body order.
    wheelBodies_.clear();
    for (auto* w : wheels_) {
        if (!w->isActiveAndEnabled()) continue;
        RigidBody* b = w->attachedRigidbody();
        if (b && b->inWorld_ && !b->isKinematic_) {
            wheelBodies_.push_back({b, w});
            continue;
        }
        // Wheels without a moving body spin on their own.
        w->grounded_ = false;
        // Hangs fully extended; a negative suspension distance counts as 0.
        w->extension_ = std::max(w->suspensionDistance, 0.0f);
        w->spinFreely(dt);
    }
    if (wheelBodies_.empty()) return;
    auto& own = bodyWheels_;
    // The wheels of one body are solved together in a single call, and bodies without wheels are
    // skipped.
    for (auto* b : bodies_) {
        own.clear();
        for (auto& [body, w] : wheelBodies_)
            if (body == b) own.push_back(w);
        if (!own.empty()) wheelSolver_.solve(*this, *b, own, dt);
    }
}

void PhysicsWorld::writeBack() {
    for (auto* b : bodies_)
        if (b->inWorld_ && !b->isKinematic_) {
            // The pose the step started from, for drawing between steps.
            b->fromPosition_ = b->transform().position();
            // Read before pullTransform overwrites the transform with the new pose.
            b->fromRotation_ = b->transform().rotation();
            b->pullTransform();
        }
    // Versions are read only once every body is written: a parent's move touches its children.
    for (auto* b : bodies_) {
        if (!b->inWorld_) continue;
        b->markSynced();
        if (!b->isKinematic_) b->recordStepPoses();
        // Rays cast between steps should find the bodies where they now are.
        dynamics_->updateSingleAabb(b->body_.get());
        for (auto* c : b->colliders_) c->markSynced();
        for (auto* c : b->triggers_) {
            // Triggers on a body are separate Bullet objects, so they are moved to the body's new
            // pose by hand.
            c->pushStaticPose();
            c->markSynced();
        }
    }
}

// ---- queries ----

Collider* PhysicsWorld::colliderOf(const void* object, int childIndex) const {
    // The user index tells what the user pointer is. On a body the child index picks from
    // colliders_, so the compound's children must stand in the same order as that list; an index
    // outside it gives null.
    auto* o = static_cast<const btCollisionObject*>(object);
    if (o->getUserIndex() == kColliderTag) return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() == kBodyTag) {
        auto* b = static_cast<RigidBody*>(o->getUserPointer());
        if (childIndex >= 0 && childIndex < static_cast<int>(b->colliders_.size()))
            return b->colliders_[childIndex];
    }
    return nullptr;
}

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                           unsigned mask) {
    // Brings in queued changes, except during a step, when flush returns at once. Transforms moved
    // by game code since the last step are noticed only by the next one.
    flush();
    Vec3 d = direction.normalized();
    // Without a direction or a positive length there is no hit, and the caller's record stays
    // untouched.
    if (d.sqrLength() == 0 || maxDistance <= 0) return false;
    btVector3 from = toBt(origin), to = toBt(origin + d * maxDistance);
    NearestRay ray(from, to, mask, nullptr);
    dynamics_->rayTest(from, to, ray);
    if (!ray.hasHit()) return false;
    hit.point = fromBt(ray.m_hitPointWorld);
    hit.normal = fromBt(ray.m_hitNormalWorld).normalized();
    // The fraction is of the whole ray: 0.25 with a maxDistance of 20 gives 5.
    hit.distance = ray.m_closestHitFraction * maxDistance;
    hit.collider = colliderOf(ray.m_collisionObject, ray.child);
    hit.rigidbody = hit.collider ? hit.collider->attachedRigidbody() : nullptr;
    return true;
}

// Takes end points instead of a direction and leaves out one body, so a ray starting within that
// body isn't stopped by it. Triggers are ignored, and nothing is flushed: the ray sees the world
// as it stands.
bool PhysicsWorld::castWheelRay(const Vec3& fromPoint, const Vec3& toPoint, const btRigidBody* skip,
                                RaycastHit& hit) const {
    btVector3 from = toBt(fromPoint), to = toBt(toPoint);
    NearestRay ray(from, to, PhysicsLayer::Solid, skip);
    dynamics_->rayTest(from, to, ray);
    if (!ray.hasHit()) return false;
    hit.point = fromBt(ray.m_hitPointWorld);
    hit.normal = fromBt(ray.m_hitNormalWorld).normalized();
    hit.distance = ray.m_closestHitFraction * (to - from).length();
    hit.collider = colliderOf(ray.m_collisionObject, ray.child);
    hit.rigidbody = hit.collider ? hit.collider->attachedRigidbody() : nullptr;
    return true;
}

}  // namespace engine
