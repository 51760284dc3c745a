// The riding half of bikeController: what one physics step does while the ride is alive.
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/math/Quat.h"
#include "engine/math/Scalar.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/WheelHit.h"
#include "game/audio/SoundController.h"
#include "game/controls/InputController.h"
#include "game/core/Extensions.h"
#include "game/ride/bikeController.h"

namespace game {

namespace {
constexpr float kFrontBrakePerMass = 2200;
constexpr float kRearBrakePerMass = 1200;
constexpr float kThrottleAngularDrag = 3;
constexpr float kAirAngularDrag = 0.1f;
constexpr float kDownforce = 220;
constexpr float kStuckPush = 15000;
constexpr float kStuckSeconds = 0.3f;
const float kStuckUprightCos = std::cos(45 * engine::mathf::Deg2Rad);
constexpr float kCounterForce = 100;
constexpr float kFootDownBelowSpeed = 1;
constexpr float kFootUpAboveSpeed = 2;
constexpr float kFootDownInterval = 1;
constexpr float kVisualsBelowSpeed = 1;
const engine::Quat kUpright = engine::Quat::euler(0, 90, 0);
}  // namespace

void bikeController::OnAlive() {
    engine::RigidBody* body = bikeRigidBody.get();
    engine::WheelCollider* front = wheel(0);
    engine::WheelCollider* rear = wheel(1);
    if (!body || !front || !rear) return;  // a bike needs its body and both wheels
    const float dt = time().fixedDeltaTime;

    if (centerOfMass) body->setCenterOfMass(centerOfMass->localPosition());
    bikeVelocity = body->velocity();
    if (InputController* in = inputScript.get()) {
        horizontal = in->horizontalAxis;
        Vertical = in->VerticalAxis;
    }
    if (engine::Animator* anim = CharAnimator.get()) {
        anim->setFloat("posex", horizontal);
        anim->setFloat("posey", Vertical);
    }
    if (engine::AudioSource* engineSound = SoundController::engineSound.get())
        engineSound->setPitch(Vertical > 0 ? 1.2f : 1.0f);

    const bool frontDown = front->isGrounded();
    if (Vertical != 0) {
        front->brakeTorque = 0;
        rear->brakeTorque = 0;
        front->motorTorque = rear->motorTorque = ForwardSpeed * Vertical * SpeedMultipler;
        body->setDrag(0);
        body->setAngularDrag(kThrottleAngularDrag);
    } else if (frontDown) {
        front->motorTorque = 0;
        rear->motorTorque = 0;
        front->brakeTorque = body->mass() * kFrontBrakePerMass;
        rear->brakeTorque = body->mass() * kRearBrakePerMass;
    }
    // Released in the air the torques of the last step keep acting.

    if (body->drag() != 0 && !frontDown) {
        body->setDrag(0);
        body->setAngularDrag(kAirAngularDrag);
    }

    const float levelTime = static_cast<float>(time().timeSinceLevelLoad);
    const float speed = bikeVelocity.length();
    if (frontDown && !isFootDown && speed < kFootDownBelowSpeed &&
        levelTime - lastFootTime > kFootDownInterval) {
        if (engine::Animator* anim = CharAnimator.get()) anim->setTrigger("FootDown");
        lastFootTime = levelTime;
        isFootDown = true;
    }
    if (isFootDown && speed > kFootUpAboveSpeed) isFootDown = false;

    const bool rearDown = rear->isGrounded();
    if (!rearDown) {
        // Leaning back acts twice as strongly; the lean is degrees of pitch per step.
        if (horizontal < 0) horizontal = 2 * horizontal;
        const engine::Vec3 e = transform().localEulerAngles();
        body->setRotation(engine::Quat::euler(e.x + horizontal, e.y, e.z));
    }
    if (horizontal != 0 && !(frontDown && rearDown))
        body->setRotation(engine::Quat::slerp(body->rotation(), kUpright, dt));

    if (rearDown)
        body->addForceAtPosition(engine::Vec3(0, -1, 0) * SpeedMultipler * kDownforce * forceScale(),
                                 front->transform().position());

    stuckPush(dt);

    if (bikeVelocity.x < -MaxRearMoveVel)
        body->setVelocity({-MaxRearMoveVel, bikeVelocity.y, 0});
    else if (bikeVelocity.x > MaxMoveVel)
        body->setVelocity({MaxMoveVel, bikeVelocity.y, 0});
    // Uses the x read at the start of the step, so it overrides the horizontal limit when both apply.
    if (bikeVelocity.y > MaxHeightVelocity) body->setVelocity({bikeVelocity.x, MaxHeightVelocity, 0});

    definiteSpeedChanges();
    WheelVisuals();

    const engine::Vec3 p = body->position();
    body->setPosition({p.x, p.y, 0});
}

float bikeController::forceScale() const {
    const engine::RigidBody* body = bikeRigidBody.get();
    return body ? body->mass() / kForceReferenceMass : 1;
}

// Frees a bike held up at full throttle (a wheel caught on a step, a nose against a block) with a kick along
// the ground it stands on. Only a bike on a wheel and near upright is pushed, so a bike reared up against a
// wall is never thrown up it; and only throttle held without a break counts, so a start from standstill,
// which is moving within a few steps, never fires it.
void bikeController::stuckPush(float dt) {
    engine::RigidBody* body = bikeRigidBody.get();
    engine::WheelCollider* front = wheel(0);
    engine::WheelCollider* rear = wheel(1);
    engine::WheelHit ground;
    const bool onWheel = (rear->isGrounded() && rear->getGroundHit(ground)) ||
                         (front->isGrounded() && front->getGroundHit(ground));
    const bool upright = engine::Vec3::dot(transform().up(), engine::Vec3::up()) >= kStuckUprightCos;
    if (!(Vertical > 0 && bikeVelocity.x < 1 && onWheel && upright)) {
        stuckTime = 0;
        return;
    }
    stuckTime += dt;
    if (stuckTime <= kStuckSeconds) return;
    stuckTime = 0;
    const engine::Vec3 n = ground.normal;
    engine::Vec3 along = transform().forward() - n * engine::Vec3::dot(transform().forward(), n);
    if (along.sqrLength() < 1e-6f) return;
    body->addForce(along.normalized() * SpeedMultipler * kStuckPush * forceScale());
}

void bikeController::definiteSpeedChanges() {
    engine::RigidBody* body = bikeRigidBody.get();
    if (!body) return;
    const engine::Vec3 v = body->velocity();
    if ((Vertical > 0 && v.x < 0) || (Vertical < 0 && v.x > 0))
        body->addForce(transform().right() * SpeedMultipler * Vertical * kCounterForce * forceScale());
}

void bikeController::WheelVisuals() {
    // The visuals freeze while the bike is nearly still.
    if (bikeVelocity.length() < kVisualsBelowSpeed) return;
    engine::WheelCollider* front = wheel(0);
    engine::WheelCollider* rear = wheel(1);
    engine::Transform* dummy = WorldToLocalDumyTrans.get();
    if (!front || !rear || !dummy) return;
    auto mesh = [this](int i) {
        return i < static_cast<int>(WheelMesh.size()) ? WheelMesh[i].get() : nullptr;
    };

    rear->getWorldPose(pos, rot);
    if (engine::Transform* m = mesh(1)) m->setRotation(rot);
    dummy->setPosition(pos);
    backWheelLocalPos = dummy->localPosition().y;
    // The clamp's bounds are in falling order, so the swing arm takes only one of the two end angles.
    if (engine::Transform* arm = RearSuspensionTrans.get())
        arm->setLocalEulerAngles(
            {Extensions::Remap(backWheelLocalPos, 0.5570266f, 0.3569999f, -2, -8.39f, true), 0, 0});

    front->getWorldPose(pos, rot);
    dummy->setPosition(pos);
    localY = dummy->localPosition().y;
    const float t = Extensions::Remap(localY, 0.288f, 0.5570255f, 1, 0, true);
    if (teleScopeSuspensionRange.size() >= 2)
        finalSusPos = engine::Vec3::lerp(teleScopeSuspensionRange[0], teleScopeSuspensionRange[1], t);
    if (engine::Transform* fork = FrontSuspensionTrans.get()) fork->setLocalPosition(finalSusPos);

    front->getWorldPose(pos, rot);
    if (engine::Transform* m = mesh(0)) m->setRotation(rot);
}

}  // namespace game
