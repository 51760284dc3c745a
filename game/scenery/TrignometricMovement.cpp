/*
 * Records the starting position and angles once, then on each update computes a fresh pose from
 * them and the game time. Nothing accumulates from frame to frame, so the motion does not drift,
 * and position or rotation changes made elsewhere are overwritten. Each axis has its own
 * amplitude, frequency and choice of sine or cosine.
 */
#include "game/scenery/TrignometricMovement.h"

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace game {

namespace {
// The phase stays in double until after the sine or cosine, which keeps the motion smooth when
// game time grows large.
float wave(bool sine, double x) {
    return static_cast<float>(sine ? std::sin(x) : std::cos(x));
}
}  // namespace

void TrignometricMovement::onStart() {
    StartingPosition = transform().position();
    Startingrotation = transform().eulerAngles();
}

void TrignometricMovement::onUpdate() {
    const double t = time().time;
    // With a distance of 2 and a start of 5 an axis runs between 3 and 7. At frequency 0 a sine
    // holds the start, while a cosine holds start plus distance, here 7.
    MovementAxis = {
        MovementDistance.x * wave(CheckForSin_X_Move, t * MovementFrequency.x) + StartingPosition.x,
        MovementDistance.y * wave(CheckForSin_Y_Move, t * MovementFrequency.y) + StartingPosition.y,
        MovementDistance.z * wave(CheckForSin_Z_Move, t * MovementFrequency.z) + StartingPosition.z};
    RotationAxis = {
        RoationAngle.x * wave(CheckForSin_X_Rotate, t * RotationFrequency.x) + Startingrotation.x,
        RoationAngle.y * wave(CheckForSin_Y_Rotate, t * RotationFrequency.y) + Startingrotation.y,
        RoationAngle.z * wave(CheckForSin_Z_Rotate, t * RotationFrequency.z) + Startingrotation.z};
    transform().setPosition(MovementAxis);
    transform().setEulerAngles(RotationAxis);
}

VELK_REFLECT(TrignometricMovement, engine::Behaviour) {
    t.field("CheckForSin_X_Move", &TrignometricMovement::CheckForSin_X_Move)
        .field("CheckForSin_Y_Move", &TrignometricMovement::CheckForSin_Y_Move)
        .field("CheckForSin_Z_Move", &TrignometricMovement::CheckForSin_Z_Move)
        .field("MovementDistance", &TrignometricMovement::MovementDistance)
        .field("MovementFrequency", &TrignometricMovement::MovementFrequency)
        .field("CheckForSin_X_Rotate", &TrignometricMovement::CheckForSin_X_Rotate)
        .field("CheckForSin_Y_Rotate", &TrignometricMovement::CheckForSin_Y_Rotate)
        .field("CheckForSin_Z_Rotate", &TrignometricMovement::CheckForSin_Z_Rotate)
        .field("RoationAngle", &TrignometricMovement::RoationAngle)
        .field("RotationFrequency", &TrignometricMovement::RotationFrequency);
}

}  // namespace game
