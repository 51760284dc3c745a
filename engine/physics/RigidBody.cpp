/*
 * Wraps one Bullet rigid body and keeps it in step with the object's transform. Settings that
 * Bullet can take at any time go straight to the body. Those that change its shape, mass or
 * collision filter set dirty flags and queue it, and apply() later does the work when the physics
 * world calls it. Bullet's body origin is the centre of mass, so pushTransform and pullTransform
 * convert between that and the transform by comOffset_, while syncedVersion_ tells whether the
 * transform has moved since the last sync. The poses kept by recordStepPoses let drawing blend
 * between fixed steps without touching the simulation.
 */
#include "engine/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
constexpr float kMinMass = 1e-4f;

// Bullet damps by (1 - d)^dt; ours divides by (1 + drag * step) each fixed step.
float bulletDamping(float drag) {
    // Solves (1 - d)^dt = 1 / (1 + drag * dt) for d. If the step were 0.02 s, drag 1 would give
    // perStep 0.9804 and d = 1 - 0.9804^50, about 0.63; Bullet's 0.37^0.02 is then 0.9804 again.
    // Drag 0 gives 0, and negative drag counts as 0.
    const float dt = Time::kFixedStep;
    float perStep = 1.0f / (1.0f + std::max(drag, 0.0f) * dt);
    return 1.0f - std::pow(perStep, 1.0f / dt);
}

// Inertia of a compound about its origin from its children's shapes and masses (diagonal only).
btVector3 diagonalInertia(const btTransform& local, const btCollisionShape& shape, float m) {
    // The shape's own inertia is turned into the compound's axes as R * diag(own) * R^T, then
    // moved to the compound's origin by the parallel axis theorem. The off-diagonal terms are
    // dropped because Bullet's local inertia is a plain vector.
    btVector3 own;
    shape.calculateLocalInertia(m, own);
    const btMatrix3x3& r = local.getBasis();
    btMatrix3x3 rotated = r.scaled(own) * r.transpose();
    const btVector3& d = local.getOrigin();
    float dd = d.dot(d);
    // A mass of 2 at offset (3, 0, 0) has dd = 9, so it adds 2 * (9 - 9) = 0 about x and 2 * 9 =
    // 18 about y and about z.
    return {rotated[0][0] + m * (dd - d.x() * d.x()), rotated[1][1] + m * (dd - d.y() * d.y()),
            rotated[2][2] + m * (dd - d.z() * d.z())};
}
}  // namespace

RigidBody::RigidBody() {
    // Bullet holds plain pointers to the compound and its children, so both shapes are owned here.
    // The placeholder keeps the compound from being childless until rebuildShape puts colliders
    // in.
    compound_ = std::make_unique<btCompoundShape>(false);
    placeholder_ = std::make_unique<btEmptyShape>();
    compound_->addChildShape(btTransform::getIdentity(), placeholder_.get());
    // No motion state is given: poses pass between Bullet and the transform through pushTransform
    // and pullTransform.
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, compound_.get(), toBt(inertia_));
    body_ = std::make_unique<btRigidBody>(info);
    // The pointer is untyped, so the index must be set with it to tell a reader that it is a
    // RigidBody.
    body_->setUserPointer(this);
    body_->setUserIndex(PhysicsWorld::kBodyTag);
    // Without this flag, addRigidBody and the world's setGravity would overwrite the gravity
    // chosen in applyMassProperties, and useGravity = false would be lost.
    body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Nothing sleeps: a teleported or re-enabled body must move at once, and the game has few bodies.
    body_->setActivationState(DISABLE_DEACTIVATION);
    applyDamping();
    applyMassProperties();
}

// The physics world lists its bodies by raw pointer, so a dying body has to report itself.
RigidBody::~RigidBody() {
    if (physics_) physics_->forget(this);
}

// Without a PhysicsWorld service physics_ stays null and the method stops before wanted_ is set,
// so takesMotion() stays false and motion calls are ignored.
void RigidBody::onEnable() {
    if (!physics_)
        if (auto* pw = world().service<PhysicsWorld>()) pw->enlist(this);
    if (!physics_) return;
    wanted_ = true;
    // Colliders below may have been static or part of a body higher up; they are queued too, so
    // that they can look for their body again.
    requeue();
    queueSubtreeColliders();
}

