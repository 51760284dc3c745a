#pragma once
// Holds a ball still until the T key throws it backwards along the thrower's forward axis.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/physics/RigidBody.h"

namespace game {

class ThrowBall : public engine::Behaviour {
  public:
    engine::Handle<engine::RigidBody> Ball;
    std::int32_t Force = 90000;

    void onStart() override;
    void onUpdate() override;
    void Throwball();
};

}  // namespace game
