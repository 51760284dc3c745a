#pragma once
// Switches the menu banner on or off through the live advert manager.
#include "engine/core/Behaviour.h"

namespace game {

class AdHelper : public engine::Behaviour {
  public:
    void canShowAd(bool ads);
};

}  // namespace game
