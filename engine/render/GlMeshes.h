#pragma once
// The built-in meshes in one vertex array, so the world pass binds geometry once a frame.
#include <array>

#include "engine/render/Gl.h"
#include "engine/render/MeshKind.h"

namespace engine::render {

class GlMeshes {
  public:
    GlMeshes();
    ~GlMeshes();
    GlMeshes(const GlMeshes&) = delete;
    GlMeshes& operator=(const GlMeshes&) = delete;

    void bind() const { glBindVertexArray(vao_); }
    // Draws one mesh; the vertex array must be bound.
    void draw(MeshKind kind) const;
    int triangles(MeshKind kind) const { return ranges_[static_cast<int>(kind)].count / 3; }

  private:
    struct Range {
        GLsizei count = 0;
        size_t offset = 0;  // bytes into the index buffer
    };
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    std::array<Range, MeshKindCount> ranges_{};
};

}  // namespace engine::render
