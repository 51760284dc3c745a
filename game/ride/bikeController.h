#pragma once
// The player's motorbike: turns throttle and lean into wheel torques and body motion each physics step,
// adds the arcade rules on top of the wheel physics, and handles crashes, falls, checkpoints, the finish
// and the respawn. The ride happens in the x-y plane, forward along +x.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "game/core/Velk.h"
#include "game/ride/PlayerStates.h"

namespace engine {
class Animator;
class RigidBody;
class WheelCollider;
struct Collision;
class Collider;
}  // namespace engine

namespace game {

class CameraController;
class InputController;

class bikeController : public Velk {
  public:
    PlayerStates playerState = PlayerStates::Idle;
    std::vector<engine::Handle<engine::WheelCollider>> wheelColliders;  // [0] front, [1] rear
    std::vector<engine::Handle<engine::Transform>> WheelMesh;           // [0] front, [1] rear
    // Fork positions: [0] for a front-wheel height of 0.5570255 or more, [1] for 0.288 or less.
    std::vector<engine::Vec3> teleScopeSuspensionRange;
    engine::Handle<engine::Transform>
        WorldToLocalDumyTrans;  // a child of the bike: wheel heights in its frame
    engine::Handle<engine::Transform> centerOfMass;
    engine::Handle<engine::Transform> FrontSuspensionTrans;
    engine::Handle<engine::Transform> RearSuspensionTrans;
    engine::Handle<engine::Transform> camTarget;
    engine::Handle<engine::Animator> CharAnimator;
    float horizontal = 0;  // lean of this step
    float Vertical = 0;    // throttle of this step
    float MaxMoveVel = 0;
    float MaxRearMoveVel = 0;  // a positive number
    float MaxHeightVelocity = 0;
    float JumpForce = 0;             // declared; not used
    float backTireJumpForceMul = 0;  // declared; not used
    engine::Vec3 jumpVector;         // declared; not used
    engine::Vec3 StuckJump;          // declared; not used
    float ForwardSpeed = 0;          // motor torque per unit of throttle, before SpeedMultipler
    float RotatingSpeed = 0;         // declared; not used
    float SpeedMultipler = 3;
    engine::Handle<engine::Transform> CurrentCheckPoint;  // the respawn point
    engine::Handle<engine::Object> PlayerObject;          // the rider model on the bike
    engine::Handle<engine::Object> RagdollObject;
    engine::Handle<engine::Object> BikeColliders;  // declared; not used
    float stuckTime = 0;                           // throttle time gathered while not moving forward
    float DotProduct = 0;                          // world x against the bike's forward; nothing reads it
    float localY = 0;                              // the front wheel's height in the bike's frame
    float backWheelLocalPos = 0;                   // the rear wheel's height in the bike's frame

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void onUpdate() override;
    void onFixedUpdate() override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onCollisionStay(const engine::Collision& collision) override;
    void onCollisionExit(const engine::Collision& collision) override;
    void onTriggerEnter(engine::Collider& other) override;

    void OnGameStart(const Sender& sender, const EventArgs& args);
    void OnPlayerRespawn(const Sender& sender, const EventArgs& args);
    void OnGameComplete(const Sender& sender, const EventArgs& args);
    void OnGameEnd(const Sender& sender, const EventArgs& args);

    void OnAlive();
    void definiteSpeedChanges();
    void WheelVisuals();
    void RespawnAtCheckPoint();
    // Stops the body and holds both wheels with the brakes: after a respawn and at the end of a ride.
    void holdStill();
    // A body whose state turned non-finite (a solver blow-up) is logged and the bike put back at its
    // checkpoint; true when that happened.
    bool recoverNonFiniteBody();
    void ReStartLevel() {}

    // The arcade forces (downforce, stuck push, counter-force and the fall's throw) are tuned for a bike of
    // this mass and scale with the body's mass: every rider feels the same accelerations from them.
    static constexpr float kForceReferenceMass = 200;
    float forceScale() const;

    // Read-only views for the HUD, the dump and tests.
    bool isGameOver() const { return IsGameOver; }
    bool detectsAccidents() const { return canDetectFall; }
    bool flipped() const { return BikeFilpped; }
    bool onGround() const { return isVechileOnground; }
    engine::RigidBody* body() const { return bikeRigidBody.get(); }

  private:
    engine::WheelCollider* wheel(int i) const;
    bool wheelGrounded(int i) const;
    void stuckPush(float dt);
    void setRideLocks();
    void swapRiderForRagdoll();
    void crash(const engine::Collision& collision);
    void fall();
    void finish(engine::Collider& trigger);
    void gameOver();

    engine::Handle<engine::RigidBody> bikeRigidBody;
    engine::Vec3 pos;
    engine::Quat rot;
    engine::Vec3 bikeVelocity;
    bool isFootDown = false;
    float lastFootTime = 0;
    engine::Handle<CameraController> camScript;
    bool canJump = false;   // declared; not used
    engine::Vec3 StartPos;  // declared; not used
    engine::Vec3 StartRot;  // declared; not used
    engine::Handle<InputController> inputScript;
    bool IsGameOver = false;
    bool BikeFilpped = false;
    engine::Vec3 finalSusPos;
    bool isVechileOnground = false;
    float lasttime = 0;  // declared; not used
    bool canDetectFall = true;
    engine::Handle<CameraController> camControl;  // declared; not used
    std::vector<engine::Handle<engine::RigidBody>> ChildRigidBody;
};

}  // namespace game
