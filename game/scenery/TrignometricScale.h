#pragma once
// Pulses its object's local scale along a sine of level time, axis by axis.
#include "engine/math/Vec.h"
#include "game/core/Velk.h"

namespace game {

class TrignometricScale : public Velk {
  public:
    engine::Vec3 Speed;      // amplitude per axis
    engine::Vec3 Frequency;  // radians per second
    engine::Vec3 startingScale, ThisScale;

    void onStart() override;
    void onUpdate() override;
};

}  // namespace game
