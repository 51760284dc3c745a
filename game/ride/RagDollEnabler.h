#pragma once
// Holds the ragdoll's bodies frozen, touching nothing, for a few seconds after it is created, then lets
// them move (still touching nothing).
#include "engine/core/Behaviour.h"

namespace game {

class RagDollEnabler : public engine::Behaviour {
  public:
    void onCreate() override;
    void activate();
};

}  // namespace game
