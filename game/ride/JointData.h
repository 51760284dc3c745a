#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace game {

// One bone pair of the pose copier: the animated rider's bone and the ragdoll's matching bone.
struct JointData {
    engine::Handle<engine::Transform> Target;    // read
    engine::Handle<engine::Transform> ReTarget;  // receives the pose
};

}  // namespace game

VELK_DECLARE_RECORD(game::JointData)
