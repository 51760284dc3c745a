#pragma once
// Gives the MeshRenderer on its object the surface of a profile ground: the polyline `points` (x, y in the
// object's local plane) swept across `width` in z, with walls down to `depth` below its lowest point. The
// same points and width on a ProfileCollider make the ground the wheels ride.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {

class ProfileMesh : public Component {
  public:
    std::vector<Vec2> points;
    float width = 6;
    float depth = 2;
    float uvScale = 4;  // world units of surface per texture repeat

    // Builds the surface again from the fields and hands it to the renderer.
    void rebuild();

    void onEnable() override;
};

}  // namespace engine
