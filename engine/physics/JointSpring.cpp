/*
 * Registers the spring record's fields for reflection, each under its own name.
 */
#include "engine/physics/JointSpring.h"

namespace engine {

VELK_RECORD(JointSpring) {
    t.field("spring", &JointSpring::spring)
        .field("damper", &JointSpring::damper)
        .field("targetPosition", &JointSpring::targetPosition);
}

}  // namespace engine
