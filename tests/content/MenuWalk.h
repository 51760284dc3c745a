#pragma once
// The real menu scene (or any scene) run in this process, walked as a player walks it: clicks on what is
// on screen, keys, pad buttons, and what is visible after each (UiVisibility, the dump's ui.visible).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/SettingsFile.h"
#include "app/Systems.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiVisibility.h"

namespace menu_walk {

// The directions (x right, y up) that take the focus to the target, found by trying the focus rule itself
// breadth first; the selection is left where it was. Empty with a failure when the target is out of reach.
inline std::vector<engine::Vec2> focusRoute(engine::EventSystem& ui, engine::Object* target) {
    const engine::Vec2 moves[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
    engine::Object* start = ui.focused();
    std::vector<std::pair<engine::Object*, std::vector<engine::Vec2>>> queue = {{start, {}}};
    std::set<engine::Object*> seen = {start};
    for (size_t i = 0; i < queue.size(); ++i) {
        auto [at, path] = queue[i];
        if (at == target) {
            ui.setSelected(start);
            return path;
        }
        for (engine::Vec2 dir : moves) {
            ui.setSelected(at);
            ui.moveFocus(dir);
            if (engine::Object* next = ui.selected(); seen.insert(next).second) {
                auto longer = path;
                longer.push_back(dir);
                queue.push_back({next, longer});
            }
        }
    }
    ui.setSelected(start);
    ADD_FAILURE() << target->name() << " cannot be reached by moving the focus";
    return {};
}

class MenuWalk : public testing::Test {
  protected:
    // Long enough for a panel's slide (0.35 s) and the menus' delayed calls.
    static constexpr int kSettleFrames = 45;

    engine::World& world() { return engine.world(); }
    engine::Input& in() { return systems->input().input(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1 / 60.);
    }
    void settle() { frames(kSettleFrames); }
    void resize(int width, int height) {
        engine::Screen::setSize(width, height);
        frames(2);
    }
    void open(const std::string& scene) {
        ASSERT_TRUE(systems->scenes().loadSceneNow(scene)) << systems->scenes().lastError();
        settle();
    }
    // Runs frames until the scene is active, up to a limit of seconds.
    bool waitForScene(const std::string& scene, double seconds = 10) {
        for (int i = 0; i < seconds * 60; ++i) {
            if (systems->scenes().activeSceneName() == scene && !systems->scenes().isLoading()) return true;
            frames(1);
        }
        return false;
    }

    // From the splash, as a player starts: its advert manager stays for the run and puts the banner up in
    // the menus.
    void startFromSplash() {
        open("Splash");
        ASSERT_TRUE(waitForScene("MainMenu"));
        settle();
    }
    // From the main menu to a ride of AirportLevel1 in the touch mode, past the tutorial's two taps.
    void startLevel() {
        for (const char* button : {"Play", "Select", "Airport", "AirportLevel_1", "TouchMode"}) {
            click(button);
            if (testing::Test::HasFatalFailure()) return;
        }
        ASSERT_TRUE(waitForScene("AirportLevel1"));
        settle();
        tapKey(engine::Key::Space);
        tapKey(engine::Key::Space);
        settle();
    }

    engine::Object* visibleObject(const std::string& name) {
        for (engine::Object* o : engine::UiVisibility::visible(world()))
            if (o->name() == name) return o;
        return nullptr;
    }
    bool sees(const std::string& name) { return visibleObject(name) != nullptr; }
    std::set<std::string> visible() {
        std::set<std::string> out;
        for (engine::Object* o : engine::UiVisibility::visible(world())) out.insert(o->name());
        return out;
    }
    engine::Object* active(const std::string& name) {
        for (auto& o : world().objects())
            if (!o->isDestroyed() && o->name() == name && o->activeInHierarchy()) return o.get();
        return nullptr;
    }

    // Presses and releases the pointer on the centre of the named widget on screen.
    void click(const std::string& name) {
        engine::Object* o = visibleObject(name);
        ASSERT_TRUE(o) << "no " << name << " on screen to click";
        const engine::Vec2 c = o->getComponent<engine::UiRect>()->screenRect().center();
        in().pointerDownAt(c.x, c.y);
        in().pointerUpAt(c.x, c.y);
        frames(2);
        settle();
    }
    void tapKey(engine::Key key) {
        in().pressKey(key);
        frames(1);
        in().releaseKey(key);
        frames(1);
    }
    void key(engine::Key key) {
        tapKey(key);
        settle();
    }
    void pad(engine::PadButton b) {
        in().padButton(engine::Input::kScriptPad, static_cast<int>(b), true);
        frames(1);
        in().padButton(engine::Input::kScriptPad, static_cast<int>(b), false);
        frames(1);
        settle();
    }

    // The content's settings (adverts, links) and folder, as a run of the game sets them first.
    static std::filesystem::path content() {
        const std::filesystem::path dir = std::filesystem::path(VELKMOTO_SOURCE_DIR) / "content";
        std::string error, warning;
        if (auto settings = velk::readContentSettings(dir, &error, &warning))
            engine::Application::setSettings(*settings);
        else
            ADD_FAILURE() << error;
        engine::Application::setContentDir(dir.string());
        // A background load finishes on the frame a headless run expects, however fast the frames go.
        engine::Application::setLoadsFrameExact(true);
        return dir;
    }

    engine::Engine engine;
    std::unique_ptr<velk::Systems> systems = velk::Systems::createHeadless(engine, content());
};

}  // namespace menu_walk
