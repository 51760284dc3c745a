/*
 * Builds and removes the Bullet constraint between a body and its connected body, or the world.
 * Enabling and disabling only set a flag and queue the joint; the physics world later calls apply,
 * which releases a constraint that no longer fits and builds a new one once the bodies are in. The
 * joint frames are kept between builds, so the rest pose survives a release.
 */
#include "engine/physics/Joint.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

namespace {
// The rotation whose x and y axes are `x` and (the part of) `y` perpendicular to it.
Quat basis(Vec3 x, Vec3 y) {
    x = x.normalized();
    // Unusable axes get a substitute. With x and y both (0, 1, 0) nothing of y is left after the
    // projection, and as |x.y| is 1, forward is taken instead of up.
    if (x.sqrLength() == 0) x = Vec3::right();
    y = y - x * Vec3::dot(x, y);
    if (y.sqrLength() < 1e-8f) y = std::fabs(x.y) < 0.9f ? Vec3::up() - x * x.y : Vec3::forward() - x * x.z;
    y = y.normalized();
    Vec3 z = Vec3::cross(x, y);
    btMatrix3x3 m(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    btQuaternion q;
    m.getRotation(q);
    return fromBt(q).normalized();
}
}  // namespace

Joint::Joint() = default;

Joint::~Joint() {
    if (physics_) physics_->forget(this);
}

void Joint::onEnable() {
    // Enlists once and stays enlisted while disabled. Without a physics world nothing happens
    // here; its constructor calls onEnable again for active joints.
    if (!physics_)
        if (auto* pw = world().service<PhysicsWorld>()) pw->enlist(this);
    if (!physics_) return;
    wanted_ = true;
    requeue();
}

void Joint::onDisable() {
    wanted_ = false;
    requeue();
}

void Joint::requeue() {
    if (physics_) physics_->queue(this);
}

RigidBody* Joint::ownBody() const {
    return getComponent<RigidBody>();
}

void Joint::release(PhysicsWorld& pw) {
    if (constraint_ && !builtB_ && builtA_) {
        // Read from Bullet: this may run while the body's object is being torn down.
        const btTransform& t = builtA_->bullet().getWorldTransform();
        leftRot_ = fromBt(t.getRotation());
        // Bullet's origin is the centre of mass, so the rotated offset is taken off to get the
        // object's position.
        leftPos_ = fromBt(t.getOrigin()) - leftRot_ * builtComOffset_;
        leftWorld_ = true;
    }
    // Must come before the reset, because Bullet holds a plain pointer to the constraint.
    if (constraint_) pw.bullet().removeConstraint(constraint_.get());
    constraint_.reset();
    builtA_ = builtB_ = nullptr;
}

void Joint::apply(PhysicsWorld& pw) {
    RigidBody* a = ownBody();
    RigidBody* b = connectedBody.get();
    bool want = wanted_ && isActiveAndEnabled() && a && a->isInWorld() && a != b && (!b || b->isInWorld());
    // A constraint built for other bodies is released first, so the build below never leaves two
    // in place.
    if (constraint_ && (!want || builtA_ != a || builtB_ != b)) release(pw);
    if (!want || constraint_) return;

    if (!framesKnown_ || (b ? framedFor_.get() != b : !framedToWorld_)) {
        // The rest pose is the pose of the first build with this connected body.
        Transform& ta = a->transform();
        // The anchor is scaled into world units: scale 2 and anchor (1, 0, 0) put it 2 units out.
        frameAPos_ = Vec3::scale(ta.lossyScale(), anchor);
        frameARot_ = basis(axis, secondaryAxis());
        Vec3 worldPos = ta.position() + ta.rotation() * frameAPos_;
        Quat worldRot = ta.rotation() * frameARot_;
        if (b) {
            Quat inv = b->transform().rotation().inverse();
            frameBPos_ = inv * (worldPos - b->transform().position());
            frameBRot_ = (inv * worldRot).normalized();
        } else {
            frameBPos_ = worldPos;
            frameBRot_ = worldRot;
        }
        framesKnown_ = true;
        framedFor_ = b;
        framedToWorld_ = !b;
    } else if (!b && leftWorld_) {
        Transform& ta = a->transform();
        // Applies the body's move to the anchor: a body released at x = 0 and back at x = 5,
        // unturned, shifts it by 5.
        Quat turn = (ta.rotation() * leftRot_.inverse()).normalized();
        frameBPos_ = ta.position() + turn * (frameBPos_ - leftPos_);
        frameBRot_ = (turn * frameBRot_).normalized();
    }
    leftWorld_ = false;
    // Bullet's frames are relative to each body's centre of mass.
    btTransform fa = toBt(frameAPos_ - a->comOffset_, frameARot_);
    btTransform fb = b ? toBt(frameBPos_ - b->comOffset_, frameBRot_) : toBt(frameBPos_, frameBRot_);
    btRigidBody& other = b ? b->bullet() : btTypedConstraint::getFixedBody();
    constraint_ = createConstraint(a->bullet(), other, fa, fb);
    // The flag is inverted because Bullet's parameter disables collisions between the linked
    // bodies.
    pw.bullet().addConstraint(constraint_.get(), !enableCollision);
    builtA_ = a;
    builtB_ = b;
    builtComOffset_ = a->comOffset_;
}

VELK_REFLECT(Joint, engine::Component) {
    t.field("connectedBody", &Joint::connectedBody)
        .field("anchor", &Joint::anchor)
        .field("axis", &Joint::axis)
        .field("enableCollision", &Joint::enableCollision);
}

}  // namespace engine
