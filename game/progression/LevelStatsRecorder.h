#pragma once
// Counts the level's rides into its saved statistics: a try when the level starts, each crash or fall, and
// the finish with its time.
#include "game/core/Velk.h"

namespace game {

class LevelStatsRecorder : public Velk {
  public:
    void onEnable() override;
    void onStart() override;
    void onUpdate() override;

    void OnPlayerCrash(const Sender& sender, const EventArgs& args);
    void OnGameComplete(const Sender& sender, const EventArgs& args);

  private:
    // The level time is set by the HUD's handler of the same event; it is read after every handler ran.
    bool finishPending_ = false;
    bool finished_ = false;
};

}  // namespace game
