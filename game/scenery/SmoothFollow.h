#pragma once
// A showcase camera: trails behind its target at a distance and height, and looks at it.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace game {

class SmoothFollow : public engine::Behaviour {
  public:
    engine::Handle<engine::Transform> target;
    float distance = 10;
    float height = 5;
    float rotationDamping = 0;
    float heightDamping = 0;

    void onLateUpdate() override;
};

}  // namespace game
