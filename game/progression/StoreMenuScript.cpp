/*
 * Answers a sender whose text is exactly "ok" with two menu tweens, the pop-up's before the
 * store's, and ignores others.
 */
#include "game/progression/StoreMenuScript.h"

#include "engine/core/Reflection.h"
#include "game/menus/Menus.h"

namespace game {

void StoreMenuScript::OnButtonClick(const Sender& sender, const EventArgs&) {
    const std::string* name = sender.textValue();
    if (!name || *name != "ok") return;
    Menus::playMenuTween("InsufficientPopUp");
    Menus::playMenuTween("Store");
}

VELK_REFLECT(StoreMenuScript, Velk) {}

}  // namespace game
