/*
 * Draws a texture on every enable, not just the first, and sets it on the assigned renderer or,
 * failing that, the one on this object.
 */
#include "game/scenery/SetRandomTextureToMaterial.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "game/core/VelkHelper.h"

namespace game {

void SetRandomTextureToMaterial::onEnable() {
    engine::MeshRenderer* r = render ? render.get() : object()->getComponent<engine::MeshRenderer>();
    if (!r || Tex.empty()) return;
    // The helper's pick never returns the last entry.
    const auto& tex = VelkHelper::GetOneFromArray(Tex);
    // A null entry in the list can be drawn; the material then keeps the texture it had.
    if (tex) r->material().setTexture(TextureName, tex->texture());
}

VELK_REFLECT(SetRandomTextureToMaterial, engine::Behaviour) {
    t.field("Tex", &SetRandomTextureToMaterial::Tex)
        .field("render", &SetRandomTextureToMaterial::render)
        .field("TextureName", &SetRandomTextureToMaterial::TextureName);
}

}  // namespace game
