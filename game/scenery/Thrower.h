#pragma once
// A trigger that knocks a ball along -z whenever the player rides into it.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace game {

class Thrower : public engine::Behaviour {
  public:
    engine::Handle<engine::RigidBody> BallRigidBody;

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void onDisable() override;

  private:
    // The player's colliders inside the trigger: the ball is knocked when the first of them enters.
    std::vector<engine::Handle<engine::Collider>> inside_;
};

}  // namespace game
