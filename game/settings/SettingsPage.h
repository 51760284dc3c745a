#pragma once
// The settings page: music and effects volume, full screen, the frame-rate cap, picture quality and vsync,
// one row each with a "<" and a ">" button ("Settings<Row>Down" / "Settings<Row>Up") around the value it
// shows. Every change is saved and applied at once, so Back, Escape or a pad's B leave with it kept.
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/UiText.h"
#include "game/core/Velk.h"

namespace game {

class SettingsPage : public Velk {
  public:
    engine::Handle<engine::Object> BackTo;  // shown again on leaving
    engine::Handle<engine::UiText> MusicValue;
    engine::Handle<engine::UiText> EffectsValue;
    engine::Handle<engine::UiText> FullscreenValue;
    engine::Handle<engine::UiText> FrameRateValue;
    engine::Handle<engine::UiText> QualityValue;
    engine::Handle<engine::UiText> VsyncValue;

    void onEnable() override;
    void OnButtonClick(const Sender& sender, const EventArgs& args) override;

    // Steps the named row ("Music", "Effects", "Fullscreen", "FrameRate", "Quality", "Vsync") one choice
    // down or up, stopping at the ends; a switch flips either way. False for an unknown row.
    static bool step(const std::string& row, int direction);

  private:
    void show();
    void leave();
};

}  // namespace game
