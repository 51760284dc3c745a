#include "game/progression/PlayerSelectionMenu.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/core/PrefKeys.h"
#include "game/core/VelkEvents.h"
#include "game/menus/Menus.h"
#include "game/progression/Wallet.h"

namespace game {

VELK_RECORD(players) {
    t.field("playerObject", &players::playerObject)
        .field("price", &players::price)
        .field("percentage", &players::percentage)
        .field("info", &players::info);
}

// Only a stored 1 counts as owned; any other value leaves the rider for sale.
bool PlayerSelectionMenu::isOwned(int riderIndex) {
    return engine::prefs().getInt(PrefKeys::PlayerPurchaseStatus(riderIndex),
                                  PrefKeys::DefaultPlayerPurchaseStatus) == 1;
}

void PlayerSelectionMenu::onEnable() {
    Velk::onEnable();
    engine::prefs().setInt(PrefKeys::PlayerPurchaseStatus(0), 1);
    // The page opens on the rider in use.
    playerIndex = engine::prefs().getInt(PrefKeys::PlayerIndex, 0);
    if (playerIndex < 0 || playerIndex >= static_cast<int>(AllPlayers.size()) || !isOwned(playerIndex))
        playerIndex = 0;
    updateInfo();
    if (engine::Object* o = PurchacePopUp.get()) o->setActive(false);
    if (engine::Object* o = InsufficientFundPopUp.get()) o->setActive(false);
    if (engine::Object* o = SelectionMenu.get()) o->setActive(true);
}

void PlayerSelectionMenu::onUpdate() {
    const auto* rect = object()->getComponent<engine::UiRect>();
    // playerIndex is public and a reflected field, so it is checked here before it is used as an
    // index.
    if (!rect || AllPlayers.empty() || playerIndex < 0 || playerIndex >= static_cast<int>(AllPlayers.size()))
        return;
    // Slid out by its tween group, the panel's offset passes half the 1280 x 720 reference.
    const engine::Vec2 at = rect->anchoredPosition;
    // Both offsets must be within the limits: (600, 0) keeps the model standing, (640, 0) hides
    // it.
    const bool onScreen = std::abs(at.x) < 640 && std::abs(at.y) < 360;
    // Only the current model is handled, as updateInfo has hidden the others. The comparison
    // avoids setting a state the model already has on each update.
    if (engine::Object* model = AllPlayers[playerIndex].playerObject.get())
        if (model->activeSelf() != onScreen) model->setActive(onScreen);
}

void PlayerSelectionMenu::OnButtonClick(const Sender& sender, const EventArgs&) {
    const std::string* name = sender.textValue();
    if (!name) return;
    if (*name == "Next") {
        browse(1);
    } else if (*name == "Previous") {
        browse(-1);
    } else if (*name == "Select") {
        OnSelectPress();
    } else if (*name == "PYes") {
        OnPlayerConfirmation();
        Menus::playMenuTween("PlayerSelectBuy");
        Menus::playMenuTween("PlayerSelection");
    } else if (*name == "PNo") {
        Menus::playMenuTween("PlayerSelectBuy");
        Menus::playMenuTween("PlayerSelection");
    } else if (*name == "backToplayerMenu") {
        Menus::playMenuTween("PlayerSelection");
        Menus::playMenuTween("PlayerSelectInfficient");
    } else if (*name == "FreeCoin") {
        Menus::currentMenu = MenuStates::FreeCoinsScene;
        Menus::previousMenu = MenuStates::PlaySelections;
        // From the not-enough-coins dialog the page has already slid away: the dialog goes instead.
        if (Menus::onScreen(InsufficientFundPopUp.get()))
            Menus::playMenuTween("PlayerSelectInfficient");
        else
            Menus::playMenuTween("PlayerSelection");
        Menus::openPanel(WatchVideoObj.get(), "FreeCurrency");
    }
}

// Raises the two label tweens, then moves the index. The index may be one past either end for a
// moment; updateInfo wraps it before it is used.
void PlayerSelectionMenu::browse(int step) {
    VelkEvents::VelkTweenCall.raise(Sender("PricePopUp"), EventArgs{});
    VelkEvents::VelkTweenCall.raise(Sender("SelectPoPUp"), EventArgs{});
    playerIndex += step;
    updateInfo();
}

// Steps like browse(1) but without raising the tween events.
void PlayerSelectionMenu::OnNext() {
    ++playerIndex;
    updateInfo();
}

void PlayerSelectionMenu::OnPrevious() {
    --playerIndex;
    updateInfo();
}

void PlayerSelectionMenu::hideAllModels() {
    for (auto& p : AllPlayers)
        if (engine::Object* model = p.playerObject.get()) model->setActive(false);
}

void PlayerSelectionMenu::limitBoundsForIndex() {
    // With four riders last is 3, so 4 becomes 0 and -1 becomes 3. An index further out also lands
    // on the opposite end; no remainder is carried over.
    const int last = static_cast<int>(AllPlayers.size()) - 1;
    if (playerIndex > last)
        playerIndex = 0;
    else if (playerIndex < 0)
        playerIndex = last;
    // All models go down here and updateInfo then raises the current one, so two riders never
    // stand in the same place after a step.
    hideAllModels();
}

void PlayerSelectionMenu::updateInfo() {
    if (AllPlayers.empty()) {
        engine::log::error("PlayerSelectionMenu on '" + object()->name() + "' has no riders");
        return;
    }
    limitBoundsForIndex();
    const players& r = AllPlayers[playerIndex];
    if (auto* t = priceText.get()) t->text = std::to_string(r.price);
    if (auto* t = popUpPriceText.get())
        t->text = "Do you want to purchace this for " + std::to_string(r.price) + "?";
    for (size_t i = 0; i < infoTexts.size() && i < r.info.size(); ++i)
        if (auto* t = infoTexts[i].get()) t->text = r.info[i];
    for (size_t i = 0; i < FillImages.size() && i < r.percentage.size(); ++i)
        if (auto* img = FillImages[i].get()) img->setFillAmount(r.percentage[i]);
    if (isOwned(playerIndex)) {
        if (auto* t = selectButtonText.get()) t->text = "select";
        if (auto* t = priceText.get()) t->text = "Purchased";
    } else if (auto* t = selectButtonText.get()) {
        t->text = "Buy";
    }
    if (engine::Object* model = r.playerObject.get()) model->setActive(true);
    // Only a rider the player owns becomes the one ridden: browsing past the others changes nothing.
    if (isOwned(playerIndex)) engine::prefs().setInt(PrefKeys::PlayerIndex, playerIndex);
}

void PlayerSelectionMenu::OnSelectPress() {
    // Without a label the text stays empty, neither test below matches and the press does nothing.
    const std::string label = selectButtonText ? selectButtonText->text : std::string();
    // The search is case-sensitive and must agree with the words updateInfo writes; changing or
    // translating them there alone would stop the button from working.
    if (label.find("select") != std::string::npos) {
        Menus::playMenuTween("LevelSelection");
        Menus::playMenuTween("PlayerSelection");
        Menus::currentMenu = MenuStates::LevelSelection;
        Menus::previousMenu = MenuStates::PlaySelections;
        if (engine::Object* worlds = LevelSelect.get()) worlds->setActive(true);
    }
    if (label.find("Buy") != std::string::npos && !AllPlayers.empty()) {
        const int price = AllPlayers[playerIndex].price;
        // A balance equal to the price is enough: 500 coins buy a rider that costs 500.
        if (Wallet::balance() < price)
            Menus::openPanel(InsufficientFundPopUp.get(), "PlayerSelectInfficient");
        else
            Menus::openPanel(PurchacePopUp.get(), "PlayerSelectBuy");
        // The rider panel is tweened for either popup, so it is played once after the choice.
        Menus::playMenuTween("PlayerSelection");
    }
}

void PlayerSelectionMenu::OnPlayerConfirmation() {
    if (AllPlayers.empty()) return;
    const int price = AllPlayers[playerIndex].price;
    const Wallet::Purchase p = Wallet::spend(price, PrefKeys::PlayerPurchaseStatus(playerIndex), 1);
    if (p == Wallet::Purchase::AlreadyOwned) {
        engine::log::info("rider " + std::to_string(playerIndex) + " is already owned: nothing spent");
    } else if (p == Wallet::Purchase::TooFewCoins) {
        engine::log::info("rider " + std::to_string(playerIndex) + " costs " + std::to_string(price) +
                          ", more than the balance: nothing spent");
    }
    updateInfo();
}

VELK_REFLECT(PlayerSelectionMenu, Velk) {
    t.field("AllPlayers", &PlayerSelectionMenu::AllPlayers)
        .field("playerIndex", &PlayerSelectionMenu::playerIndex)
        .field("priceText", &PlayerSelectionMenu::priceText)
        .field("popUpPriceText", &PlayerSelectionMenu::popUpPriceText)
        .field("infoTexts", &PlayerSelectionMenu::infoTexts)
        .field("FillImages", &PlayerSelectionMenu::FillImages)
        .field("selectButtonText", &PlayerSelectionMenu::selectButtonText)
        .field("SelectionMenu", &PlayerSelectionMenu::SelectionMenu)
        .field("PurchacePopUp", &PlayerSelectionMenu::PurchacePopUp)
        .field("InsufficientFundPopUp", &PlayerSelectionMenu::InsufficientFundPopUp)
        .field("LevelSelect", &PlayerSelectionMenu::LevelSelect)
        .field("WatchVideoObj", &PlayerSelectionMenu::WatchVideoObj)
        .op("updateInfo", &PlayerSelectionMenu::updateInfo)
        .op("OnNext", &PlayerSelectionMenu::OnNext)
        .op("OnPrevious", &PlayerSelectionMenu::OnPrevious);
}

}  // namespace game
