#pragma once
// The on-screen riding pads show only for a player who touches the screen: from the first finger seen (in
// any level of the run) until a key or a pad button is pressed. A keyboard player's bike stays in view.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace game {

class TouchPadsSwitch : public engine::Behaviour {
  public:
    // The canvas of the pads, found by this name in the level.
    std::string padsName = "RideControls";
    // Whether the last input was a finger; kept across levels.
    static inline bool touchSeen = false;

    void onUpdate() override;

  private:
    engine::Handle<engine::Object> pads_;
};

}  // namespace game
