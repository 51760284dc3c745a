/*
 * Copies the six grading settings into the frame's curves parameters and enables them, as they are
 * off by default. A second effect applied to the same frame replaces the first one's values rather
 * than combining with them.
 */
#include "engine/render/ColorCurvesEffect.h"

#include "engine/core/Reflection.h"

namespace engine {

void ColorCurvesEffect::apply(render::EffectParams& effects) const {
    auto& c = effects.curves;
    c.enabled = true;
    c.red = red;
    c.green = green;
    c.blue = blue;
    c.contrast = contrast;
    c.saturation = saturation;
    c.brightness = brightness;
}

VELK_REFLECT(ColorCurvesEffect, engine::Behaviour) {
    t.field("red", &ColorCurvesEffect::red)
        .field("green", &ColorCurvesEffect::green)
        .field("blue", &ColorCurvesEffect::blue)
        .field("contrast", &ColorCurvesEffect::contrast)
        .field("saturation", &ColorCurvesEffect::saturation)
        .field("brightness", &ColorCurvesEffect::brightness);
}

}  // namespace engine
