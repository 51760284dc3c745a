#pragma once
// The main menu's buttons: each slides the main menu away and brings its panel forward.
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/core/Velk.h"

namespace game {

class PlayerSelectionMenu;

class MainMenu : public Velk {
  public:
    engine::Handle<engine::Object> PlayerSelection;
    engine::Handle<engine::Object> Store;
    engine::Handle<engine::Object> Credit;
    engine::Handle<engine::Object> ExitMenu;
    engine::Handle<engine::Object> FreeCoinObj;
    engine::Handle<engine::Object> ControlsPanel;
    engine::Handle<PlayerSelectionMenu> PlayerSelectionScript;

    void onEnable() override;
    void OnButtonClick(const Sender& sender, const EventArgs& args) override;
    // What the main menu's button of that name does; false for a name that is none of them.
    bool openPage(const std::string& button);
};

}  // namespace game
