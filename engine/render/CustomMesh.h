#pragma once
// Geometry made by code (a ground built from a profile) rather than one of the built-in meshes. A renderer
// holding one draws it instead of its built-in kind; the GL side uploads it on first use and frees it
// once the last holder lets go.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/render/PrimitiveMeshes.h"

namespace engine::render {

struct CustomMesh {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    float boundingRadius = 0;  // about the mesh's origin

    // Sets the bounding radius from the vertices.
    void computeBounds();
};

// The ground a profile makes: the polyline `points` (x, y in the object's plane, in order along x) swept
// across `width` in z, with side walls and end caps down to `depth` below the profile's lowest point.
// Texture u runs along the surface in world units divided by uvScale; v across it.
std::shared_ptr<CustomMesh> buildProfileMesh(const std::vector<Vec2>& points, float width, float depth,
                                             float uvScale);

}  // namespace engine::render
