/*
 * Keeps one wheel's state between physics steps and does the spin arithmetic for WheelSolver. On
 * the ground the solver starts from drivenSpin, works out tyre and brake, stores the new spin and
 * then calls turn; off the ground it calls spinFreely instead. The speed, ground hit, suspension
 * extension and roll angle reported here are those the last step stored.
 */
#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Scalar.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

WheelCollider::~WheelCollider() {
    if (physics_) physics_->forget(this);
}

void WheelCollider::onEnable() {
    if (!physics_)
        if (auto* pw = world().service<PhysicsWorld>()) pw->enlist(this);
}

void WheelCollider::onDisable() {
    grounded_ = false;
    // The solver starts from these impulses, so a wheel enabled again must not begin with a stale
    // load. The spin is kept.
    lastImpulse_ = Vec3{};
}

RigidBody* WheelCollider::attachedRigidbody() const {
    return object()->getComponentInParent<RigidBody>();
}

Vec3 WheelCollider::attachPoint() const {
    return transform().transformPoint(center);
}

float WheelCollider::inertia() const {
    // The floors on radius and mass keep the result above zero, because the spin methods and the
    // solver divide by it.
    float r = std::max(radius, 1e-3f);
    return 0.5f * std::max(mass, 1e-3f) * r * r;
}

bool WheelCollider::getGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const {
    Transform& t = transform();
    position = attachPoint() - t.up() * extension_;
    // Steering comes before roll, so the axle turns with the steer angle and the wheel rolls about
    // the steered axle.
    rotation = t.rotation() * Quat::angleAxis(steerAngle, Vec3::up()) *
               Quat::angleAxis(angle_ * mathf::Rad2Deg, Vec3::right());
}

float WheelCollider::rpm() const {
    return spin_ * 60.0f / (2 * mathf::PI);
}

float WheelCollider::drivenSpin(float dt) const {
    return spin_ + (motorTorque - wheelDampingRate * spin_) * dt / inertia();
}

void WheelCollider::turn(float dt) {
    angle_ = std::fmod(angle_ + spin_ * dt, 2 * mathf::PI);
}

void WheelCollider::spinFreely(float dt) {
    spin_ = drivenSpin(dt);
    float brake = std::max(brakeTorque, 0.0f) * dt / inertia();
    // The brake can stop the wheel but not reverse it: spin 2 with brake 0.5 leaves 1.5, with
    // brake 3 leaves 0.
    spin_ = std::fabs(spin_) <= brake ? 0.0f : spin_ - std::copysign(brake, spin_);
    turn(dt);
    hit_ = WheelHit{};
}

VELK_REFLECT(WheelCollider, engine::Component) {
    t.field("center", &WheelCollider::center)
        .field("radius", &WheelCollider::radius)
        .field("suspensionDistance", &WheelCollider::suspensionDistance)
        .field("suspensionSpring", &WheelCollider::suspensionSpring)
        .field("mass", &WheelCollider::mass)
        .field("wheelDampingRate", &WheelCollider::wheelDampingRate)
        .field("forwardFriction", &WheelCollider::forwardFriction)
        .field("sidewaysFriction", &WheelCollider::sidewaysFriction)
        .field("motorTorque", &WheelCollider::motorTorque)
        .field("brakeTorque", &WheelCollider::brakeTorque)
        .field("steerAngle", &WheelCollider::steerAngle);
}

}  // namespace engine
