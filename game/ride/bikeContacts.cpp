// The contact half of bikeController: crashes, falls, checkpoints, the finish, the respawn and game over.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "game/audio/SingleShotSounds.h"
#include "game/controls/CameraController.h"
#include "game/core/VelkEvents.h"
#include "game/ride/bikeController.h"

namespace game {

namespace {
constexpr float kCrashRespawnDelay = 2;
constexpr float kFallRespawnDelay = 3;
constexpr float kFallExplosionForce = 1000;
constexpr float kFallExplosionRadius = 20;
constexpr float kFallExplosionUpwards = 0.2f;
constexpr float kRespawnBrakePerMass = 2200;

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}
}  // namespace

// The bike may move in the x-y plane and only pitch.
void bikeController::setRideLocks() {
    if (engine::RigidBody* body = bikeRigidBody.get())
        body->setConstraints(engine::RigidbodyConstraints::FreezePositionZ |
                             engine::RigidbodyConstraints::FreezeRotationY |
                             engine::RigidbodyConstraints::FreezeRotationZ);
}

void bikeController::swapRiderForRagdoll() {
    if (engine::Object* rider = PlayerObject.get()) rider->setActive(false);
    if (engine::Object* ragdoll = RagdollObject.get()) ragdoll->setActive(true);
}

void bikeController::onCollisionEnter(const engine::Collision& collision) {
    if (canDetectFall && contains(collision.tag(), "Obstacle")) crash(collision);
    isVechileOnground = true;
}

void bikeController::onCollisionStay(const engine::Collision&) {
    isVechileOnground = true;
}

void bikeController::onCollisionExit(const engine::Collision&) {
    isVechileOnground = false;
}

void bikeController::crash(const engine::Collision& collision) {
    // The bike and the ragdoll pass through the obstacle until the next respawn re-arms it.
    if (engine::Collider* c = collision.collider) c->setEnabled(false);
    PlayerSingleShotSound(SingleShotSounds::ObstacleHit);
    PlayerSingleShotSound(SingleShotSounds::PlayerDeath);
    if (engine::RigidBody* body = bikeRigidBody.get())
        body->setConstraints(engine::RigidbodyConstraints::None);
    engine::log::info("Hit");
    swapRiderForRagdoll();
    canDetectFall = false;
    VelkEvents::OnPlayerCrash.raise();
    // The state stays Alive: the unlocked bike is still driven until the respawn.
    invoke("RespawnAtCheckPoint", kCrashRespawnDelay);
}

void bikeController::onTriggerEnter(engine::Collider& other) {
    engine::Object* trigger = other.object();
    // Which trigger the bike rode into: the log file's trace of a ride, kept off standard error.
    engine::log::detail(trigger->name());
    if (contains(trigger->tag(), "Fall") && canDetectFall) fall();
    if (contains(trigger->name(), "CheckPoint")) {
        if (trigger->transform().childCount() > 0)
            CurrentCheckPoint = trigger->transform().child(0);
        else
            engine::log::warning("checkpoint '" + trigger->name() +
                                 "' has no child to mark its respawn point");
    }
    if (contains(trigger->name(), "LevelComplete")) finish(other);
}

void bikeController::fall() {
    canDetectFall = false;
    VelkEvents::OnPlayerCrash.raise();
    invoke("RespawnAtCheckPoint", kFallRespawnDelay);
    if (CameraController* cam = camScript.get()) cam->followPlayer = followplayerState::Stop;
    engine::RigidBody* body = bikeRigidBody.get();
    if (body) body->setVelocity({});
    swapRiderForRagdoll();
    if (body) {
        body->setConstraints(engine::RigidbodyConstraints::None);
        // A blow, not a force held for one step: that would barely lift a bike of our riders' weight.
        body->addExplosionForce(kFallExplosionForce * forceScale(), transform().position(),
                                kFallExplosionRadius, kFallExplosionUpwards, engine::ForceMode::Impulse);
    }
    playerState = PlayerStates::none;
    // The ragdoll stays where it fell instead of flying off with the bike.
    if (engine::Object* ragdoll = RagdollObject.get()) ragdoll->transform().setParent(nullptr);
}

void bikeController::finish(engine::Collider& trigger) {
    PlayerSingleShotSound(SingleShotSounds::GameComplete);
    trigger.setEnabled(false);  // the finish fires once
    VelkEvents::OnGameComplete.raise();
}

void bikeController::RespawnAtCheckPoint() {
    // A respawn still due when the run is over does nothing: after game over, and after the finish (the
    // controller is off), where it would pull the finished bike back to the checkpoint.
    if (IsGameOver || !enabled()) return;
    canDetectFall = true;
    VelkEvents::OnPlayerRespawn.raise();
    if (engine::Object* ragdoll = RagdollObject.get()) ragdoll->transform().setParent(&transform());
    playerState = PlayerStates::Alive;
    setRideLocks();
    if (CameraController* cam = camScript.get()) cam->followPlayer = followplayerState::Follow;
    if (engine::Object* rider = PlayerObject.get()) rider->setActive(true);
    if (engine::Object* ragdoll = RagdollObject.get()) ragdoll->setActive(false);
    // Through the body when there is one, so physics sees the move at once: a force at a point applied
    // before the next step (the riding step's downforce) would otherwise turn about the old position.
    engine::RigidBody* moved = bikeRigidBody.get();
    if (engine::Transform* cp = CurrentCheckPoint.get()) {
        if (moved)
            moved->setPosition(cp->position());
        else
            transform().setPosition(cp->position());
    }
    if (moved)
        moved->setRotation(engine::Quat::euler(0, 90, 0));
    else
        transform().setEulerAngles({0, 90, 0});

    // Only active bodies: the ragdoll's are out of the world while it is hidden.
    ChildRigidBody.clear();
    for (engine::RigidBody* b : object()->getComponentsInChildren<engine::RigidBody>()) {
        ChildRigidBody.emplace_back(b);
        b->setVelocity({});
    }
    horizontal = 0;
    Vertical = 0;
    holdStill();
}

void bikeController::holdStill() {
    engine::RigidBody* body = bikeRigidBody.get();
    if (body) body->setVelocity({});
    // Spinning wheels would push the stopped body on again.
    for (int i = 0; i < 2; ++i)
        if (engine::WheelCollider* w = wheel(i)) {
            w->motorTorque = 0;
            w->brakeTorque = body ? body->mass() * kRespawnBrakePerMass : 0;
        }
}

void bikeController::OnPlayerRespawn(const Sender&, const EventArgs&) {
    setRideLocks();
    playerState = PlayerStates::Alive;
    RetryCountLeft += 1;
}

void bikeController::OnGameComplete(const Sender&, const EventArgs&) {
    setEnabled(false);
}

void bikeController::OnGameEnd(const Sender&, const EventArgs&) {
    setEnabled(false);
    if (engine::RigidBody* body = bikeRigidBody.get()) body->setVelocity({});
}

void bikeController::gameOver() {
    IsGameOver = true;
    // The bike's own handler switches this controller off, so the branch runs once.
    VelkEvents::OnGameEnd.raise();
    PlayerSingleShotSound("GameOver");
}

}  // namespace game
