/*
 * Builds a mesh from the profile fields and gives it to the MeshRenderer on the same object as its
 * custom mesh. Changing a field afterwards has no effect until rebuild() is called.
 */
#include "engine/render/ProfileMesh.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/render/CustomMesh.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void ProfileMesh::rebuild() {
    auto* renderer = object()->getComponent<MeshRenderer>();
    if (!renderer) {
        log::warning("ProfileMesh on '" + name() + "' has no MeshRenderer to draw it");
        return;
    }
    renderer->setCustomMesh(render::buildProfileMesh(points, width, depth, uvScale));
}

void ProfileMesh::onEnable() {
    // A renderer that already has a custom mesh keeps it. Without a renderer rebuild() still runs,
    // to log the warning.
    if (!object()->getComponent<MeshRenderer>() || !object()->getComponent<MeshRenderer>()->customMesh())
        rebuild();
}

VELK_REFLECT(ProfileMesh, engine::Component) {
    t.field("points", &ProfileMesh::points)
        .field("width", &ProfileMesh::width)
        .field("depth", &ProfileMesh::depth)
        .field("uvScale", &ProfileMesh::uvScale);
}

}  // namespace engine
