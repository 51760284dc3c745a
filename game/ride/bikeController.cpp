#include "game/ride/bikeController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "game/audio/LoopSounds.h"
#include "game/controls/CameraController.h"
#include "game/controls/InputController.h"
#include "game/core/VelkEvents.h"

namespace game {

void bikeController::onCreate() {
    if (engine::Object* rider = PlayerObject.get()) rider->setActive(true);
    if (engine::Object* ragdoll = RagdollObject.get()) ragdoll->setActive(false);
    playerState = PlayerStates::Idle;
    if (engine::Object* start = world().findWithTag("StartSpawnPoint"))
        CurrentCheckPoint = &start->transform();
    RetryCountLeft = 0;
}

void bikeController::onEnable() {
    Velk::onEnable();
    // The handle is filled in onStart, so this has an effect only when the bike is enabled after
    // that.
    if (CameraController* cam = camScript.get()) cam->followOnItsOwn(false);
    subscribe(VelkEvents::OnGameStart, &bikeController::OnGameStart);
    subscribe(VelkEvents::OnPlayerRespawn, &bikeController::OnPlayerRespawn);
    subscribe(VelkEvents::OnGameComplete, &bikeController::OnGameComplete);
    subscribe(VelkEvents::OnGameEnd, &bikeController::OnGameEnd);
}

// Runs too when the finish or the game's end switches the controller off; playerState is left as
// it was.
void bikeController::onDisable() {
    Velk::onDisable();
    // Nothing drives the camera from here on: it follows the bike (or where it lies) by itself.
    if (CameraController* cam = camScript.get()) cam->followOnItsOwn(true);
    // The wheels keep the last torque they were given: a switched-off bike must not drive itself on.
    for (int i = 0; i < 2; ++i)
        if (engine::WheelCollider* w = wheel(i)) w->motorTorque = 0;
}

void bikeController::onStart() {
    camScript = world().findObjectOfType<CameraController>();
    if (CameraController* cam = camScript.get()) cam->target = camTarget;
    // Until this is set, the riding step, the ride locks and the recovery check all do nothing.
    bikeRigidBody = getComponent<engine::RigidBody>();
    // Frames and physics steps do not line up: the bike and the rider's ragdoll are drawn between steps.
    for (engine::RigidBody* b : object()->getComponentsInChildren<engine::RigidBody>(true))
        b->setInterpolation(engine::RigidbodyInterpolation::Interpolate);
    // While this flag is true RespawnAtCheckPoint returns at once, so a new ride has to clear it.
    IsGameOver = false;
    inputScript = world().findObjectOfType<InputController>();
    PlayLoopSpound(LoopSounds::EngineSound);
}

void bikeController::onUpdate() {
    Vertical = std::clamp(Vertical, -1.0f, 1.0f);
    // An enabled bike has told the camera not to follow on its own, so this call moves it each
    // frame.
    if (CameraController* cam = camScript.get()) cam->UpdateCam();
}

// A single NaN or infinity among the 13 numbers of position, velocity, spin and rotation is enough
// to trigger the recovery.
bool bikeController::recoverNonFiniteBody() {
    engine::RigidBody* body = bikeRigidBody.get();
    if (!body) return false;
    const auto finite = [](const engine::Vec3& v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    };
    const engine::Quat q = body->rotation();
    if (finite(body->position()) && finite(body->velocity()) && finite(body->angularVelocity()) &&
        std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w))
        return false;
    engine::log::error(
        "bikeController: the bike's physics state is not finite; putting it back at its checkpoint");
    // RespawnAtCheckPoint resets linear velocity but not spin, so a non-finite spin must be
    // cleared here first.
    for (engine::RigidBody* b : object()->getComponentsInChildren<engine::RigidBody>()) {
        b->setVelocity({});
        b->setAngularVelocity({});
    }
    // This raises the respawn event like any other respawn, so a recovery also uses up one of the
    // allowed tries.
    RespawnAtCheckPoint();
    return true;
}

