#pragma once
// A developer key on a hardware keyboard: R loads the active scene again (with --developer only).
#include "engine/core/Behaviour.h"

namespace game {

class RestartLevel : public engine::Behaviour {
  public:
    void onUpdate() override;
};

}  // namespace game
