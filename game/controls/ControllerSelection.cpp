/*
 * A click on one of the two mode buttons stores its number in the preferences, then opens the
 * loading panel and moves the shared menu state to loading; a click with another name or without
 * text changes nothing.
 */
#include "game/controls/ControllerSelection.h"

#include "engine/core/Reflection.h"
#include "engine/prefs/Prefs.h"
#include "game/core/PrefKeys.h"
#include "game/menus/Menus.h"

namespace game {

void ControllerSelection::OnButtonClick(const Sender& sender, const EventArgs&) {
    const std::string* name = sender.textValue();
    if (!name) return;
    if (*name == "TiltMode")
        engine::prefs().setInt(PrefKeys::Controller, 0);
    else if (*name == "TouchMode")
        engine::prefs().setInt(PrefKeys::Controller, 1);
    else
        return;
    // Reached only after a mode was stored, since other names have already returned.
    LoadingScene();
}

void ControllerSelection::LoadingScene() {
    Menus::openPanel(LoadingScreen.get(), "Loading");
    Menus::playMenuTween("ControllerSelection");
    Menus::currentMenu = MenuStates::loading;
    // The menu state behind the loading view is set to level selection, not to this page.
    Menus::previousMenu = MenuStates::LevelSelection;
}

VELK_REFLECT(ControllerSelection, Velk) {
    t.field("LevelSelection", &ControllerSelection::LevelSelection)
        .field("LoadingScreen", &ControllerSelection::LoadingScreen)
        .op("LoadingScene", &ControllerSelection::LoadingScene);
}

}  // namespace game
