/*
 * Sets a level button's overlay and enabled state once, at start, from a stored value, so a later
 * change of the key does not reach a button that has already started. A second behaviour can fill
 * the level keys beforehand.
 */
#include "game/progression/UnlockLevel.h"

#include "engine/core/Reflection.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Prefs.h"
#include "game/core/PrefKeys.h"
#include "game/uikit/VelkButton.h"

namespace game {

void UnlockLevel::onStart() {
    const bool open = engine::prefs().getInt(PreLevelName, 0) == 1;
    if (engine::Object* overlay = BlackImage.get()) overlay->setActive(!open);
    if (auto* button = object()->getComponent<VelkButton>()) button->setEnabled(open);
}

void AllLevelsUnlock::onEnable() {
    if (engine::Application::productName().find("allLevels") == std::string::npos) return;
    // Writes levels 0 to 79 and replaces whatever value each had.
    for (int k = 0; k < 80; ++k) engine::prefs().setInt(PrefKeys::Level(k), 3);
}

VELK_REFLECT(UnlockLevel, engine::Behaviour) {
    t.field("BlackImage", &UnlockLevel::BlackImage).field("PreLevelName", &UnlockLevel::PreLevelName);
}

VELK_REFLECT(AllLevelsUnlock, engine::Behaviour) {}

}  // namespace game
