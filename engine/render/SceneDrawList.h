/*
 * Lists what a frame draws, each entry pairing a built-in or custom mesh with a transform and a
 * material. Materials are borrowed by pointer, while custom meshes are shared and stay alive as
 * long as their entry.
 */
#pragma once
#include <memory>
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/render/CustomMesh.h"
#include "engine/render/Material.h"
#include "engine/render/MeshKind.h"

namespace engine::render {

struct DrawItem {
    MeshKind mesh = MeshKind::Box;
    Mat4 model;
    const Material* material = nullptr;        // owned by the caller, alive until render() returns
    std::shared_ptr<const CustomMesh> custom;  // drawn instead of `mesh` when set
};

struct SceneDrawList {
    std::vector<DrawItem> items;
    void add(MeshKind mesh, const Mat4& model, const Material& material) {
        items.push_back({mesh, model, &material, nullptr});
    }
    void add(std::shared_ptr<const CustomMesh> custom, const Mat4& model, const Material& material) {
        // Box is only a filler here, as `custom` takes precedence.
        items.push_back({MeshKind::Box, model, &material, std::move(custom)});
    }
    void clear() { items.clear(); }
};

}  // namespace engine::render
