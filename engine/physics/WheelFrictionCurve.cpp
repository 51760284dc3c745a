/*
 * Gives tyre grip per unit load from slip. The wheel solver asks limit, which holds the peak up to
 * the extremum and beyond it follows evaluate's falling curve.
 */
#include "engine/physics/WheelFrictionCurve.h"

#include <cmath>

namespace engine {

float WheelFrictionCurve::evaluate(float slip) const {
    float s = std::fabs(slip);
    float value;
    if (s <= extremumSlip) {
        // Rises steeply from zero and flattens at the extremum.
        float t = extremumSlip > 0 ? s / extremumSlip : 1;
        // With the default curve, slip 0.2 gives t = 0.5 and a value of 0.75.
        value = extremumValue * t * (2 - t);
    } else if (s < asymptoteSlip) {
        // This branch needs extremumSlip < s < asymptoteSlip, so the divisor is positive.
        float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
        // The blend is flat at both ends, so the curve joins its neighbours without a kink.
        float smooth = t * t * (3 - 2 * t);
        value = extremumValue + (asymptoteValue - extremumValue) * smooth;
    } else {
        value = asymptoteValue;
    }
    return value * stiffness;
}

float WheelFrictionCurve::limit(float slip) const {
    return std::fabs(slip) <= extremumSlip ? extremumValue * stiffness : evaluate(slip);
}

VELK_RECORD(WheelFrictionCurve) {
    t.field("extremumSlip", &WheelFrictionCurve::extremumSlip)
        .field("extremumValue", &WheelFrictionCurve::extremumValue)
        .field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip)
        .field("asymptoteValue", &WheelFrictionCurve::asymptoteValue)
        .field("stiffness", &WheelFrictionCurve::stiffness);
}

}  // namespace engine
