#include "game/progression/LevelSelectScript.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/scenes/SceneManager.h"
#include "game/core/PrefKeys.h"
#include "game/menus/Menus.h"

namespace game {

std::string LevelSelectScript::sceneNameOf(const std::string& buttonName) const {
    auto* scenes = world().service<engine::SceneManager>();
    if (scenes && scenes->buildIndexOf(buttonName) >= 0) return buttonName;
    const size_t cut = buttonName.find('_');
    if (cut == std::string::npos) return buttonName;
    std::string joined = buttonName.substr(0, cut) + buttonName.substr(cut + 1);
    // "AirportLevel_3" becomes "AirportLevel3" if the build has that scene; otherwise the button's
    // name comes back unchanged.
    return scenes && scenes->buildIndexOf(joined) >= 0 ? joined : buttonName;
}

void LevelSelectScript::OnButtonClick(const Sender& sender, const EventArgs&) {
    const std::string* s = sender.textValue();
    if (!s) return;
    if (s->find("AirportLevel") == std::string::npos && s->find("ForestLevel") == std::string::npos &&
        s->find("WaterLevel") == std::string::npos)
        return;
    engine::prefs().setString(PrefKeys::LevelName, sceneNameOf(*s));
    for (const char* group : {"AirportMenu", "JungleMenu", "WaterLevelMenu"}) Menus::playMenuTween(group);
    // The control-mode page remembers the level list it came from, for its back.
    Menus::previousMenu = Menus::currentMenu;
    Menus::currentMenu = MenuStates::ControllerSelection;
    Menus::openPanel(LoadingScene.get(), "ControllerSelection");
}

VELK_REFLECT(LevelSelectScript, Velk) {
    t.field("LoadingScene", &LevelSelectScript::LoadingScene);
}

}  // namespace game