void bikeController::onFixedUpdate() {
    // Comes first because the riding step computes forces and rotations from the body's state, and
    // non-finite values would spread through them. After a recovery the rest of this step is
    // skipped.
    if (recoverNonFiniteBody()) return;
    // Tested before the state, since the respawn that uses up the last try also sets Alive; in the
    // other order the bike would be ridden on.
    if (RetryCountLeft >= TotalRetryCount) {
        playerState = PlayerStates::GameOver;
        gameOver();
    } else if (playerState == PlayerStates::GameOver) {
        gameOver();
    } else if (playerState == PlayerStates::Alive) {
        const engine::Vec3 forward = transform().forward();
        // For unit vectors this is the cosine of the angle between the nose and world x: 1 when
        // level, about 0.71 at 45 degrees. Below 0.2, beyond roughly 78 degrees, the bike counts
        // as flipped.
        DotProduct = engine::Vec3::dot(engine::Vec3::right(), forward);
        BikeFilpped = static_cast<double>(DotProduct) < 0.2;
        OnAlive();
        // A wheel on the ground overrules the angle, so a bike at 85 degrees with one wheel
        // touching is not flipped.
        if (BikeFilpped && (wheelGrounded(0) || wheelGrounded(1))) BikeFilpped = false;
    }
}

void bikeController::OnGameStart(const Sender&, const EventArgs&) {
    playerState = PlayerStates::Alive;
}

// Gives null for an index past the end or an empty handle, so a bike with fewer wheels is
// tolerated; a negative index is not checked for.
engine::WheelCollider* bikeController::wheel(int i) const {
    return i < static_cast<int>(wheelColliders.size()) ? wheelColliders[i].get() : nullptr;
}

// A missing wheel counts as off the ground.
bool bikeController::wheelGrounded(int i) const {
    const engine::WheelCollider* w = wheel(i);
    return w && w->isGrounded();
}

// crash and fall pass the name RespawnAtCheckPoint to invoke as a string, so renaming that method
// means changing it there as well as here.
VELK_REFLECT(bikeController, Velk) {
    t.field("playerState", &bikeController::playerState)
        .field("wheelColliders", &bikeController::wheelColliders)
        .field("WheelMesh", &bikeController::WheelMesh)
        .field("teleScopeSuspensionRange", &bikeController::teleScopeSuspensionRange)
        .field("WorldToLocalDumyTrans", &bikeController::WorldToLocalDumyTrans)
        .field("centerOfMass", &bikeController::centerOfMass)
        .field("FrontSuspensionTrans", &bikeController::FrontSuspensionTrans)
        .field("RearSuspensionTrans", &bikeController::RearSuspensionTrans)
        .field("camTarget", &bikeController::camTarget)
        .field("CharAnimator", &bikeController::CharAnimator)
        .field("horizontal", &bikeController::horizontal)
        .field("Vertical", &bikeController::Vertical)
        .field("MaxMoveVel", &bikeController::MaxMoveVel)
        .field("MaxRearMoveVel", &bikeController::MaxRearMoveVel)
        .field("MaxHeightVelocity", &bikeController::MaxHeightVelocity)
        .field("JumpForce", &bikeController::JumpForce)
        .field("backTireJumpForceMul", &bikeController::backTireJumpForceMul)
        .field("jumpVector", &bikeController::jumpVector)
        .field("StuckJump", &bikeController::StuckJump)
        .field("ForwardSpeed", &bikeController::ForwardSpeed)
        .field("RotatingSpeed", &bikeController::RotatingSpeed)
        .field("SpeedMultipler", &bikeController::SpeedMultipler)
        .field("CurrentCheckPoint", &bikeController::CurrentCheckPoint)
        .field("PlayerObject", &bikeController::PlayerObject)
        .field("RagdollObject", &bikeController::RagdollObject)
        .field("BikeColliders", &bikeController::BikeColliders)
        .field("stuckTime", &bikeController::stuckTime)
        .field("DotProduct", &bikeController::DotProduct)
        .field("localY", &bikeController::localY)
        .field("backWheelLocalPos", &bikeController::backWheelLocalPos)
        .op("RespawnAtCheckPoint", &bikeController::RespawnAtCheckPoint)
        .op("ReStartLevel", &bikeController::ReStartLevel)
        .op("OnAlive", &bikeController::OnAlive)
        .op("definiteSpeedChanges", &bikeController::definiteSpeedChanges)
        .op("WheelVisuals", &bikeController::WheelVisuals);
}

}  // namespace game
