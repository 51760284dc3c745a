/*
 * Copies the threshold and intensity into the frame's bloom parameters and switches bloom on,
 * since those parameters start out disabled.
 */
#include "engine/render/BloomEffect.h"

#include "engine/core/Reflection.h"

namespace engine {

void BloomEffect::apply(render::EffectParams& effects) const {
    effects.bloom.enabled = true;
    effects.bloom.threshold = threshold;
    effects.bloom.intensity = intensity;
}

VELK_REFLECT(BloomEffect, engine::Behaviour) {
    t.field("threshold", &BloomEffect::threshold).field("intensity", &BloomEffect::intensity);
}

}  // namespace engine
