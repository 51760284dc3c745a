#pragma once
#include <cstdint>

namespace engine::render {

// Built-in meshes, all centred on their origin:
// Box 1x1x1; Sphere of diameter 1; Cylinder and Capsule of radius 0.5 and height 2 along y;
// Plane 10x10 in x-z facing +y; Quad 1x1 in x-y facing -z (toward a camera looking along +z).
enum class MeshKind : std::uint8_t { Box, Sphere, Cylinder, Capsule, Plane, Quad };
inline constexpr int MeshKindCount = 6;

}  // namespace engine::render
