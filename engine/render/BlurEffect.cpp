/*
 * Copies the radius and amount into the frame's blur parameters and enables them, even at amount
 * 0.
 */
#include "engine/render/BlurEffect.h"

#include "engine/core/Reflection.h"

namespace engine {

void BlurEffect::apply(render::EffectParams& effects) const {
    effects.blur.enabled = true;
    effects.blur.radius = radius;
    effects.blur.amount = amount;
}

VELK_REFLECT(BlurEffect, engine::Behaviour) {
    t.field("radius", &BlurEffect::radius).field("amount", &BlurEffect::amount);
}

}  // namespace engine
