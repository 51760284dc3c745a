/*
 * Takes the game from a splash scene to the next one, by either of two behaviours. SplashScreen
 * starts its load in onStart and then copies the load's progress to the bar on each update, while
 * Splash waits for a timed call of load. Both check Escape in onUpdate.
 */
#include "game/menus/SplashScreen.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/UiImage.h"

namespace game {

namespace {

void quitWhileBackHeld(engine::World& world) {
    auto* in = world.service<engine::Input>();
    if (in && in->getKey(engine::Key::Escape)) engine::Application::quit();
}

}  // namespace

void SplashScreen::onStart() {
    if (auto* bar = LoadingBar.get()) bar->setFillAmount(0);
    // The display stays on for the rest of the run: engine::Screen::neverSleep() holds on every platform.
    loadMenuLevel();
}

void SplashScreen::loadMenuLevel() {
    // isLoaded means that the load was asked for, not that it has finished; it keeps a second call
    // from starting another load.
    if (isLoaded) return;
    if (auto* scenes = world().service<engine::SceneManager>())
        async = scenes->loadSceneAsync(scenes->activeSceneIndex() + 1);
    isLoaded = true;
}

void SplashScreen::onUpdate() {
    quitWhileBackHeld(world());
    // A progress of 0.45 shows half a bar and 0.9 a full one; while async is empty the bar is left
    // alone.
    if (auto* bar = LoadingBar.get(); bar && async) bar->setFillAmount(async->progress() / 0.9f);
}

void Splash::onStart() {
    invoke("load", 1);
}

void Splash::onUpdate() {
    quitWhileBackHeld(world());
}

void Splash::load() {
    if (auto* scenes = world().service<engine::SceneManager>()) scenes->loadSceneAsync("MainMenu");
}

VELK_REFLECT(SplashScreen, engine::Behaviour) {
    t.field("LoadingBar", &SplashScreen::LoadingBar).op("loadMenuLevel", &SplashScreen::loadMenuLevel);
}

VELK_REFLECT(Splash, engine::Behaviour) {
    t.op("load", &Splash::load);
}

}  // namespace game
