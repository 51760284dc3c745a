#include "game/menus/Menus.h"

#include "engine/core/DumpJson.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiRect.h"
#include "game/core/VelkEvents.h"
#include "game/progression/LevelSelector.h"

namespace game {

const char* menuStateName(MenuStates state) {
    switch (state) {
        case MenuStates::mainMenu:
            return "mainMenu";
        case MenuStates::PlaySelections:
            return "PlaySelections";
        case MenuStates::loading:
            return "loading";
        case MenuStates::Exit:
            return "Exit";
        case MenuStates::LevelSelection:
            return "LevelSelection";
        case MenuStates::ControllerSelection:
            return "ControllerSelection";
        case MenuStates::StoreSelection:
            return "StoreSelection";
        case MenuStates::CreditMenu:
            return "CreditMenu";
        case MenuStates::InAppMenu:
            return "InAppMenu";
        case MenuStates::FreeCoinsScene:
            return "FreeCoinsScene";
        case MenuStates::Airport:
            return "Airport";
        case MenuStates::Jungle:
            return "Jungle";
        case MenuStates::Water:
            return "Water";
        case MenuStates::Sky:
            return "Sky";
        case MenuStates::Controls:
            return "Controls";
    }
    // Reached only by a value outside the enum's list, such as 15 cast to MenuStates.
    return "?";
}

void Menus::openPanel(engine::Object* panel, const std::string& groupName) {
    if (!panel) return;
    // The two branches must stay exclusive: a raised group has the ends of its tweeners swapped,
    // so raising it along with the activation would turn the start motion around.
    if (!panel->activeSelf())
        panel->setActive(true);
    else
        playMenuTween(groupName);
}

bool Menus::onScreen(const engine::Object* panel) {
    if (!panel || !panel->activeInHierarchy()) return false;
    const auto* rect = panel->getComponent<engine::UiRect>();
    if (!rect) return false;
    const engine::Vec2 c = rect->screenRect().center();
    return c.x >= 0 && c.y >= 0 && c.x < static_cast<float>(engine::Screen::width()) &&
           c.y < static_cast<float>(engine::Screen::height());
}

void Menus::onEnable() {
    currentMenu = MenuStates::mainMenu;
    previousMenu = MenuStates::mainMenu;
}

void Menus::playMenuTween(const std::string& groupName) {
    VelkEvents::PlayMenuTween.raise(Sender(groupName), EventArgs{});
}

void fillMenuDump(engine::DumpJson& d, engine::World& world) {
    // Without a Menus object in the world the dump gets no "menu" entry, although the static pair
    // still holds values.
    if (!world.findObjectOfType<Menus>()) return;
    engine::DumpJson menu = {{"current", menuStateName(Menus::currentMenu)},
                             {"previous", menuStateName(Menus::previousMenu)}};
    // Which level buttons can be pressed, once a level list has made them.
    if (auto* selector = world.findObjectOfType<LevelSelector>(true)) {
        // Keyed by object name, so two buttons of the same name share one entry and the later one
        // sets it.
        engine::DumpJson open = engine::DumpJson::object();
        for (auto* list :
             {&selector->levelButtons, &selector->jungleLevelButtons, &selector->waterLevelButtons})
            for (auto& b : *list)
                if (engine::UiButton* button = b.get()) open[button->object()->name()] = button->interactable;
        menu["levels"] = open;
    }
    d["menu"] = menu;
}

VELK_REFLECT(Menus, engine::Behaviour) {}

}  // namespace game
