#pragma once
// The back action of the menu scene: the device back key (Escape), the back buttons and the exit dialog's
// "No" all step back from the panel in front, by the menu state.
#include "game/core/Velk.h"

namespace game {

class MenuBackButton : public Velk {
  public:
    void onEnable() override;
    void onUpdate() override;
    void OnButtonClick(const Sender& sender, const EventArgs& args) override;
    void onBackButtonPress(const Sender& sender, const EventArgs& args);

    // The back action itself.
    static void goBack();
    // Exactly one of the back buttons' names.
    static bool isBackButtonName(const std::string& name);
};

}  // namespace game
