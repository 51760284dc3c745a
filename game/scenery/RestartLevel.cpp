/*
 * Checks the keyboard each frame and, on the frame R goes down, loads the active scene by its
 * name; without an input or scene service it does nothing.
 */
#include "game/scenery/RestartLevel.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scenes/SceneManager.h"

namespace game {

void RestartLevel::onUpdate() {
    const engine::Input* in = world().service<engine::Input>();
    if (!in || !in->getKeyDown(engine::Key::R)) return;
    if (auto* scenes = world().service<engine::SceneManager>()) scenes->loadScene(scenes->activeSceneName());
}

VELK_REFLECT(RestartLevel, engine::Behaviour) {}

}  // namespace game
