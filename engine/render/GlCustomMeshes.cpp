/*
 * Gives each custom mesh its own GL buffers, kept in a map by the mesh's address beside a weak
 * pointer, so that the cache itself never keeps a mesh alive.
 */
#include "engine/render/GlCustomMeshes.h"

namespace engine::render {

GlCustomMeshes::~GlCustomMeshes() {
    // The buffers are deleted here, so the GL context has to outlive this object and be current.
    for (auto& [key, e] : entries_) release(e);
}

void GlCustomMeshes::release(Entry& e) {
    releaseMeshBuffers(e.gl);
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
        // The upload leaves its new vertex array bound, which is why only the other branch binds
        // one. Vertices and indices are read at this point and not on later draws.
        e.gl = uploadMeshBuffers(mesh->vertices, mesh->indices.data(),
                                 mesh->indices.size() * sizeof(std::uint32_t));
        it = entries_.emplace(mesh.get(), e).first;
    } else {
        glBindVertexArray(it->second.gl.vao);
    }
    glDrawElements(GL_TRIANGLES, it->second.count, GL_UNSIGNED_INT, nullptr);
}

}  // namespace engine::render
