#pragma once
#include "engine/core/Reflection.h"

namespace engine {

// Tyre grip as a function of slip. Up to the extremum the tyre grips, giving as much force as is needed
// up to extremumValue times the load; past it the tyre slides and the force falls towards asymptoteValue
// times the load at asymptoteSlip. Stiffness scales both values.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1;

    // The force per unit load at this slip (sign ignored).
    float evaluate(float slip) const;
    // The most force per unit load the tyre can give at this slip: the grip limit up to the extremum.
    float limit(float slip) const;
};

}  // namespace engine

VELK_DECLARE_RECORD(engine::WheelFrictionCurve)
