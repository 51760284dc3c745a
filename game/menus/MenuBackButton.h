#pragma once
// The back action of the menu scene: the device back key (Escape), the back buttons and the exit dialog's
// "No" all step back from the panel in front, by the menu state. A dialog on screen is closed first, as its
// own cancel button would.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "game/core/Velk.h"

namespace game {

// A dialog (or page over the menus) that the back action closes by releasing its cancel button.
struct MenuDialog {
    engine::Handle<engine::Object> panel;
    std::string closeButton;
};

class MenuBackButton : public Velk {
  public:
    std::vector<MenuDialog> Dialogs;

    void onEnable() override;
    void onUpdate() override;
    void OnButtonClick(const Sender& sender, const EventArgs& args) override;
    void onBackButtonPress(const Sender& sender, const EventArgs& args);
    // The back action itself.
    void goBack();
    // Exactly one of the back buttons' names.
    static bool isBackButtonName(const std::string& name);

  private:
    bool closeDialog();
};

}  // namespace game

VELK_DECLARE_RECORD(game::MenuDialog)
