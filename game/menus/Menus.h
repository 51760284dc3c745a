#pragma once
// The menu state pair: which panel is in front and which one opened it. Both live for the whole run; the
// menu scene sets them to the main menu when it starts, as that is the page it shows.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/DumpJson.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/menus/MenuStates.h"

namespace game {

class Menus : public engine::Behaviour {
  public:
    static inline MenuStates currentMenu = MenuStates::mainMenu;
    static inline MenuStates previousMenu = MenuStates::mainMenu;

    // Brings a panel forward: an inactive panel is made active (its tweeners run their start motion);
    // an active one has its tween group raised, which reverses its last motion and brings it back in.
    static void openPanel(engine::Object* panel, const std::string& groupName);
    // Raises a tween group name on PlayMenuTween.
    static void playMenuTween(const std::string& groupName);
    // Whether the panel is active with its centre inside the window (not slid away).
    static bool onScreen(const engine::Object* panel);

    // The menu scene always opens on the main menu, whatever state a ride or an earlier visit left.
    void onEnable() override;
};

// The `menu` entry of the state dump: the state pair while the menu scene's menus are loaded.
void fillMenuDump(engine::DumpJson& dump, engine::World& world);

}  // namespace game
