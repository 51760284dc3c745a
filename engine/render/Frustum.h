#pragma once
// View-frustum culling of bounding spheres, including the curved-world bend.
#include <array>

#include "engine/math/Mat4.h"
#include "engine/render/CurvedWorld.h"

namespace engine::render {

class Frustum {
  public:
    Frustum(const Mat4& view, const Mat4& projection, const CurvedWorld& curve);
    // True when the sphere may show on screen.
    bool sphereVisible(const Vec3& worldCentre, float radius) const;

  private:
    Mat4 view_;
    CurvedWorld curve_;
    std::array<Vec4, 6> planes_;  // in view space, normals pointing inward
};

}  // namespace engine::render
