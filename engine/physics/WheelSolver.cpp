#include "engine/physics/WheelSolver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/math/Scalar.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

namespace {
constexpr int kIterations = 10;
// Slip is measured against the ground speed, but never against less than this (units per second).
constexpr float kSlipSpeedFloor = 1.0f;

// The body's state as the step would leave it: the wheels' impulses are tried out on it.
struct Motion {
    btVector3 v, w;
    btVector3 linearFactor, angularFactor;
    btMatrix3x3 invInertia;
    float invMass;

    // Velocity change along d at r for a unit impulse along d there (what Bullet's integration gives).
    float response(const btVector3& d, const btVector3& r) const {
        btVector3 dl = d * linearFactor;
        btVector3 dw = invInertia * (r.cross(dl) * angularFactor);
        return d.dot(dl * invMass + dw.cross(r));
    }
    void push(const btVector3& impulse, const btVector3& r) {
        btVector3 il = impulse * linearFactor;
        v += il * invMass;
        w += invInertia * (r.cross(il) * angularFactor);
    }
    btVector3 at(const btVector3& r) const { return v + w.cross(r); }
};

btVector3 groundVelocity(const RigidBody* ground, const btVector3& point) {
    if (!ground || !ground->isInWorld() || ground->isKinematic()) return {0, 0, 0};
    return toBt(ground->pointVelocity(fromBt(point)));
}
}  // namespace

// How the body's weight shares out over its wheels at rest: the lever rule about the centre of mass,
// in the body's ground plane (its local x-z).
void WheelSolver::computeSprungMasses(RigidBody& body, const std::vector<WheelCollider*>& wheels) {
    const float mass = body.mass();
    const size_t n = wheels.size();
    local_.clear();
    Quat inv = body.transform().rotation().inverse();
    Vec3 com = body.worldCenterOfMass();
    for (auto* w : wheels) local_.push_back(inv * (w->attachPoint() - com));
    if (n == 1) {
        wheels[0]->sprungMass_ = mass;
        return;
    }
    if (n == 2) {
        Vec3 p0 = local_[0], d = local_[1] - local_[0];
        float len2 = d.x * d.x + d.z * d.z;
        float t = len2 > 1e-8f ? mathf::clamp(-(p0.x * d.x + p0.z * d.z) / len2, 0.0f, 1.0f) : 0.5f;
        wheels[0]->sprungMass_ = mass * (1 - t);
        wheels[1]->sprungMass_ = mass * t;
        return;
    }
    // Least-norm masses with the right total and no moment about the centre of mass.
    double s[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    for (auto& p : local_) {
        double row[3] = {1, p.x, p.z};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) s[i][j] += row[i] * row[j];
    }
    double det = s[0][0] * (s[1][1] * s[2][2] - s[1][2] * s[2][1]) -
                 s[0][1] * (s[1][0] * s[2][2] - s[1][2] * s[2][0]) +
                 s[0][2] * (s[1][0] * s[2][1] - s[1][1] * s[2][0]);
    if (std::fabs(det) < 1e-9) {
        for (auto* w : wheels) w->sprungMass_ = mass / static_cast<float>(n);
        return;
    }
    // y = S^-1 (mass, 0, 0): the first column of the inverse times the mass.
    double y0 = (s[1][1] * s[2][2] - s[1][2] * s[2][1]) / det * mass;
    double y1 = -(s[1][0] * s[2][2] - s[1][2] * s[2][0]) / det * mass;
    double y2 = (s[1][0] * s[2][1] - s[1][1] * s[2][0]) / det * mass;
    double total = 0;
    for (size_t i = 0; i < n; ++i) {
        double m = std::max(0.0, y0 + y1 * local_[i].x + y2 * local_[i].z);
        wheels[i]->sprungMass_ = static_cast<float>(m);
        total += m;
    }
    for (auto* w : wheels)
        w->sprungMass_ = total > 0 ? static_cast<float>(w->sprungMass_ * mass / total) : mass / n;
}

