/*
 * Draws one material at start and sets it on the renderer beside it; with no renderer or an empty
 * list nothing changes.
 */
#include "game/scenery/MaterialRandomChanger.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void MaterialRandomChanger::onStart() {
    auto* renderer = object()->getComponent<engine::MeshRenderer>();
    if (!renderer || materials.empty()) return;
    // The draw excludes its upper bound, so three materials give index 0, 1 or 2.
    renderer->setSharedMaterial(materials[engine::random().range(0, static_cast<int>(materials.size()))]);
}

VELK_REFLECT(MaterialRandomChanger, engine::Behaviour) {
    t.field("materials", &MaterialRandomChanger::materials);
}

}  // namespace game
