#include "game/menus/MainMenu.h"

#include "engine/core/Reflection.h"
#include "game/menus/Menus.h"
#include "game/progression/PlayerSelectionMenu.h"

namespace game {

void MainMenu::onEnable() {
    Velk::onEnable();
    // No rider stands on the main menu.
    if (PlayerSelectionMenu* riders = PlayerSelectionScript.get()) riders->hideAllModels();
}

void MainMenu::OnButtonClick(const Sender& sender, const EventArgs&) {
    if (const std::string* name = sender.textValue()) openPage(*name);
}

bool MainMenu::openPage(const std::string& button) {
    struct Row {
        const char* button;
        MenuStates state;
        engine::Handle<engine::Object> MainMenu::*panel;
        const char* group;
    };
    static const Row rows[] = {
        {"Play", MenuStates::PlaySelections, &MainMenu::PlayerSelection, "PlayerSelection"},
        {"Credit", MenuStates::CreditMenu, &MainMenu::Credit, "CreditMenu"},
        {"Exit", MenuStates::Exit, &MainMenu::ExitMenu, "ExitMenu"},
        {"Store", MenuStates::StoreSelection, &MainMenu::Store, "Store"},
        {"FreeCoins", MenuStates::FreeCoinsScene, &MainMenu::FreeCoinObj, "FreeCurrency"},
        {"ControlsMenu", MenuStates::Controls, &MainMenu::ControlsPanel, "Controls"},
    };
    for (const Row& row : rows) {
        if (button != row.button) continue;
        Menus::currentMenu = row.state;
        Menus::previousMenu = MenuStates::mainMenu;
        Menus::playMenuTween("MainMenu");
        Menus::openPanel((this->*row.panel).get(), row.group);
        return true;
    }
    return false;
}

VELK_REFLECT(MainMenu, Velk) {
    t.field("PlayerSelection", &MainMenu::PlayerSelection)
        .field("Store", &MainMenu::Store)
        .field("Credit", &MainMenu::Credit)
        .field("ExitMenu", &MainMenu::ExitMenu)
        .field("FreeCoinObj", &MainMenu::FreeCoinObj)
        .field("ControlsPanel", &MainMenu::ControlsPanel)
        .field("PlayerSelectionScript", &MainMenu::PlayerSelectionScript);
}

}  // namespace game
