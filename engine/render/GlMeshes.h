#pragma once
// The built-in meshes in one vertex array, so the world pass binds geometry once a frame.
#include <array>

#include "engine/platform/Gl.h"
#include "engine/render/GlMeshBuffers.h"
#include "engine/render/MeshKind.h"

namespace engine::render {

class GlMeshes {
  public:
    GlMeshes();
    ~GlMeshes();
    GlMeshes(const GlMeshes&) = delete;
    GlMeshes& operator=(const GlMeshes&) = delete;

    void bind() const { glBindVertexArray(buffers_.vao); }
    // Draws one mesh; the vertex array must be bound. `fine` picks the subdivided version.
    void draw(MeshKind kind, bool fine = false) const;
    static constexpr int kFineCells = 16;

  private:
    struct Range {
        GLsizei count = 0;
        size_t offset = 0;  // bytes into the index buffer
    };
    GlMeshBuffers buffers_;
    std::array<Range, MeshKindCount * 2> ranges_{};  // coarse kinds, then fine ones
};

}  // namespace engine::render
