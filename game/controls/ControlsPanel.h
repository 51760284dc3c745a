#pragma once
// The menu's controls page: one button for each key of each riding action ("BindThrottle" and
// "SecondThrottle", ..., "SecondLeanBack", each with its "...Label" text), "ResetKeys", and a message
// line. A bind button's release waits for the next key, which becomes that slot's key and is saved; a key
// the game keeps or another action has is refused with the reason on the message line, and the page keeps
// waiting for another. Escape (the back key) stops waiting; leaving the page does too.
#include "engine/core/Handle.h"
#include "engine/ui/UiText.h"
#include "game/controls/KeyBindings.h"
#include "game/core/Velk.h"

namespace game {

class ControlsPanel : public Velk {
  public:
    engine::Handle<engine::UiText> message;

    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;
    void OnButtonClick(const Sender& sender, const EventArgs& args) override;

    bool waiting() const { return waiting_; }
    const KeyBindings& bindings() const { return bindings_; }

  private:
    void refresh();
    void say(const std::string& text);
    void take(engine::Key key);

    KeyBindings bindings_ = KeyBindings::defaults();
    bool waiting_ = false;
    RideAction action_ = RideAction::Throttle;
    int slot_ = 0;
};

}  // namespace game
