#pragma once
// The exit dialog: "Yes" quits, "No" steps back as the back key does.
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/core/Velk.h"

namespace game {

class ExitScript : public Velk {
  public:
    engine::Handle<engine::Object> TotalCoin;  // the coin balance, hidden behind the dialog

    void onEnable() override;
    void onUpdate() override;
    void OnButtonClick(const Sender& sender, const EventArgs& args) override;

  private:
    void hideCoins();
    bool coinsHidden_ = false;
    bool wasShown_ = false;
};

// The credits panel; its back button is served by the back action.
class CreditScene : public Velk {
  public:
    void OnButtonClick(const Sender&, const EventArgs&) override {}
};

}  // namespace game
