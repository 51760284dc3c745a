#pragma once
// Colour grading: a gamma per channel (below 1 lifts it), then contrast, saturation and brightness.
#include "engine/render/CameraEffect.h"

namespace engine {

class ColorCurvesEffect : public CameraEffect {
  public:
    float red = 1, green = 1, blue = 1;
    float contrast = 1;
    float saturation = 1;
    float brightness = 0;
    void apply(render::EffectParams& effects) const override;
};

}  // namespace engine
