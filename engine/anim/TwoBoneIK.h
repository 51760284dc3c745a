#pragma once
// Analytic inverse kinematics for a limb of two bones (upper arm, forearm, hand; thigh, shin, foot).
#include "engine/math/Vec.h"

namespace engine {

class Transform;

// Turns `upper` and `lower` so that `end` reaches `target`, or points at it at full stretch when it is out
// of reach. The limb keeps bending in the plane it already bends in; `bendHint` (a world direction the
// middle joint should point towards) picks the plane when the limb is straight. Bones that are not each
// other's descendants are moved into place as well.
void solveTwoBoneIK(Transform& upper, Transform& lower, Transform& end, const Vec3& target,
                    const Vec3& bendHint);

}  // namespace engine
