/*
 * Bends the world by easing two curvature values towards targets and sending them to global shader
 * parameters. onCreate picks random starting values, sets the targets and starts the repeating
 * calls that flip their signs; onUpdate then moves the current values a fraction of the way each
 * frame. The camera's roll follows the x curvature, so the picture leans with the bend. The flips
 * don't look at canUpdate, while the easing, sending and rolling in onUpdate wait for it.
 */
#include "game/controls/CurveController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Quat.h"
#include "engine/math/Scalar.h"
#include "engine/render/Camera.h"
#include "engine/render/ShaderGlobals.h"

namespace game {

namespace {
constexpr float kStartRange = 0.002f;
// At this factor a curvature of 0.002, the largest starting value, rolls the camera by 4 degrees.
constexpr float kRollPerCurvature = 2000;  // degrees of camera roll per unit of x curvature
constexpr float kRollRate = 10;
constexpr float kXPeriods = 4;

void sendCurvature(float x, float y) {
    engine::ShaderGlobals::setFloat("_CurvatureX", x);
    engine::ShaderGlobals::setFloat("_CurvatureY", y);
}
}  // namespace

void CurveController::onCreate() {
    startX = engine::random().range(-kStartRange, kStartRange);
    startY = engine::random().range(-kStartRange, kStartRange);
    if (engine::Camera* cam = engine::Camera::main()) camTrans = &cam->transform();
    CurveX = TargetX = startX;
    CurveY = TargetY = startY;
    sendCurvature(startX, startY);
    // The two drifts start in opposite directions.
    TargetX = EndX;
    // A flip only negates the target, so this opposite start sets the phase between the two axes.
    TargetY = -EndY;
    if (TimeToChange > 0) {
        // With TimeToChange at 5, x flips after 20, 40 and 60 seconds and y after 5, 10 and 15.
        // The names must match the operations registered at the end of the file.
        invokeRepeating("XCurve", kXPeriods * TimeToChange, kXPeriods * TimeToChange);
        invokeRepeating("YCurve", TimeToChange, TimeToChange);
    } else {
        // A period of zero would flip the targets every frame.
        engine::log::warning("CurveController on '" + object()->name() +
                             "' has no TimeToChange: the curvature targets stay");
    }
    Static = this;
    if (engine::Transform* cam = camTrans.get()) {
        const engine::Vec3 e = cam->localEulerAngles();
        // The roll is set at once here, so the camera begins in line with the starting curvature
        // instead of easing into it.
        cam->setLocalEulerAngles({e.x, e.y, CurveX * kRollPerCurvature});
    }
    // Until the first update the shaders see the targets, not the current curvatures.
    sendCurvature(TargetX, TargetY);
    engine::ShaderGlobals::setFloat("_Dist", Distance);
}

void CurveController::onUpdate() {
    if (!canUpdate) return;
    const float dt = time().deltaTime;
    // The share of the remaining gap covered this frame: a speed of 0.5 and a frame of 0.02 s give
    // 0.01. The cap at 1 stops a long frame from overshooting the target.
    const float drift = std::min(SpeedToChange * dt, 1.0f);
    CurveX = engine::mathf::lerp(CurveX, TargetX, drift);
    CurveY = engine::mathf::lerp(CurveY, TargetY, drift);
    sendCurvature(CurveX, CurveY);
    engine::ShaderGlobals::setFloat("_Dist", Distance);
    if (engine::Transform* cam = camTrans.get()) {
        const engine::Vec3 e = cam->localEulerAngles();
        // Pitch and yaw are read back from the camera and passed on unchanged, so only the roll is
        // pulled towards the curvature. Its share is capped like the drift, and is reached in full
        // at frames of 0.1 s or longer.
        cam->setLocalRotation(engine::Quat::lerp(cam->localRotation(),
                                                 engine::Quat::euler(e.x, e.y, CurveX * kRollPerCurvature),
                                                 std::min(kRollRate * dt, 1.0f)));
    }
}

VELK_REFLECT(CurveController, engine::Behaviour) {
    t.field("startX", &CurveController::startX)
        .field("startY", &CurveController::startY)
        .field("EndX", &CurveController::EndX)
        .field("EndY", &CurveController::EndY)
        .field("SpeedToChange", &CurveController::SpeedToChange)
        .field("TimeToChange", &CurveController::TimeToChange)
        .field("TargetX", &CurveController::TargetX)
        .field("TargetY", &CurveController::TargetY)
        .field("Distance", &CurveController::Distance)
        .field("canUpdate", &CurveController::canUpdate)
        .op("XCurve", &CurveController::XCurve)
        .op("YCurve", &CurveController::YCurve);
}

}  // namespace game
