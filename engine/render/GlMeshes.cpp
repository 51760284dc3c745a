#include "engine/render/GlMeshes.h"

#include <cstddef>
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
        for (std::uint16_t i : m.indices) indices.push_back(static_cast<std::uint16_t>(base + i));
    }
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glBindVertexArray(0);
}

GlMeshes::~GlMeshes() {
    glDeleteBuffers(1, &ibo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void GlMeshes::draw(MeshKind kind, bool fine) const {
    const Range& r = ranges_[static_cast<int>(kind) + (fine ? MeshKindCount : 0)];
    glDrawElements(GL_TRIANGLES, r.count, GL_UNSIGNED_SHORT, reinterpret_cast<void*>(r.offset));
}

}  // namespace engine::render