// Only the wish is recorded here. The body leaves Bullet when apply() sees wanted_ false.
void RigidBody::onDisable() {
    wanted_ = false;
    requeue();
    // Its colliders look again for where they belong (the next body up, or static if this one is destroyed).
    for (auto* c : colliders_) physics_->queue(c);
    for (auto* c : triggers_) physics_->queue(c);
}

void RigidBody::requeue() {
    if (physics_) physics_->queue(this);
}

// Colliders that have not joined a physics world have no queue to go to and are skipped.
void RigidBody::queueSubtreeColliders() {
    for (auto* c : object()->getComponentsInChildren<Collider>())
        if (c->physics_) c->physics_->queue(c);
}

// ---- settings ----

void RigidBody::setMass(float m) {
    // The floor matters because Bullet takes a mass of 0 to mean a body that cannot be moved.
    mass_ = std::max(m, kMinMass);
    shapeDirty_ = true;  // the inertia follows the mass
    requeue();
}

void RigidBody::setDrag(float d) {
    drag_ = std::max(d, 0.0f);
    applyDamping();
}

// Like the linear drag, this reaches Bullet at once and needs no queueing.
void RigidBody::setAngularDrag(float d) {
    angularDrag_ = std::max(d, 0.0f);
    applyDamping();
}

void RigidBody::setUseGravity(bool on) {
    useGravity_ = on;
    applyMassProperties();
}

void RigidBody::setIsKinematic(bool on) {
    // Setting the same value again must cost nothing, since a filter change takes the body out of
    // the world and back, which detaches its joints.
    if (on == isKinematic_) return;
    isKinematic_ = on;
    filterDirty_ = true;
    requeue();
}

void RigidBody::setDetectCollisions(bool on) {
    if (on == detectCollisions_) return;
    detectCollisions_ = on;
    // Bullet takes the filter group and mask when a body is added, so apply() has to remove the
    // body and add it again.
    filterDirty_ = true;
    requeue();
}

void RigidBody::setCenterOfMass(Vec3 local) {
    if (local == centerOfMass_) return;
    centerOfMass_ = local;
    // Child shapes and inertia are laid out around the centre of mass, so moving it means building
    // both again.
    shapeDirty_ = true;
    requeue();
}

// Worked out from the transform as it is now, with its current scale; comOffset_ holds the scaled
// offset of the last rebuildShape.
Vec3 RigidBody::worldCenterOfMass() const {
    return transform().position() +
           transform().rotation() * Vec3::scale(transform().lossyScale(), centerOfMass_);
}

void RigidBody::setConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    // The factors come first: projectLockedVelocity reads the linear factor set here to stop
    // motion along newly locked axes.
    applyFactors();
    projectLockedVelocity();
}

// True when one or two rotation axes are locked. Only then does the angular factor depend on how
// the body is turned.
bool RigidBody::hasPartialRotationLock() const {
    auto rot = constraints_ & RigidbodyConstraints::FreezeRotation;
    return rot != RigidbodyConstraints::None && rot != RigidbodyConstraints::FreezeRotation;
}

void RigidBody::applyDamping() {
    body_->setDamping(bulletDamping(drag_), bulletDamping(angularDrag_));
}

