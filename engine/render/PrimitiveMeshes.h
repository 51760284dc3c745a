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
// The same shape with every flat face split into cells x cells quads, so that large items still bend
// smoothly in the curved world (the bend is applied per vertex). Only Box and Quad have flat faces
// worth splitting; other kinds come back as buildPrimitive makes them.
MeshData buildSubdivided(MeshKind kind, int cells);
// Radius of a sphere about the origin that holds the mesh.
float primitiveBoundingRadius(MeshKind kind);

}  // namespace engine::render
