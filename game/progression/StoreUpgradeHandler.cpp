#include "game/progression/StoreUpgradeHandler.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/core/VelkButtonEvents.h"
#include "game/menus/Menus.h"
#include "game/progression/Wallet.h"

namespace game {

void StoreUpgradeHandler::onEnable() {
    subscriptions_.add(VelkButtonEvents::buttonDown, this, &StoreUpgradeHandler::OnButtonDown);
    ShowProgress();
}

void StoreUpgradeHandler::onDisable() {
    subscriptions_.clear();
}

int StoreUpgradeHandler::level() const {
    return engine::prefs().getInt(object()->name(), 0);
}

void StoreUpgradeHandler::ShowProgress() {
    const int L = level();
    // A level past the configured fills shows the last one rather than failing.
    float fill = 0;
    // Level 0 leaves the bar empty whatever entry 0 holds. With three entries, level 2 reads entry
    // 2, and so does level 5.
    if (L > 0 && !ProgressFillAmount.empty())
        fill = ProgressFillAmount[std::min<size_t>(L, ProgressFillAmount.size() - 1)];
    if (auto* bar = ProgressFill.get()) {
        bar->setFillAmount(fill);
        if (bar->fillAmount() >= 1) {
            if (engine::Object* o = OnCompleteDisableObject.get()) o->setActive(false);
            if (auto* t = onCompleteStringText.get()) t->text = stringToWriteOnComplete;
        }
    }
    // At the top level there is no next price, so the last one is used: with four prices, level 4
    // shows entry 3.
    if (auto* t = CurrentUpgradeCurrency.get(); t && !purchaseCurrency.empty())
        t->text = std::to_string(
            purchaseCurrency[std::clamp<int>(L, 0, static_cast<int>(purchaseCurrency.size()) - 1)]);
}

void StoreUpgradeHandler::OnButtonDown(const Sender& sender, const EventArgs&) {
    const std::string* name = sender.textValue();
    if (!name || name->find(BuyButtonName) == std::string::npos) return;
    if (auto* bar = ProgressFill.get(); bar && bar->fillAmount() == 1) return;
    const int L = level();
    if (L < 0 || L >= static_cast<int>(purchaseCurrency.size())) {
        engine::log::warning("store row '" + object()->name() + "' has no price for level " +
                             std::to_string(L));
        return;
    }
    const int price = purchaseCurrency[L];
    if (Wallet::balance() < price ||
        Wallet::spend(price, object()->name(), L + 1) == Wallet::Purchase::TooFewCoins) {
        Menus::openPanel(NoCurrenPopUp.get(), "InsufficientPopUp");
        Menus::playMenuTween("Store");
        return;
    }
    ShowProgress();
}

VELK_REFLECT(StoreUpgradeHandler, engine::Behaviour) {
    t.field("purchaseCurrency", &StoreUpgradeHandler::purchaseCurrency)
        .field("ProgressFillAmount", &StoreUpgradeHandler::ProgressFillAmount)
        .field("ProgressFill", &StoreUpgradeHandler::ProgressFill)
        .field("CurrentUpgradeCurrency", &StoreUpgradeHandler::CurrentUpgradeCurrency)
        .field("BuyButtonName", &StoreUpgradeHandler::BuyButtonName)
        .field("NoCurrenPopUp", &StoreUpgradeHandler::NoCurrenPopUp)
        .field("OnCompleteDisableObject", &StoreUpgradeHandler::OnCompleteDisableObject)
        .field("onCompleteStringText", &StoreUpgradeHandler::onCompleteStringText)
        .field("stringToWriteOnComplete", &StoreUpgradeHandler::stringToWriteOnComplete)
        .op("ShowProgress", &StoreUpgradeHandler::ShowProgress);
}

}  // namespace game
