#pragma once
// Swings its object about its local z axis, turning back every so often with an eased change of direction.
#include "engine/math/Vec.h"
#include "game/core/Velk.h"

namespace game {

class pingPongRotate : public Velk {
  public:
    engine::Vec2 InvokeTime;  // x: seconds to the first reversal, y: seconds between reversals
    float rotateSpeed = 10;   // degrees per second; its sign flips at each reversal
    float catchUp = 0;
    float catchUpSpeed = 1;
    engine::Vec3 rotar;

    void onStart() override;
    void onUpdate() override;
    void InverseSpeed();
};

}  // namespace game
