#include "engine/render/GlCustomMeshes.h"

#include <cstddef>

namespace engine::render {

GlCustomMeshes::~GlCustomMeshes() {
    for (auto& [key, e] : entries_) release(e);
}

void GlCustomMeshes::release(Entry& e) {
    glDeleteBuffers(1, &e.ibo);
    glDeleteBuffers(1, &e.vbo);
    glDeleteVertexArrays(1, &e.vao);
}

void GlCustomMeshes::collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.mesh.expired()) {
            release(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlCustomMeshes::draw(const std::shared_ptr<const CustomMesh>& mesh) {
    if (!mesh || mesh->indices.empty()) return;
    auto it = entries_.find(mesh.get());
    // A freed mesh's address may come back for a new one: the weak pointer tells them apart.
    if (it != entries_.end() && it->second.mesh.lock() != mesh) {
        release(it->second);
        entries_.erase(it);
        it = entries_.end();
    }
    if (it == entries_.end()) {
        Entry e;
        e.mesh = mesh;
        e.count = static_cast<GLsizei>(mesh->indices.size());
        glGenVertexArrays(1, &e.vao);
        glBindVertexArray(e.vao);
        glGenBuffers(1, &e.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(MeshVertex)),
                     mesh->vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &e.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                     mesh->indices.data(), GL_STATIC_DRAW);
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
        it = entries_.emplace(mesh.get(), e).first;
    } else {
        glBindVertexArray(it->second.vao);
    }
    glDrawElements(GL_TRIANGLES, it->second.count, GL_UNSIGNED_INT, nullptr);
}

}  // namespace engine::render
