#pragma once
// A trigger that knocks a ball along -z whenever the player rides into it.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/physics/RigidBody.h"

namespace game {

class Thrower : public engine::Behaviour {
  public:
    engine::Handle<engine::RigidBody> BallRigidBody;

    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
