#pragma once
// Swings its object's world position and rotation around where they started, axis by axis, along a sine
// or a cosine of game time.
#include "engine/core/Behaviour.h"
#include "engine/math/Vec.h"

namespace game {

class TrignometricMovement : public engine::Behaviour {
  public:
    bool CheckForSin_X_Move = false, CheckForSin_Y_Move = false, CheckForSin_Z_Move = false;
    engine::Vec3 MovementDistance;   // amplitude per axis
    engine::Vec3 MovementFrequency;  // radians per second
    bool CheckForSin_X_Rotate = false, CheckForSin_Y_Rotate = false, CheckForSin_Z_Rotate = false;
    engine::Vec3 RoationAngle;  // degrees
    engine::Vec3 RotationFrequency;

    engine::Vec3 StartingPosition, Startingrotation;
    engine::Vec3 MovementAxis, RotationAxis;

    void onStart() override;
    void onUpdate() override;
};

}  // namespace game
