#include "game/menus/MenuBackButton.h"

#include <array>
#include <string_view>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/core/VelkButtonEvents.h"
#include "game/core/VelkEvents.h"
#include "game/menus/MainMenu.h"
#include "game/menus/Menus.h"

namespace game {

namespace {

constexpr std::array<std::string_view, 12> kBackButtons = {
    "PlayerSelectionBack",  "CreditsBack", "StoreBack",      "LevelSelectionBack",
    "ControlSelectionBack", "NoAvailable", "WatchVideoBack", "PortBack",
    "ForestBack",           "WaterBack",   "SkyLevelBack",   "ControlsBack"};

void raise(std::initializer_list<const char*> groups) {
    for (const char* g : groups) Menus::playMenuTween(g);
}

// A world's level list steps back to the world list, wherever it was opened from.
void backFromWorld(const char* group) {
    // previousMenu has to be tested before it is overwritten below. From Airport with previousMenu
    // at LevelSelection, "AirportMenu" and "LevelSelection" play and the pair becomes
    // LevelSelection and PlaySelections, so the next back press raises all three groups of
    // goBack's LevelSelection case.
    if (Menus::previousMenu == MenuStates::LevelSelection) raise({group, "LevelSelection"});
    Menus::currentMenu = MenuStates::LevelSelection;
    Menus::previousMenu = MenuStates::PlaySelections;
}

}  // namespace

bool MenuBackButton::isBackButtonName(const std::string& name) {
    for (auto b : kBackButtons)
        if (name == b) return true;
    return false;
}

void MenuBackButton::onEnable() {
    Velk::onEnable();
    subscribe(VelkEvents::OnBackButtonPress, &MenuBackButton::onBackButtonPress);
}

void MenuBackButton::onUpdate() {
    auto* in = world().service<engine::Input>();
    // Reacts to the release of the key, so holding Escape down does not step back on every frame.
    if (in && in->getKeyUp(engine::Key::Escape)) goBack();
}

void MenuBackButton::OnButtonClick(const Sender& sender, const EventArgs&) {
    const std::string* name = sender.textValue();
    if (!name) return;
    if (isBackButtonName(*name)) goBack();
}

void MenuBackButton::onBackButtonPress(const Sender&, const EventArgs&) {
    goBack();
}

bool MenuBackButton::closeDialog() {
    for (const MenuDialog& d : Dialogs) {
        if (!Menus::onScreen(d.panel.get())) continue;
        VelkButtonEvents::buttonUp.raise(Sender(d.closeButton), EventArgs{});
        return true;
    }
    return false;
}

void MenuBackButton::goBack() {
    if (closeDialog()) return;
    using S = MenuStates;
    switch (Menus::currentMenu) {
        case S::mainMenu:
            // The main menu's back asks whether to leave, as its "Exit" does.
            if (auto* main = world().findObjectOfType<MainMenu>()) main->openPage("Exit");
            break;
        case S::PlaySelections:
            raise({"MainMenu", "PlayerSelection"});
            Menus::currentMenu = S::mainMenu;
            break;
        case S::Exit:
            raise({"MainMenu", "ExitMenu"});
            Menus::currentMenu = S::mainMenu;
            break;
        case S::LevelSelection:
            if (Menus::previousMenu == S::PlaySelections)
                raise({"TotalCurrency", "PlayerSelection", "LevelSelection"});
            else
                raise({"TotalCurrency"});
            Menus::currentMenu = S::PlaySelections;
            break;
        case S::ControllerSelection:
            // Back to the level list it was opened from: the level click slid every world's list, so
            // raising them all again puts each where it was.
            raise({"ControllerSelection", "AirportMenu", "JungleMenu", "WaterLevelMenu"});
            Menus::currentMenu = Menus::previousMenu;
            Menus::previousMenu = S::LevelSelection;
            break;
        case S::StoreSelection:
            raise({"MainMenu", "Store"});
            Menus::currentMenu = S::mainMenu;
            break;
        case S::CreditMenu:
            raise({"MainMenu", "CreditMenu"});
            Menus::currentMenu = S::mainMenu;
            break;
        case S::Controls:
            raise({"MainMenu", "Controls"});
            Menus::currentMenu = S::mainMenu;  // a second back press must not bring the page in again
            break;
        case S::FreeCoinsScene:
            if (Menus::previousMenu == S::PlaySelections) {
                raise({"PlayerSelection", "FreeCurrency"});
                Menus::currentMenu = S::PlaySelections;
                Menus::previousMenu = S::mainMenu;
            } else if (Menus::previousMenu == S::mainMenu) {
                raise({"MainMenu", "FreeCurrency"});
                Menus::currentMenu = S::mainMenu;
            }
            break;
        case S::Airport:
            backFromWorld("AirportMenu");
            break;
        case S::Jungle:
            backFromWorld("JungleMenu");
            break;
        case S::Water:
            backFromWorld("WaterLevelMenu");
            break;
        case S::Sky:
            backFromWorld("SkyLevelMenu");
            break;
        case S::loading:
        case S::InAppMenu:
            break;
    }
}

VELK_RECORD(MenuDialog) {
    t.field("panel", &MenuDialog::panel).field("closeButton", &MenuDialog::closeButton);
}

VELK_REFLECT(MenuBackButton, Velk) {
    t.field("Dialogs", &MenuBackButton::Dialogs);
}

}  // namespace game
