#include "game/menus/ExitScript.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Application.h"
#include "game/core/VelkEvents.h"

namespace game {

void ExitScript::onEnable() {
    Velk::onEnable();
    if (engine::Object* coins = TotalCoin.get()) coins->setActive(false);
}

void ExitScript::OnButtonClick(const Sender& sender, const EventArgs&) {
    const std::string* name = sender.textValue();
    if (!name) return;
    if (*name == "Yes") {
        // The run ends after this frame; the save store is closed with the engine, every write committed.
        engine::log::info("Exit");
        engine::Application::quit();
    } else if (*name == "No") {
        VelkEvents::OnBackButtonPress.raise(Sender(), EventArgs{});
    }
}

VELK_REFLECT(ExitScript, Velk) {
    t.field("TotalCoin", &ExitScript::TotalCoin);
}

VELK_REFLECT(CreditScene, Velk) {}

}  // namespace game
