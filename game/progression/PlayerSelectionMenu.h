#pragma once
// Rider selection: browse the riders one at a time, select an owned one to go on to the world list, or buy
// one with coins. The rider on show is stored under "PlayerIndex", which the level reads to spawn it.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "game/core/Velk.h"

namespace engine {
class UiImage;
class UiText;
}  // namespace engine

namespace game {

// One rider of the selection.
struct players {
    engine::Handle<engine::Object> playerObject;  // its model standing in the menu
    int price = 0;
    std::vector<float> percentage;  // stat bar fills, 0 … 1
    std::vector<std::string> info;  // info label texts
};

class PlayerSelectionMenu : public Velk {
  public:
    std::vector<players> AllPlayers;  // index 0 is owned from the start
    int playerIndex = 0;
    engine::Handle<engine::UiText> priceText;
    engine::Handle<engine::UiText> popUpPriceText;
    std::vector<engine::Handle<engine::UiText>> infoTexts;
    std::vector<engine::Handle<engine::UiImage>> FillImages;
    engine::Handle<engine::UiText> selectButtonText;  // "select" or "Buy": decides what Select does
    engine::Handle<engine::Object> SelectionMenu;
    engine::Handle<engine::Object> PurchacePopUp;
    engine::Handle<engine::Object> InsufficientFundPopUp;
    engine::Handle<engine::Object> LevelSelect;
    engine::Handle<engine::Object> WatchVideoObj;

    void onEnable() override;
    // The rider on show stands only while this panel is on screen, not behind the panels that slide over.
    void onUpdate() override;
    void OnButtonClick(const Sender& sender, const EventArgs& args) override;

    void updateInfo();
    void limitBoundsForIndex();
    void OnSelectPress();
    // Buys the rider on show: the coins and the ownership are stored together or not at all.
    void OnPlayerConfirmation();
    void OnNext();
    void OnPrevious();
    void hideAllModels();

    static bool isOwned(int riderIndex);

  private:
    void browse(int step);
};

}  // namespace game

VELK_DECLARE_RECORD(game::players)
