#pragma once
#include "engine/core/Reflection.h"

namespace engine {

// A spring with a damper: force = spring * offset + damper * speed. For a wheel, targetPosition is the
// rest point along the suspension travel: 1 fully extended, 0 fully compressed.
struct JointSpring {
    float spring = 35000;
    float damper = 4500;
    float targetPosition = 0.5f;
};

}  // namespace engine

VELK_DECLARE_RECORD(engine::JointSpring)
