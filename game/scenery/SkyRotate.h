#pragma once
// Turns the sky: sets the sky material's "_Rotation" each frame and advances it, back to 0 past 360.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/render/MaterialAsset.h"

namespace game {

class SkyRotate : public engine::Behaviour {
  public:
    std::shared_ptr<engine::MaterialAsset> skyMaterial;
    float Speed = 0;  // degrees per second
    float counter = 0;

    void onUpdate() override;
};

}  // namespace game
