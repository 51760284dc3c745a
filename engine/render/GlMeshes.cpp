/*
 * Packs every built-in mesh, coarse and then subdivided, into one pair of buffers and draws each
 * from its own index range.
 */
#include "engine/render/GlMeshes.h"

#include <vector>

#include "engine/render/PrimitiveMeshes.h"

namespace engine::render {

GlMeshes::GlMeshes() {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;
    for (int k = 0; k < MeshKindCount * 2; ++k) {
        auto kind = static_cast<MeshKind>(k % MeshKindCount);
        MeshData m = k < MeshKindCount ? buildPrimitive(kind) : buildSubdivided(kind, kFineCells);
        auto base = static_cast<std::uint16_t>(vertices.size());
        ranges_[k] = {static_cast<GLsizei>(m.indices.size()), indices.size() * sizeof(std::uint16_t)};
        vertices.insert(vertices.end(), m.vertices.begin(), m.vertices.end());
        // Indices are shifted to where the mesh's vertices start: after a first mesh of 24
        // vertices, index 5 of the second becomes 29. The sum is held in 16 bits, so all the
        // meshes together must stay within 65536 vertices.
        for (std::uint16_t i : m.indices) indices.push_back(static_cast<std::uint16_t>(base + i));
    }
    buffers_ = uploadMeshBuffers(vertices, indices.data(), indices.size() * sizeof(std::uint16_t));
    // Unbinding keeps a later index buffer binding from changing this array.
    glBindVertexArray(0);
}

GlMeshes::~GlMeshes() {
    releaseMeshBuffers(buffers_);
}

void GlMeshes::draw(MeshKind kind, bool fine) const {
    const Range& r = ranges_[static_cast<int>(kind) + (fine ? MeshKindCount : 0)];
    glDrawElements(GL_TRIANGLES, r.count, GL_UNSIGNED_SHORT, reinterpret_cast<void*>(r.offset));
}

}  // namespace engine::render
