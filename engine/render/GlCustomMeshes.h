#pragma once
// The GL buffers of meshes made by code, uploaded on first draw and freed once their mesh is gone.
#include <map>
#include <memory>

#include "engine/platform/Gl.h"
#include "engine/render/CustomMesh.h"
#include "engine/render/GlMeshBuffers.h"

namespace engine::render {

class GlCustomMeshes {
  public:
    GlCustomMeshes() = default;
    ~GlCustomMeshes();
    GlCustomMeshes(const GlCustomMeshes&) = delete;
    GlCustomMeshes& operator=(const GlCustomMeshes&) = delete;

    // Binds the mesh's own vertex array and draws it; the caller binds its own array again after.
    void draw(const std::shared_ptr<const CustomMesh>& mesh);
    // Frees the buffers of meshes nobody holds any more.
    void collect();

  private:
    struct Entry {
        std::weak_ptr<const CustomMesh> mesh;
        GlMeshBuffers gl;
        GLsizei count = 0;
    };
    static void release(Entry& e);
    std::map<const CustomMesh*, Entry> entries_;
};

}  // namespace engine::render
