#pragma once
// Mesh vertices and indices into GL buffers, in the one vertex layout every mesh shader reads.
#include <cstddef>
#include <vector>

#include "engine/platform/Gl.h"
#include "engine/render/PrimitiveMeshes.h"

namespace engine::render {

struct GlMeshBuffers {
    GLuint vao = 0, vbo = 0, ibo = 0;
};

// A new vertex array, left bound, over new buffers holding these vertices and `indexBytes` of indices:
// position, normal and uv at attributes 0, 1 and 2.
GlMeshBuffers uploadMeshBuffers(const std::vector<MeshVertex>& vertices, const void* indices,
                                size_t indexBytes);
void releaseMeshBuffers(GlMeshBuffers& buffers);

}  // namespace engine::render
