#pragma once
// Counts the level's rides into its saved statistics: a try when the level starts and each crash or fall
// before the finish (the finish itself is stored by the score card, with its coins).
#include "game/core/Velk.h"

namespace game {

class LevelStatsRecorder : public Velk {
  public:
    void onEnable() override;
    void onStart() override;

    void OnPlayerCrash(const Sender& sender, const EventArgs& args);
    void OnGameComplete(const Sender& sender, const EventArgs& args);

  private:
    bool finished_ = false;
};

}  // namespace game
