/*
 * Uploads a mesh into a new vertex array with its own vertex and index buffers, and deletes the
 * three together.
 */
#include "engine/render/GlMeshBuffers.h"

namespace engine::render {

GlMeshBuffers uploadMeshBuffers(const std::vector<MeshVertex>& vertices, const void* indices,
                                size_t indexBytes) {
    GlMeshBuffers b;
    glGenVertexArrays(1, &b.vao);
    // The array must be bound before the rest: it records the index buffer binding and the
    // attribute setup made while it is bound.
    glBindVertexArray(b.vao);
    glGenBuffers(1, &b.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &b.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), indices, GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    // Each attribute pointer captures the buffer bound to GL_ARRAY_BUFFER at the time of the call,
    // so the vertex buffer has to be bound by now.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    return b;
}

void releaseMeshBuffers(GlMeshBuffers& b) {
    glDeleteBuffers(1, &b.ibo);
    glDeleteBuffers(1, &b.vbo);
    glDeleteVertexArrays(1, &b.vao);
    // GL ignores the name 0 when deleting, so zeroed handles make a second release harmless.
    b = {};
}

}  // namespace engine::render
