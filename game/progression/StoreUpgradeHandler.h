#pragma once
// One upgrade row of the store: its level (stored under the row's object name), the price of the next
// level, a progress bar, and a buy button that reacts when it is pressed down.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/core/EventArgs.h"
#include "game/core/EventSubscriptions.h"
#include "game/core/Sender.h"

namespace engine {
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class StoreUpgradeHandler : public engine::Behaviour {
  public:
    std::vector<int> purchaseCurrency;      // price of the next level, by the current level
    std::vector<float> ProgressFillAmount;  // bar fill at each level; entry 0 unused
    engine::Handle<engine::UiImage> ProgressFill;
    engine::Handle<engine::UiText> CurrentUpgradeCurrency;
    std::string BuyButtonName = "Buy";
    engine::Handle<engine::Object> NoCurrenPopUp;
    engine::Handle<engine::Object> OnCompleteDisableObject;
    engine::Handle<engine::UiText> onCompleteStringText;
    std::string stringToWriteOnComplete;

    void onEnable() override;
    void onDisable() override;
    void OnButtonDown(const Sender& sender, const EventArgs& args);
    void ShowProgress();

    int level() const;

  private:
    EventSubscriptions subscriptions_;
};

}  // namespace game
