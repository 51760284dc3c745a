#pragma once
// Geometry of the built-in meshes. A triangle (a, b, c) faces the side its cross(b - a, c - a) points to,
// which is clockwise on screen in our left-handed, y-up world.
#include <cstdint>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/render/MeshKind.h"

namespace engine::render {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;
};

MeshData buildPrimitive(MeshKind kind);
// Radius of a sphere about the origin that holds the mesh.
float primitiveBoundingRadius(MeshKind kind);

}  // namespace engine::render