void RigidBody::applyMassProperties() {
    // The flags are read before setMassProps and written after it, because setMassProps changes
    // the static flag itself: a mass of 0 would leave a kinematic body marked static.
    int flags = body_->getCollisionFlags();
    if (isKinematic_) {
        body_->setMassProps(0, btVector3(0, 0, 0));
        // Kinematic, not static: Bullet must still work out its velocity from each move.
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        body_->setMassProps(mass_, toBt(inertia_));
        flags &= ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    body_->setCollisionFlags(flags);
    // setMassProps changes the local inertia only; the world-space tensor has to be worked out
    // again from it.
    body_->updateInertiaTensor();
    // Before the body has joined a physics world, as in the constructor, a default gravity stands
    // in.
    Vec3 g = physics_ ? physics_->gravity() : Vec3(0, -9.81f, 0);
    body_->setGravity(useGravity_ && !isKinematic_ ? toBt(g) : btVector3(0, 0, 0));
}

// Bullet's lock factors are per world axis; rotation locks are about the body's own axes, so the factor
// is worked out from the current rotation.
void RigidBody::applyFactors() {
    using C = RigidbodyConstraints;
    body_->setLinearFactor(btVector3(hasAny(constraints_, C::FreezePositionX) ? 0.0f : 1.0f,
                                     hasAny(constraints_, C::FreezePositionY) ? 0.0f : 1.0f,
                                     hasAny(constraints_, C::FreezePositionZ) ? 0.0f : 1.0f));
    auto rot = constraints_ & C::FreezeRotation;
    // All axes free or all locked is the same in every orientation, so these two cases need no
    // rotation.
    if (rot == C::None) {
        body_->setAngularFactor(1.0f);
        return;
    }
    if (rot == C::FreezeRotation) {
        body_->setAngularFactor(0.0f);
        return;
    }
    const C bits[3] = {C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ};
    const Vec3 axes[3] = {Vec3::right(), Vec3::up(), Vec3::forward()};
    Quat q = transform().rotation();
    btVector3 factor(0, 0, 0);
    // Each free body axis adds the squares of its world components, which sum to 1 for a unit
    // axis. With only the body's y axis free, an upright body gets (0, 1, 0); rolled 90 degrees
    // about z it gets (1, 0, 0), and at 45 degrees (0.5, 0.5, 0).
    for (int i = 0; i < 3; ++i) {
        if (hasAny(constraints_, bits[i])) continue;
        Vec3 a = q * axes[i];
        for (int k = 0; k < 3; ++k) factor[k] = std::min(1.0f, factor[k] + a[k] * a[k]);
    }
    // A free axis that lines up with a world axis gets that axis exactly.
    for (int k = 0; k < 3; ++k)
        factor[k] = factor[k] > 0.9999f ? 1.0f : (factor[k] < 1e-4f ? 0.0f : factor[k]);
    body_->setAngularFactor(factor);
}

void RigidBody::projectLockedVelocity() {
    using C = RigidbodyConstraints;
    // The linear factor is 0 or 1 on each world axis, so this product clears the locked components
    // and leaves the rest.
    body_->setLinearVelocity(body_->getLinearVelocity() * body_->getLinearFactor());
    auto rot = constraints_ & C::FreezeRotation;
    if (rot == C::None) return;
    if (rot == C::FreezeRotation) {
        body_->setAngularVelocity(btVector3(0, 0, 0));
        return;
    }
    const C bits[3] = {C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ};
    const Vec3 axes[3] = {Vec3::right(), Vec3::up(), Vec3::forward()};
    Quat q = transform().rotation();
    Vec3 w = fromBt(body_->getAngularVelocity());
    Vec3 kept;
    // Keeps the part of the spin that lies along the free body axes. For an unrotated body with
    // only y free, (1, 2, 3) becomes (0, 2, 0).
    for (int i = 0; i < 3; ++i) {
        if (hasAny(constraints_, bits[i])) continue;
        Vec3 a = q * axes[i];
        kept += a * Vec3::dot(w, a);
    }
    body_->setAngularVelocity(toBt(kept));
}

int RigidBody::filterGroup() const {
    // A group and mask of 0 share no bit with any other object's, so Bullet's usual filter test
    // pairs the body with nothing.
    if (!detectCollisions_) return 0;
    return static_cast<int>(isKinematic_ ? PhysicsLayer::Kinematic : PhysicsLayer::Dynamic);
}

int RigidBody::filterMask() const {
    if (!detectCollisions_) return 0;
    unsigned m = PhysicsLayer::All;
    // Kinematic bodies follow their transforms and cannot be pushed, so contacts with static or
    // other kinematic objects would have no effect on them.
    if (isKinematic_) m &= ~(PhysicsLayer::Static | PhysicsLayer::Kinematic);
    return static_cast<int>(m);
}

// ---- state ----

// A body out of the world (inactive, or with no physics world) keeps no motion for later.
bool RigidBody::takesMotion() const {
    return physics_ && wanted_ && !isKinematic_;
}

Vec3 RigidBody::velocity() const {
    return fromBt(body_->getLinearVelocity());
}

void RigidBody::setVelocity(const Vec3& v) {
    if (!takesMotion()) return;
    // The factor drops components along locked axes, so a caller cannot set a frozen position
    // moving.
    body_->setLinearVelocity(toBt(v) * body_->getLinearFactor());
}

Vec3 RigidBody::angularVelocity() const {
    return fromBt(body_->getAngularVelocity());
}

void RigidBody::setAngularVelocity(const Vec3& w) {
    if (!takesMotion()) return;
    // Rotation locks are about the body's axes, so the spin is set whole and then projected.
    body_->setAngularVelocity(toBt(w));
    projectLockedVelocity();
}

Vec3 RigidBody::pointVelocity(const Vec3& p) const {
    // Despite its name, the Bullet call wants an offset from the centre of mass in world axes, not
    // a point in the body's own frame.
    return fromBt(body_->getVelocityInLocalPoint(toBt(p - currentCenterOfMass())));
}

Vec3 RigidBody::currentCenterOfMass() const {
    // A transform moved by game code reaches Bullet only before the next step; until then Bullet's centre
    // is where the body was, and a force at a point would turn about that old place.
    if (transform().version() != syncedVersion_) return worldCenterOfMass();
    return fromBt(body_->getCenterOfMassPosition());
}

Vec3 RigidBody::position() const {
    return transform().position();
}
Quat RigidBody::rotation() const {
    return transform().rotation();
}

void RigidBody::setPosition(const Vec3& p) {
    transform().setPosition(p);
    // Outside the world there is nothing to move yet: addToWorld pushes the pose when the body
    // joins.
    if (inWorld_) pushTransform();
    markSynced();
}

void RigidBody::setRotation(const Quat& q) {
    transform().setRotation(q);
    // The factor of a partial lock was worked out for the old rotation, so it is renewed once the
    // transform holds the new one.
    if (hasPartialRotationLock()) applyFactors();
    if (inWorld_) pushTransform();
    markSynced();
}

void RigidBody::movePosition(const Vec3& p) {
    // A body that is not kinematic has no target pose to move towards, so it is simply placed.
    if (!isKinematic_) return setPosition(p);
    transform().setPosition(p);
    // Only the target moves: the step derives the body's velocity from the old pose to this one.
    Quat r = transform().rotation();
    body_->setWorldTransform(toBt(p + r * comOffset_, r));
    markSynced();
}

// Turning is about the transform's origin, so the centre of mass swings round it and the position
// passed to Bullet changes too. As in movePosition, the interpolation transform is left at the old
// pose, from which Bullet derives the velocity.
void RigidBody::moveRotation(const Quat& q) {
    if (!isKinematic_) return setRotation(q);
    transform().setRotation(q);
    Quat r = transform().rotation();
    body_->setWorldTransform(toBt(transform().position() + r * comOffset_, r));
    markSynced();
}

// ---- drawing between steps ----

// A move between steps larger than this is a teleport (a respawn): drawing jumps instead of sweeping there.
namespace {
constexpr float kTeleportDistance = 0.5f;
constexpr float kTeleportDegrees = 45;
}  // namespace

void RigidBody::recordStepPoses() {
    // Dropping the poses here means that switching interpolation on later starts afresh instead of
    // sweeping from a stale pose.
    if (interpolation_ == RigidbodyInterpolation::None) {
        hasStepPoses_ = false;
        return;
    }
    // The step started from where the transform was before the step was written back; drawing goes on
    // from where the last step left the body unless game code carried it off since.
    const Vec3 startPosition = fromPosition_;
    const Quat startRotation = fromRotation_;
    // If the last step ended at x = 1 and this one started at 1.1, drawing goes on from 1 and the
    // small shift is smoothed. If it started at 5, fromPosition_ stays 5 and drawing jumps there.
    const bool continues = hasStepPoses_ && Vec3::distance(startPosition, toPosition_) <= kTeleportDistance &&
                           Quat::angle(startRotation, toRotation_) <= kTeleportDegrees;
    if (continues) {
        fromPosition_ = toPosition_;
        fromRotation_ = toRotation_;
    }
    toPosition_ = transform().position();
    toRotation_ = transform().rotation();
    // Any later change of the transform makes its version differ, and drawsBetweenSteps then shows
    // the transform itself.
    toVersion_ = transform().version();
    hasStepPoses_ = true;
}

bool RigidBody::drawsBetweenSteps() const {
    return interpolation_ == RigidbodyInterpolation::Interpolate && inWorld_ && !isKinematic_ &&
           hasStepPoses_ && transform().version() == toVersion_;
}

namespace {
float sinceLastStep(const Time& t) {
    // With half a step's time accumulated this is 0.5, midway between the last two poses, so an
    // interpolated body is drawn up to one step behind the simulation.
    return std::clamp(static_cast<float>(t.fixedAccumulator / Time::kFixedStep), 0.0f, 1.0f);
}
}  // namespace

Vec3 RigidBody::drawnPosition() const {
    if (!drawsBetweenSteps()) return transform().position();
    return Vec3::lerp(fromPosition_, toPosition_, sinceLastStep(world().time()));
}

Quat RigidBody::drawnRotation() const {
    if (!drawsBetweenSteps()) return transform().rotation();
    return Quat::slerp(fromRotation_, toRotation_, sinceLastStep(world().time()));
}

Vec3 RigidBody::drawnPoint(const Vec3& p) const {
    if (!drawsBetweenSteps()) return p;
    // Takes p into the body's frame at the last step's pose, then out again at the drawn pose.
    // Without rotation, if the step ended at (2, 0, 0) and the body is drawn at (1.5, 0, 0), the
    // point (3, 1, 0) is drawn at (2.5, 1, 0).
    return drawnRotation() * (toRotation_.inverse() * (p - toPosition_)) + drawnPosition();
}

// The search starts at t's own object and goes up through its parents. Null means that the
// transform is drawn where it stands.
const RigidBody* RigidBody::drawingBodyOf(const Transform& t) {
    for (const Transform* at = &t; at; at = at->parent())
        if (const RigidBody* b = at->object()->getComponent<RigidBody>())
            return b->drawsBetweenSteps() ? b : nullptr;  // the nearest body decides
    return nullptr;
}

Vec3 RigidBody::drawnPosition(const Transform& t) {
    const RigidBody* b = drawingBodyOf(t);
    return b ? b->drawnPoint(t.position()) : t.position();
}

// Call this after the last write to the transform: a write that follows it makes
// currentCenterOfMass treat Bullet's pose as out of date.
void RigidBody::markSynced() {
    syncedVersion_ = transform().version();
}

void RigidBody::pushTransform() {
    // The offset is kept in the body's axes, so it is turned by the rotation before it is added to
    // the position.
    Quat r = transform().rotation();
    btTransform t = toBt(transform().position() + r * comOffset_, r);
    if (isKinematic_) {
        // A teleport, not a move: no velocity comes of it.
        body_->setWorldTransform(t);
        // Both transforms are set by hand because setCenterOfMassTransform keeps a kinematic
        // body's old pose as its interpolation transform, which would give the teleport a
        // velocity.
        body_->setInterpolationWorldTransform(t);
    } else {
        body_->setCenterOfMassTransform(t);
    }
    body_->updateInertiaTensor();
    // addToWorld calls this method before the body is added, when there is no broadphase entry to
    // update.
    if (physics_ && inWorld_) physics_->bullet().updateSingleAabb(body_.get());
    // Triggers are not children of the compound, so they do not move with the body unless their
    // pose is pushed as well.
    for (auto* c : triggers_) c->pushStaticPose();
}

// Undoes pushTransform: with an offset of (0, -0.5, 0), no rotation and Bullet's centre at (0, 1,
// 0), the transform goes to (0, 1.5, 0). It does not update syncedVersion_.
void RigidBody::pullTransform() {
    const btTransform& t = body_->getWorldTransform();
    Quat r = fromBt(t.getRotation());
    transform().setPosition(fromBt(t.getOrigin()) - r * comOffset_);
    transform().setRotation(r);
}

// ---- forces ----

void RigidBody::addForce(const Vec3& f, ForceMode mode) {
    if (!takesMotion()) return;
    btVector3 v = toBt(f);
    // Force and Acceleration add up in Bullet and act over the next step; Impulse and
    // VelocityChange alter the velocity at once. Multiplying by mass_ cancels Bullet's division by
    // it, so an Acceleration of 3 on a mass of 2 is applied as a force of 6.
    switch (mode) {
        case ForceMode::Force:
            body_->applyCentralForce(v);
            break;
        case ForceMode::Acceleration:
            body_->applyCentralForce(v * mass_);
            break;
        case ForceMode::Impulse:
            body_->applyCentralImpulse(v);
            break;
        case ForceMode::VelocityChange:
            body_->applyCentralImpulse(v * mass_);
            break;
    }
}

void RigidBody::addForceAtPosition(const Vec3& f, const Vec3& p, ForceMode mode) {
    if (!takesMotion()) return;
    btVector3 v = toBt(f);
    // Bullet wants the lever arm from the centre of mass in world axes, so a force through that
    // centre causes no spin.
    btVector3 rel = toBt(p - currentCenterOfMass());
    switch (mode) {
        case ForceMode::Force:
            body_->applyForce(v, rel);
            break;
        case ForceMode::Acceleration:
            body_->applyForce(v * mass_, rel);
            break;
        case ForceMode::Impulse:
            body_->applyImpulse(v, rel);
            break;
        case ForceMode::VelocityChange:
            body_->applyImpulse(v * mass_, rel);
            break;
    }
}

void RigidBody::addTorque(const Vec3& t, ForceMode mode) {
    if (!takesMotion()) return;
    btVector3 v = toBt(t);
    switch (mode) {
        case ForceMode::Force:
            body_->applyTorque(v);
            break;
        case ForceMode::Impulse:
            body_->applyTorqueImpulse(v);
            break;
        case ForceMode::Acceleration:
            // Acceleration and VelocityChange bypass the inertia and change the spin directly.
            // Acceleration adds one fixed step's worth per call, so a lasting effect needs a call
            // in each step.
            body_->setAngularVelocity(body_->getAngularVelocity() +
                                      v * body_->getAngularFactor() * Time::kFixedStep);
            break;
        case ForceMode::VelocityChange:
            body_->setAngularVelocity(body_->getAngularVelocity() + v * body_->getAngularFactor());
            break;
    }
}

void RigidBody::addExplosionForce(float force, const Vec3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    Vec3 com = worldCenterOfMass();
    float distance = Vec3::distance(com, centre);
    // A radius of 0 or less means no limit and no falloff. Otherwise the force fades linearly:
    // force 100 with radius 10 at distance 4 gives 100 * 0.6 = 60.
    if (radius > 0 && distance >= radius) return;
    float falloff = radius > 0 ? 1 - distance / radius : 1;
    // The modifier lowers the centre for the direction only, which tilts the push upwards; the
    // falloff still uses the real distance.
    Vec3 dir = (com - (centre - Vec3(0, upwardsModifier, 0))).normalized();
    // A blast exactly at the centre of mass has no direction of its own.
    if (dir.sqrLength() == 0) dir = Vec3::up();
    addForce(dir * (force * falloff), mode);
}

// ---- joining the world ----

void RigidBody::apply(PhysicsWorld& pw) {
    // leaveWorldState runs even if the body was not in the world, so attached colliders are
    // released in either case.
    if (!wanted_ || !isActiveAndEnabled()) {
        if (inWorld_) removeFromWorld(pw);
        leaveWorldState(pw);
        return;
    }
    if (filterDirty_ && inWorld_) removeFromWorld(pw);
    filterDirty_ = false;
    // Both branches end in applyMassProperties, so the kinematic flag and the mass are settled
    // before Bullet adds the body.
    if (shapeDirty_)
        rebuildShape();
    else
        applyMassProperties();
    if (!inWorld_) addToWorld(pw);
}

void RigidBody::addToWorld(PhysicsWorld& pw) {
    applyFactors();
    // The pose is set before the body is added, so that its broadphase box starts in the right
    // place.
    pushTransform();
    pw.bullet().addRigidBody(body_.get(), filterGroup(), filterMask());
    inWorld_ = true;
    markSynced();
    // bodies_ must list parents before children, so a body that joins or leaves marks that order
    // as out of date.
    pw.orderDirty_ = true;
}

void RigidBody::removeFromWorld(PhysicsWorld& pw) {
    // Joints go first because a Bullet constraint keeps references to the bodies it connects.
    pw.detachJointsOf(this);
    pw.bullet().removeRigidBody(body_.get());
    inWorld_ = false;
    pw.orderDirty_ = true;
}

// A body that leaves the world comes back at rest, and without its colliders until it rejoins.
void RigidBody::leaveWorldState(PhysicsWorld& pw) {
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->clearForces();
    // The loop runs over a copy, so it stays valid if detach takes colliders out of the body's own
    // lists.
    std::vector<Collider*> attached = colliders_;
    attached.insert(attached.end(), triggers_.begin(), triggers_.end());
    for (auto* c : attached) c->detach(pw);
}

void RigidBody::rebuildShape() {
    // Taken before anything changes, to tell at the end whether the centre of mass has moved.
    btVector3 oldCom = body_->getCenterOfMassPosition();
    comOffset_ = Vec3::scale(transform().lossyScale(), centerOfMass_);
    // Removing a child does not delete it: the shapes stay owned by their colliders and by
    // placeholder_.
    while (compound_->getNumChildShapes() > 0)
        compound_->removeChildShapeByIndex(compound_->getNumChildShapes() - 1);

    float totalVolume = 0;
    for (auto* c : colliders_) totalVolume += c->volume(c->builtScale_);
    btVector3 inertia(0, 0, 0);
    for (auto* c : colliders_) {
        // The local pose must be fresh before the next line reads it. Subtracting comOffset_ there
        // puts the compound's origin at the centre of mass.
        c->refreshLocalPose();
        btTransform local(toBt(c->localRotation_), toBt(c->localPosition_ - comOffset_));
        compound_->addChildShape(local, c->shape_.get());
        // Mass is shared by volume: volumes 1 and 3 in a body of mass 8 get 2 and 6. If no
        // collider has volume, they share equally, which also avoids dividing by zero.
        float share = totalVolume > 0 ? c->volume(c->builtScale_) / totalVolume : 1.0f / colliders_.size();
        inertia += diagonalInertia(local, *c->shape_, mass_ * share);
    }
    if (colliders_.empty()) {
        compound_->addChildShape(btTransform::getIdentity(), placeholder_.get());
        // As a ball of diameter one.
        inertia = btVector3(0.1f, 0.1f, 0.1f) * mass_;
    }
    compound_->recalculateLocalAabb();
    // Bullet reads an inertia of 0 as an axis that cannot turn, so each axis keeps a tiny positive
    // value.
    for (int k = 0; k < 3; ++k) inertia[k] = std::max(inertia[k], 1e-6f * mass_);
    inertia_ = fromBt(inertia);
    if (!colliders_.empty()) {
        // The whole body has one friction and one bounciness, taken from the first collider;
        // without colliders the previous values stay.
        body_->setFriction(colliders_.front()->friction_);
        body_->setRestitution(colliders_.front()->bounciness_);
    }
    shapeDirty_ = false;
    applyMassProperties();
    if (inWorld_) {
        // The velocity stays the centre of mass's. Joints are framed on the old centre: rebuild them.
        btVector3 newCom = toBt(transform().position() + transform().rotation() * comOffset_);
        if ((newCom - oldCom).length2() > 0 && physics_) physics_->detachJointsOf(this);
        // A new offset changes the pose Bullet must hold even when the object itself has not
        // moved.
        pushTransform();
    }
}

VELK_REFLECT(RigidBody, engine::Component) {
    // The properties go through the setters, so a mass set by name gets the same floor and
    // queueing as one set from code.
    t.property("mass", &RigidBody::mass, &RigidBody::setMass)
        .property("drag", &RigidBody::drag, &RigidBody::setDrag)
        .property("angularDrag", &RigidBody::angularDrag, &RigidBody::setAngularDrag)
        .property("useGravity", &RigidBody::useGravity, &RigidBody::setUseGravity)
        .property("isKinematic", &RigidBody::isKinematic, &RigidBody::setIsKinematic)
        .property("detectCollisions", &RigidBody::detectCollisions, &RigidBody::setDetectCollisions)
        .property("centerOfMass", &RigidBody::centerOfMass, &RigidBody::setCenterOfMass)
        .property("constraints", &RigidBody::constraintList, &RigidBody::setConstraintList)
        .property("interpolation", &RigidBody::interpolation, &RigidBody::setInterpolation);
}

}  // namespace engine
