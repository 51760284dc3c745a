/*
 * Keeps a collider's presence in the Bullet world in step with its component. Setters and enable
 * or disable calls only record the change and queue the collider; place() then works out where it
 * belongs: in a body's compound shape, on its own as a static object, as a trigger carried by a
 * body, or nowhere. When that differs from the current state, detach() undoes the old placement
 * before a new shape is built. placement_, owner_ and shape_ describe what is registered now, so
 * they must change together with it.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

namespace {
// Zero is never an id, so a cleared pair key cannot name a collider.
std::uint32_t gNextColliderId = 1;

// The limit is squared: positions within 1e-5 units count as equal.
bool near(const Vec3& a, const Vec3& b) {
    return (a - b).sqrLength() < 1e-10f;
}
// q and -q are the same rotation, hence the absolute value. Both inputs must be unit length.
bool near(const Quat& a, const Quat& b) {
    return std::fabs(Quat::dot(a, b)) > 1 - 1e-7f;
}
}  // namespace

Collider::Collider() : id_(gNextColliderId++) {}

// The physics world holds raw pointers to colliders, so it has to drop this one before the memory
// goes.
Collider::~Collider() {
    if (physics_) physics_->forget(this);
}

void Collider::onEnable() {
    if (!physics_)
        if (auto* pw = world().service<PhysicsWorld>()) pw->enlist(this);
    // Still null when the world has no physics service; the collider then stays out of the
    // simulation.
    if (!physics_) return;
    wanted_ = true;
    requeue();
}

// Nothing is removed here: place() sees wanted_ cleared and detaches.
void Collider::onDisable() {
    wanted_ = false;
    requeue();
}

void Collider::requeue() {
    if (physics_) physics_->queue(this);
}

// The flag gets place() past its early return even when placement and owner are unchanged, as when
// a static collider becomes a trigger.
void Collider::shapeChanged() {
    shapeDirty_ = true;
    requeue();
}

void Collider::setCenter(Vec3 c) {
    center_ = c;
    shapeChanged();
}

void Collider::setIsTrigger(bool t) {
    if (t == isTrigger_) return;
    isTrigger_ = t;
    shapeChanged();
}

void Collider::setFriction(float f) {
    // Negative friction becomes 0. The new value reaches a separate collision object when place()
    // recreates it.
    friction_ = std::max(f, 0.0f);
    shapeChanged();
}

void Collider::setBounciness(float b) {
    bounciness_ = std::max(b, 0.0f);
    shapeChanged();
}

Vec3 Collider::worldCenter() const {
    return transform().transformPoint(center_);
}

// Compares version numbers instead of poses; markSynced() stores the one last dealt with.
bool Collider::transformChanged() const {
    return transform().version() != syncedVersion_;
}

void Collider::markSynced() {
    syncedVersion_ = transform().version();
}

void Collider::buildShape() {
    // The scale is baked into the shape, so it is kept to show what the shape was built for.
    builtScale_ = transform().lossyScale();
    shape_ = createShape(builtScale_);
    shapeDirty_ = false;
}

// Expresses the collider's pose in its body's frame, without the body's scale, and reports whether
// it moved noticeably. For a body at (5, 0, 0) turned 90 degrees about y, a centre at (6, 0, 0)
// becomes (0, 0, 1). owner_ must be set first.
bool Collider::refreshLocalPose() {
    Transform& bt = owner_->transform();
    Quat inv = bt.rotation().inverse();
    Vec3 p = inv * (worldCenter() - bt.position());
    Quat r = (inv * transform().rotation()).normalized();
    bool changed = !near(p, localPosition_) || !near(r, localRotation_);
    localPosition_ = p;
    localRotation_ = r;
    return changed;
}

// A carried trigger is placed from its body's pose and the stored local pose, a static one from
// its own transform. Compound children have no collision object and return at once.
void Collider::pushStaticPose() {
    if (!collisionObject_) return;
    if (placement_ == Placement::BodyTrigger && owner_) {
        Transform& bt = owner_->transform();
        Quat r = bt.rotation();
        collisionObject_->setWorldTransform(toBt(bt.position() + r * localPosition_, r * localRotation_));
    } else {
        collisionObject_->setWorldTransform(toBt(worldCenter(), transform().rotation()));
    }
}

void Collider::place(PhysicsWorld& pw) {
    Placement want = Placement::None;
    RigidBody* body = nullptr;
    if (wanted_ && isActiveAndEnabled()) {
        // The body may sit on an ancestor object, so one body can gather colliders from its
        // children.
        body = object()->getComponentInParent<RigidBody>();
        if (!body)
            want = Placement::Static;
        else if (body->wanted_)
            want = isTrigger_ ? Placement::BodyTrigger : Placement::Child;
        else
            body = nullptr;  // waits for its body to join
    }
    if (want == placement_ && body == owner_ && !shapeDirty_) return;
    // Must run before buildShape(): Bullet or the compound still points at the old shape, and
    // replacing shape_ would destroy it while in use.
    detach(pw);
    if (want == Placement::None) return;

    buildShape();
    placement_ = want;
    owner_ = body;
    if (want == Placement::Child) {
        body->colliders_.push_back(this);
        refreshLocalPose();
        // The body has to account for its new child, so it is flagged and queued too.
        body->shapeDirty_ = true;
        body->requeue();
    } else {
        collisionObject_ = std::make_unique<btCollisionObject>();
        collisionObject_->setCollisionShape(shape_.get());
        // The pointer and tag let code holding a Bullet object find its way back to this collider.
        collisionObject_->setUserPointer(this);
        collisionObject_->setUserIndex(PhysicsWorld::kColliderTag);
        collisionObject_->setFriction(friction_);
        collisionObject_->setRestitution(bounciness_);
        int group = PhysicsLayer::Static;
        // Static colliders skip each other, since neither moves.
        int mask = static_cast<int>(PhysicsLayer::All & ~PhysicsLayer::Static);
        if (isTrigger_) {
            // Overlaps are still detected, but they push nothing.
            collisionObject_->setCollisionFlags(collisionObject_->getCollisionFlags() |
                                                btCollisionObject::CF_NO_CONTACT_RESPONSE);
            group = PhysicsLayer::Trigger;
            // A static trigger reports bodies only; one carried by a body also reports static colliders.
            unsigned m = PhysicsLayer::All & ~PhysicsLayer::Trigger;
            if (want == Placement::Static) m &= ~PhysicsLayer::Static;
            mask = static_cast<int>(m);
        }
        if (want == Placement::BodyTrigger) {
            body->triggers_.push_back(this);
            // Fills in the local pose that pushStaticPose() reads just below.
            refreshLocalPose();
        }
        pushStaticPose();
        // A static collider's bounds are refreshed only when it is moved, not every step.
        if (want == Placement::Static) collisionObject_->setActivationState(ISLAND_SLEEPING);
        // Bullet works out the object's bounds from its transform as it is added, so the pose is
        // set beforehand.
        pw.bullet().addCollisionObject(collisionObject_.get(), group, mask);
        // Despite its name the list also holds triggers carried by bodies.
        pw.statics_.push_back(this);
    }
    markSynced();
}

// Undoes whatever placement_ records, using the old owner and shape, so both must still be intact.
// A second call finds None and returns.
void Collider::detach(PhysicsWorld& pw) {
    switch (placement_) {
        case Placement::None:
            return;
        case Placement::Child:
            std::erase(owner_->colliders_, this);
            owner_->compound_->removeChildShape(shape_.get());
            owner_->shapeDirty_ = true;
            owner_->requeue();
            break;
        case Placement::Static:
        case Placement::BodyTrigger:
            // Bullet keeps a raw pointer, so the object leaves the world before it is destroyed.
            pw.bullet().removeCollisionObject(collisionObject_.get());
            collisionObject_.reset();
            std::erase(pw.statics_, this);
            // Static colliders have no owner.
            if (owner_) std::erase(owner_->triggers_, this);
            break;
    }
    pw.contacts_.forget(this);
    placement_ = Placement::None;
    owner_ = nullptr;
}

VELK_REFLECT(Collider, engine::Component) {
    t.property("center", &Collider::center, &Collider::setCenter)
        .property("isTrigger", &Collider::isTrigger, &Collider::setIsTrigger)
        .property("friction", &Collider::friction, &Collider::setFriction)
        .property("bounciness", &Collider::bounciness, &Collider::setBounciness);
}

}  // namespace engine
