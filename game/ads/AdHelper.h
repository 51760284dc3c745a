#pragma once
// Switches the menu banner on or off through the live advert manager.
#include "engine/core/Behaviour.h"

namespace game {

class AdHelper : public engine::Behaviour {
  public:
    // Hides the banner when its scene starts: a level keeps its whole screen for the ride.
    bool hideBannerOnStart = false;

    void onStart() override;
    void canShowAd(bool ads);
};

}  // namespace game
