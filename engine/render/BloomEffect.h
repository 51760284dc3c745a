#pragma once
// Glow around what is brighter than `threshold` (HDR skies, emissive colours). Drawn at quality 1 only.
#include "engine/render/CameraEffect.h"

namespace engine {

class BloomEffect : public CameraEffect {
  public:
    float threshold = 0.9f;
    float intensity = 0.5f;
    void apply(render::EffectParams& effects) const override;
};

}  // namespace engine
