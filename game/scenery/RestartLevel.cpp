#include "game/scenery/RestartLevel.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/scenes/SceneManager.h"

namespace game {

void RestartLevel::onUpdate() {
    const engine::Input* in = world().service<engine::Input>();
    // Every desktop player has an R key: a restart that counts a try is for developers only.
    if (!engine::Application::isDeveloper() || !in || !in->getKeyDown(engine::Key::R)) return;
    if (auto* scenes = world().service<engine::SceneManager>()) scenes->loadScene(scenes->activeSceneName());
}

VELK_REFLECT(RestartLevel, engine::Behaviour) {}

}  // namespace game
