#pragma once
// The score card's "Save replay": marks where the finished run ends when the card shows, and saves that run
// into the replay folder when pressed. Hidden while a replay is watched and in runs that keep no replays.
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/UiText.h"
#include "game/core/Velk.h"

namespace game {

class SaveReplayButton : public Velk {
  public:
    engine::Handle<engine::Object> button;  // the button named "SaveReplay"
    engine::Handle<engine::UiText> label;   // its caption: "Saved" or "Not saved" after a press

    void onEnable() override;
    void OnButtonClick(const Sender& sender, const EventArgs& args) override;
};

}  // namespace game
