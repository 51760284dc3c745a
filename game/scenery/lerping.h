#pragma once
// Tilts its object about its local x axis with the player's horizontal input, smoothly, up to 11 degrees.
#include "engine/core/Behaviour.h"

namespace game {

class lerping : public engine::Behaviour {
  public:
    float horizontal = 0;
    float smoothOutLerp = 0;

    void onUpdate() override;
};

}  // namespace game