void WheelSolver::solve(PhysicsWorld& pw, RigidBody& body, const std::vector<WheelCollider*>& wheels,
                        float dt) {
    btRigidBody& rb = body.bullet();
    computeSprungMasses(body, wheels);

    Motion m;
    m.linearFactor = rb.getLinearFactor();
    m.angularFactor = rb.getAngularFactor();
    m.invInertia = rb.getInvInertiaTensorWorld();
    m.invMass = rb.getInvMass();
    const btVector3 g = rb.getGravity();
    // Gravity and the forces already applied this step, as Bullet will integrate them.
    m.v = rb.getLinearVelocity() + (g * m.linearFactor + rb.getTotalForce() * m.invMass) * dt;
    m.w = rb.getAngularVelocity() + m.invInertia * rb.getTotalTorque() * dt;
    const btVector3 com = rb.getCenterOfMassPosition();
    const float weight = g.length();

    contacts_.clear();
    for (WheelCollider* wheel : wheels) {
        WheelCollider& wh = *wheel;
        Transform& t = wh.transform();
        const Vec3 up = t.up();
        const Vec3 top = wh.attachPoint();
        const float travel = std::max(wh.suspensionDistance, 0.0f);
        const float radius = std::max(wh.radius, 1e-3f);
        RaycastHit hit;
        if (!pw.castWheelRay(top, top - up * (travel + radius), &rb, hit)) {
            wh.grounded_ = false;
            wh.lastImpulse_ = Vec3{};
            wh.extension_ = travel;
            wh.spinFreely(dt);
            continue;
        }
        wh.grounded_ = true;
        wh.extension_ = mathf::clamp(hit.distance - radius, 0.0f, travel);

        Contact c;
        c.wheel = &wh;
        c.ground = hit.rigidbody;
        btVector3 point = toBt(hit.point);
        btVector3 n = toBt(hit.normal);
        btVector3 rel = point - com;
        c.rel = fromBt(rel);
        c.normal = hit.normal;

        // The spring and damper, preloaded with the wheel's share of the weight so that rest is at
        // targetPosition.
        const JointSpring& sp = wh.suspensionSpring;
        c.spring = std::max(sp.spring, 0.0f);
        c.damper = std::max(sp.damper, 0.0f);
        c.springPush =
            wh.sprungMass_ * weight +
            c.spring * ((travel - wh.extension_) - (1 - mathf::clamp01(sp.targetPosition)) * travel);
        c.bottomed = wh.extension_ <= 0;

        // The tyre's axes on the ground.
        Vec3 heading = Quat::angleAxis(wh.steerAngle, up) * t.forward();
        btVector3 f = toBt(heading) - n * n.dot(toBt(heading));
        if (f.length2() < 1e-8f) f = n.cross(toBt(t.right()));
        f.normalize();
        btVector3 s = n.cross(f).normalized();
        c.forward = fromBt(f);
        c.side = fromBt(s);

        // Slip from the motion at the start of the step.
        btVector3 v0 = rb.getVelocityInLocalPoint(rel) - groundVelocity(c.ground, point);
        float vf = v0.dot(f), vs = v0.dot(s);
        float speed = std::max(std::fabs(vf), kSlipSpeedFloor);
        float forwardSlip = (wh.spin_ * radius - vf) / speed;
        float sideSlip = vs / speed;
        c.forwardGrip = wh.forwardFriction.limit(forwardSlip);
        c.sideGrip = wh.sidewaysFriction.limit(sideSlip);
        // Motor and spin friction act on the wheel before the tyre and the brake have their say.
        c.spin0 = wh.drivenSpin(dt);

        wh.hit_ = WheelHit{hit.point, hit.normal, c.forward, c.side, 0, forwardSlip, sideSlip, hit.collider};
        // Start from last step's impulses: resting and holding loads barely change between steps.
        c.jn = wh.lastImpulse_.x;
        c.jf = wh.lastImpulse_.y;
        c.js = wh.lastImpulse_.z;
        m.push(n * c.jn + f * c.jf + s * c.js, rel);
        contacts_.push_back(c);
    }

    // What stays the same through the iterations: the body's response at each contact, the ground's speed.
    for (Contact& c : contacts_) {
        btVector3 rel = toBt(c.rel);
        c.kn = m.response(toBt(c.normal), rel);
        c.kf = m.response(toBt(c.forward), rel);
        c.ks = m.response(toBt(c.side), rel);
        c.groundAt = fromBt(groundVelocity(c.ground, rel + com));
    }

    // The wheels take turns; each one's suspension, grip and brake are solved exactly against the body.
    for (int it = 0; it < kIterations; ++it) {
        for (Contact& c : contacts_) {
            WheelCollider& wh = *c.wheel;
            btVector3 rel = toBt(c.rel), n = toBt(c.normal), f = toBt(c.forward), s = toBt(c.side);
            m.push(-(n * c.jn + f * c.jf + s * c.js), rel);
            const btVector3 groundAt = toBt(c.groundAt);

            // Suspension, implicit in the speed at the end of the step so a stiff damper cannot ring.
            const float kn = c.kn;
            const float soft = c.damper + c.spring * dt;
            const float closing = -(m.at(rel) - groundAt).dot(n);
            float jn = dt * (c.springPush + soft * closing) / (1 + dt * kn * soft);
            jn = std::max(jn, 0.0f);
            if (c.bottomed && kn > 0) {
                // Bottomed out: the stop takes whatever closing speed the spring leaves.
                float left = closing - jn * kn;
                if (left > 0) jn += left / kn;
            }
            c.jn = jn;
            m.push(n * jn, rel);

            btVector3 vc = m.at(rel) - groundAt;
            float vf = vc.dot(f), vs = vc.dot(s);
            // Along the tyre: the impulse j on the body and the brake's part b (both as surface speeds)
            // such that the tyre rolls without slipping and the brake holds the wheel if it can.
            const float radius = std::max(wh.radius, 1e-3f);
            const float inertia = wh.inertia();
            const float a = radius * radius / inertia;  // surface speed lost per unit of tyre impulse
            const float k = std::max(c.kf, 1e-9f);
            const float w0 = c.spin0 * radius;
            const float brakeMax = std::max(wh.brakeTorque, 0.0f) * dt * radius / inertia;
            const float forwardLimit = c.forwardGrip * jn;
            float b = mathf::clamp(-(vf * a / k + w0), -brakeMax, brakeMax);
            float j = (w0 + b - vf) / (a + k);
            if (std::fabs(j) > forwardLimit) {
                j = std::copysign(forwardLimit, j);
                b = mathf::clamp(-(w0 - a * j), -brakeMax, brakeMax);
            }
            c.jf = j;
            c.spinAfter = (w0 - a * j + b) / radius;

            float ks = c.ks;
            float sideLimit = c.sideGrip * jn;
            c.js = ks > 1e-9f ? mathf::clamp(-vs / ks, -sideLimit, sideLimit) : 0.0f;
            m.push(f * c.jf + s * c.js, rel);
        }
    }

    for (size_t i = 0; i < contacts_.size(); ++i) {
        Contact& c = contacts_[i];
        btVector3 rel = toBt(c.rel);
        btVector3 force = (toBt(c.normal) * c.jn + toBt(c.forward) * c.jf + toBt(c.side) * c.js) / dt;
        rb.applyForce(force, rel);
        if (c.ground && c.ground->isInWorld() && !c.ground->isKinematic()) {
            btRigidBody& other = c.ground->bullet();
            other.applyForce(-force, rel + com - other.getCenterOfMassPosition());
        }
        WheelCollider& wh = *c.wheel;
        wh.hit_.force = c.jn / dt;
        wh.lastImpulse_ = {c.jn, c.jf, c.js};
        wh.spin_ = c.spinAfter;
        wh.turn(dt);
    }
}

}  // namespace engine
