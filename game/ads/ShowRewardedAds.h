#pragma once
// A button's rewarded video: bound to the button's click in the scene, it asks the live ad manager.
#include "engine/core/Behaviour.h"

namespace game {

class ShowRewardedAds : public engine::Behaviour {
  public:
    void showRewardAds();
};

}  // namespace game
