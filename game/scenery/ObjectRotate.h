#pragma once
// Turns its object at a steady rate about its own axes or the world's.
#include "engine/core/Behaviour.h"
#include "engine/math/Vec.h"
#include "game/scenery/Space.h"

namespace game {

class ObjectRotate : public engine::Behaviour {
  public:
    engine::Vec3 speedVector;  // degrees per second about each axis
    Space space = Space::Self;

    void onUpdate() override;
};

// Turns a transform by Euler angles about its own axes or the world's.
void rotateIn(engine::Transform& t, const engine::Vec3& eulerDegrees, Space space);
// Moves a transform along its own axes or the world's.
void translateIn(engine::Transform& t, const engine::Vec3& delta, Space space);

}  // namespace game
