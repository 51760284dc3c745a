#pragma once
// In a ride started from the editor: a finish is told to the editor's session (the proof that the level can
// be finished), and Escape goes back to the editor where it was.
#include "game/core/Velk.h"

namespace game {

class EditorRide : public Velk {
  public:
    void onEnable() override;
    void onUpdate() override;
    void OnGameComplete(const Sender& sender, const EventArgs& args);

  private:
    // The race time is set by the HUD's handler of the same event; it is read once every handler ran.
    bool finishPending_ = false;
    bool finished_ = false;
};

}  // namespace game
