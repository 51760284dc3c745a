#pragma once
// The game-over panel: silences the engine when it opens and offers to play again or go to the main menu.
#include "game/core/Velk.h"

namespace game {

class GameOverScript : public Velk {
  public:
    void onEnable() override;
    void OnButtonClick(const Sender& sender, const EventArgs& args) override;
};

}  // namespace game
