#pragma once
// Blurs the world behind the UI (a paused game under a menu): `amount` 0 keeps it sharp, 1 fully blurred.
#include "engine/render/CameraEffect.h"

namespace engine {

class BlurEffect : public CameraEffect {
  public:
    float radius = 6;  // screen pixels
    float amount = 1;
    void apply(render::EffectParams& effects) const override;
};

}  // namespace engine
