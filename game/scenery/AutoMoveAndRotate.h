#pragma once
// Moves and turns its object at steady rates, optionally on real time so that it goes on during a pause.
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/math/Vec.h"
#include "game/scenery/Space.h"

namespace game {

struct MotionVector {
    engine::Vec3 value;
    Space space = Space::Self;
};

class AutoMoveAndRotate : public engine::Behaviour {
  public:
    MotionVector moveUnitsPerSecond;
    MotionVector rotateDegreesPerSecond;  // turns in the space of moveUnitsPerSecond
    bool ignoreTimescale = false;
    float m_LastRealTime = 0;

    void onStart() override;
    void onUpdate() override;
};

}  // namespace game

VELK_DECLARE_RECORD(game::MotionVector)
