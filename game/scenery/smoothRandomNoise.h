#pragma once
// Bobs its object up and down on smooth noise, and on an interface element may pulse its scale too.
#include "engine/core/Behaviour.h"
#include "engine/math/Vec.h"

namespace game {

class smoothRandomNoise : public engine::Behaviour {
  public:
    float PerlinMultipler = 1;  // speed of travel through the noise
    float posMultipler = 1;     // multiplies the start height as well as the noise
    float ScaleMultipler = 1;
    bool useForUi = false;  // move the interface rectangle instead of the transform
    bool useScaleAlso = false;
    float StartY = 0;
    engine::Vec3 startScale;
    float perlinVal = 0;

    void onStart() override;
    void onUpdate() override;
};

}  // namespace game
