/*
 * Stops the engine loop whenever the panel is enabled, and answers its two buttons by loading the
 * current scene again or the main menu; other button names do nothing.
 */
#include "game/controls/GameOverScript.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "game/audio/LoopSounds.h"

namespace game {

void GameOverScript::onEnable() {
    Velk::onEnable();
    StopLoopSpound(LoopSounds::EngineSound);
}

void GameOverScript::OnButtonClick(const Sender& sender, const EventArgs&) {
    const std::string name = sender.text();
    if (name == "PlayAgain")
        LoadScene(world().sceneName);
    else if (name == "MainMenu")
        LoadScene(std::string("MainMenu"));
}

VELK_REFLECT(GameOverScript, Velk) {}

}  // namespace game
