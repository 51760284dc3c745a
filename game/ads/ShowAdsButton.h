#pragma once
// Shows an interstitial when the button on its object is clicked.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine {
class UiButton;
}

namespace game {

class ShowAdsButton : public engine::Behaviour {
  public:
    void onEnable() override;
    void onDisable() override;

  private:
    engine::Handle<engine::UiButton> button_;
    int handler_ = 0;
};

}  // namespace game
