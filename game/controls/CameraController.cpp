/*
 * Moves, zooms and turns the camera once per UpdateCam call. Each call stamps the frame number,
 * which keeps onLateUpdate from running a second update in a frame already handled. A Follow or
 * Stop state, driven by the camera's own height, suspends all movement. Since a stopped camera no
 * longer moves itself, following resumes on a respawn event or once something else lifts it above
 * the limit.
 */
#include "game/controls/CameraController.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Quat.h"
#include "engine/math/Scalar.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/controls/InputController.h"
#include "game/core/Extensions.h"
#include "game/core/VelkEvents.h"

namespace game {

namespace {
constexpr float kStartYaw = 34;
constexpr float kHeightFollowRate = 100;  // per second: at or below 100 frames per second the height is exact
constexpr float kYawRate = 5;
constexpr float kYawDeadZone = 0.1f;
}  // namespace

VELK_ENUM(followplayerState, "Stop", "Follow")

void CameraController::onEnable() {
    subscribe(VelkEvents::OnPlayerRespawn, &CameraController::OnPlayerRespawn);
}

void CameraController::onDisable() {
    unsubscribeAll();
}

void CameraController::onStart() {
    // Replaces any input controller set in the scene with the one found in the world.
    inputControl = world().findObjectOfType<InputController>();
    followPlayer = followplayerState::Follow;
    transform().setLocalEulerAngles({0, kStartYaw, 0});
}

void CameraController::OnPlayerRespawn(const Sender&, const EventArgs&) {
    followPlayer = followplayerState::Follow;
}

void CameraController::onLateUpdate() {
    if (onItsOwn_ && updatedInFrame_ != static_cast<long long>(time().frameCount)) UpdateCam();
}

void CameraController::UpdateCam() {
    // Stamped before the early returns, so a frame with no target or a stopped camera counts as
    // handled too.
    updatedInFrame_ = static_cast<long long>(time().frameCount);
    engine::Transform* t = target.get();
    if (!t) return;
    engine::Transform& self = transform();
    if (followPlayer == followplayerState::Stop) {
        if (self.position().y > HeightToStop) followPlayer = followplayerState::Follow;
        return;
    }
    // Below the limit the camera stops from the next frame on; this frame still moves it.
    if (self.position().y < HeightToStop) followPlayer = followplayerState::Stop;

    const float dt = time().deltaTime;
    // Where the target is drawn this frame, so the camera moves as smoothly as the bike is drawn.
    const engine::Vec3 tp = engine::RigidBody::drawnPosition(*t);
    // At 200 frames per second dt is 0.005, so half of the remaining gap closes each frame. The
    // cap at 1 keeps a long frame from overshooting the target height.
    followY = engine::mathf::lerp(followY, tp.y + offset.y, std::min(kHeightFollowRate * dt, 1.0f));
    self.setPosition({tp.x + offset.x, followY, tp.z + offset.z});

    // Between heights 0 and 15 the view widens by one degree per unit: a target at 7.5 gives 62.5.
    if (engine::Camera* cam = engine::Camera::main())
        cam->fieldOfView = Extensions::Remap(tp.y, 0, 15, 55, 70, true);

    // Without an input controller the throttle counts as zero, which selects the idle angle.
    const float throttle = inputControl ? inputControl->VerticalAxis : 0.0f;
    if (throttle < -kYawDeadZone)
        rotAngle = backRotation;
    else if (throttle > kYawDeadZone)
        rotAngle = FrontRotation;
    else
        rotAngle = IdleRotation;
    // Turns by a share of the remaining angle, so the motion eases out: at 50 frames per second dt
    // is 0.02 and each frame covers a tenth of what is left. The cap makes a frame of 0.2 seconds
    // or longer land exactly on the angle.
    self.setLocalRotation(engine::Quat::slerp(self.localRotation(), engine::Quat::euler(0, rotAngle, 0),
                                              std::min(kYawRate * dt, 1.0f)));
}

VELK_REFLECT(CameraController, Velk) {
    t.field("offset", &CameraController::offset)
        .field("followPlayer", &CameraController::followPlayer)
        .field("target", &CameraController::target)
        .field("followY", &CameraController::followY)
        .field("HeightToStop", &CameraController::HeightToStop)
        .field("backRotation", &CameraController::backRotation)
        .field("FrontRotation", &CameraController::FrontRotation)
        .field("IdleRotation", &CameraController::IdleRotation)
        .field("inputControl", &CameraController::inputControl)
        .field("rotAngle", &CameraController::rotAngle)
        .op("UpdateCam", &CameraController::UpdateCam);
}

}  // namespace game
