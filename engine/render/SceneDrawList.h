#pragma once
#include <vector>

#include "engine/math/Mat4.h"
#include "engine/render/Material.h"
#include "engine/render/MeshKind.h"

namespace engine::render {

struct DrawItem {
    MeshKind mesh = MeshKind::Box;
    Mat4 model;
    const Material* material = nullptr;  // owned by the caller, alive until render() returns
};

struct SceneDrawList {
    std::vector<DrawItem> items;
    void add(MeshKind mesh, const Mat4& model, const Material& material) {
        items.push_back({mesh, model, &material});
    }
    void clear() { items.clear(); }
};

}  // namespace engine::render
