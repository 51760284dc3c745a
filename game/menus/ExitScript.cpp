#include "game/menus/ExitScript.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Application.h"
#include "game/core/VelkEvents.h"
#include "game/menus/Menus.h"

namespace game {

void ExitScript::onEnable() {
    Velk::onEnable();
    hideCoins();
}

void ExitScript::hideCoins() {
    if (engine::Object* coins = TotalCoin.get(); coins && coins->activeSelf()) {
        coins->setActive(false);
        coinsHidden_ = true;
    }
}

void ExitScript::onUpdate() {
    // However the dialog goes (No, Escape, a pad's B), the balance it hid comes back with it; opened again,
    // it hides it again.
    const bool shown = Menus::onScreen(object());
    if (shown && !wasShown_) hideCoins();
    if (!shown && wasShown_ && coinsHidden_) {
        if (engine::Object* coins = TotalCoin.get()) coins->setActive(true);
        coinsHidden_ = false;
    }
    wasShown_ = shown;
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
