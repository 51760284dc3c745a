// A game controller as SDL presents one (a virtual joystick of SDL's own), from the menu's first panel to
// a level's finish and back: the d-pad and A take the menus to AirportLevel1, the right trigger rides it,
// the score card's button takes the game back to the menus; B steps back; a button's buzz rumbles the pad.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/Systems.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "game/controls/InputController.h"
#include "game/menus/Menus.h"

namespace fs = std::filesystem;

namespace {

class VirtualPad : public testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(systems->input().gamepads().start(true, &error)) << error;
        SDL_VirtualJoystickDesc d{};
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        d.name = "Virtual test pad";
        d.userdata = this;
        d.Rumble = [](void* self, Uint16 low, Uint16) {
            if (low > 0) ++static_cast<VirtualPad*>(self)->rumbles;
            return 0;
        };
        deviceIndex = SDL_JoystickAttachVirtualEx(&d);
        ASSERT_GE(deviceIndex, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(deviceIndex);
        ASSERT_TRUE(joystick) << SDL_GetError();
        ASSERT_TRUE(systems->scenes().loadSceneNow("MainMenu")) << systems->scenes().lastError();
        frame();
        ASSERT_EQ(systems->input().gamepads().count(), 1) << "the plugged-in pad is opened";
        // A virtual trigger's whole range is the joystick axis's: it rests at the lowest reading.
        axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
        axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    }
    void TearDown() override { unplug(); }
    void unplug() {
        if (joystick) SDL_JoystickClose(joystick);
        joystick = nullptr;
        if (deviceIndex >= 0) SDL_JoystickDetachVirtual(deviceIndex);
        deviceIndex = -1;
    }

    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.frame(1 / 60.);
    }
    void axis(SDL_GameControllerAxis a, Sint16 v) { SDL_JoystickSetVirtualAxis(joystick, a, v); }
    // Down for a few frames, then up: a player's press.
    void press(SDL_GameControllerButton b) {
        SDL_JoystickSetVirtualButton(joystick, b, 1);
        frame(3);
        SDL_JoystickSetVirtualButton(joystick, b, 0);
        frame(3);
    }
    engine::EventSystem& ui() { return systems->events(); }
    std::string focused() { return ui().focused() ? ui().focused()->name() : "none"; }
    engine::Object* active(const std::string& name) {
        for (auto& o : engine.world().objects())
            if (!o->isDestroyed() && o->name() == name && o->activeInHierarchy()) return o.get();
        return nullptr;
    }
    // The d-pad presses that take the focus to the named button, found by trying the focus rule itself
    // (breadth first); the focus is left where it was.
    std::vector<SDL_GameControllerButton> route(engine::Object* target) {
        using B = SDL_GameControllerButton;
        const std::pair<B, engine::Vec2> moves[] = {{SDL_CONTROLLER_BUTTON_DPAD_UP, {0, 1}},
                                                    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {0, -1}},
                                                    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {-1, 0}},
                                                    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {1, 0}}};
        engine::Object* start = ui().focused();
        std::vector<std::pair<engine::Object*, std::vector<B>>> queue = {{start, {}}};
        std::set<engine::Object*> seen = {start};
        for (size_t i = 0; i < queue.size(); ++i) {
            auto [at, path] = queue[i];
            if (at == target) {
                ui().setSelected(start);
                return path;
            }
            for (auto& [button, dir] : moves) {
                ui().setSelected(at);
                ui().moveFocus(dir);
                engine::Object* next = ui().selected();
                if (seen.insert(next).second) {
                    auto longer = path;
                    longer.push_back(button);
                    queue.push_back({next, longer});
                }
            }
        }
        ui().setSelected(start);
        ADD_FAILURE() << target->name() << " cannot be reached with the d-pad";
        return {};
    }
    // Takes the focus to the named button with the pad's d-pad, the way the focus rule allows, and
    // presses A on it.
    void choose(const std::string& name) {
        SCOPED_TRACE("to " + name);
        frame(40);  // the panel slides in
        engine::Object* target = active(name);
        ASSERT_TRUE(target) << "no active " << name;
        ASSERT_TRUE(ui().focusable(*target)) << name << " cannot take the focus";
        if (!ui().focused()) press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        ASSERT_TRUE(ui().focused());
        for (auto b : route(target)) press(b);
        ASSERT_EQ(focused(), name);
        press(SDL_CONTROLLER_BUTTON_A);
    }
    // Runs frames until the scene is active: for `seconds` of game time, and on while a load's thread still
    // reads the file, which on a busy machine takes longer than headless frames do.
    bool waitForScene(const std::string& scene, double seconds) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (int i = 0;; ++i) {
            if (systems->scenes().activeSceneName() == scene && !systems->scenes().isLoading()) return true;
            if (i >= seconds * 60) {
                if (!systems->scenes().isLoading() || std::chrono::steady_clock::now() > giveUp) return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            frame();
        }
    }

    engine::Engine engine;
    std::unique_ptr<velk::Systems> systems =
        velk::Systems::createHeadless(engine, fs::path(VELKMOTO_SOURCE_DIR) / "content");
    SDL_Joystick* joystick = nullptr;
    int deviceIndex = -1;
    int rumbles = 0;
};

}  // namespace

TEST_F(VirtualPad, TheDpadAndARideALevelFromTheMenuAndBack) {
    choose("Play");
    EXPECT_GT(rumbles, 0) << "the button's buzz rumbled the pad";
    choose("Select");
    choose("Airport");
    choose("AirportLevel_1");
    choose("TouchMode");
    ASSERT_TRUE(waitForScene("AirportLevel1", 10));
    EXPECT_EQ(focused(), "none") << "the level starts without a focus";

    // The tutorial takes two taps of A; then the trigger, held, rides the level to its finish.
    press(SDL_CONTROLLER_BUTTON_A);
    press(SDL_CONTROLLER_BUTTON_A);
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    bool finished = false;
    for (int i = 0; i < 60 * 60 && !finished; ++i) {
        frame();
        finished = active("ScoreCardBody") != nullptr;
    }
    ASSERT_TRUE(finished) << "no score card after a minute of full throttle";
    EXPECT_EQ(engine::prefs().getInt("AirportLevels"), 2) << "the finish opened the next level";
    EXPECT_EQ(engine::prefs().getInt("Controller", -1), 1);
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);

    choose("MainMenu");
    ASSERT_TRUE(waitForScene("MainMenu", 10));
}

TEST_F(VirtualPad, BStepsBackAndTheStickLeansTheBike) {
    choose("Play");
    frame(40);
    EXPECT_EQ(game::Menus::currentMenu, game::MenuStates::PlaySelections);
    press(SDL_CONTROLLER_BUTTON_B);
    frame(40);
    EXPECT_TRUE(active("Play")) << "back on the main menu";

    ASSERT_TRUE(systems->scenes().loadSceneNow("AirportLevel1"));
    frame(2);
    axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    frame(3);
    auto* input = engine.world().findObjectOfType<game::InputController>();
    ASSERT_TRUE(input);
    EXPECT_EQ(input->horizontalAxis, -1);
    EXPECT_EQ(input->VerticalAxis, -1);

    // Pulled out: the stick and the trigger let go.
    unplug();
    frame(3);
    EXPECT_EQ(systems->input().gamepads().count(), 0);
    EXPECT_EQ(input->horizontalAxis, 0);
    EXPECT_EQ(input->VerticalAxis, 0);
}

TEST_F(VirtualPad, TheControlsPageTakesANewKeyAndRefusesOneInUseOnScreen) {
    choose("ControlsMenu");
    choose("BindThrottle");
    auto message = [&] {
        engine::Object* o = active("ControlsMessage");
        return o ? o->getComponent<engine::UiText>()->text : std::string("(none)");
    };
    EXPECT_EQ(message(), "Press a key for Throttle");
    engine::Input& keys = systems->input().input();
    keys.pressKey(engine::Key::S);
    frame(2);
    keys.releaseKey(engine::Key::S);
    frame(2);
    EXPECT_EQ(message(), "S is already bound to Brake: press another key");
    keys.pressKey(engine::Key::I);
    frame(2);
    keys.releaseKey(engine::Key::I);
    frame(2);
    EXPECT_EQ(message(), "Throttle: I");
    EXPECT_EQ(engine::prefs().getString("KeyThrottle"), "I");
    EXPECT_EQ(active("BindThrottleLabel")->getComponent<engine::UiText>()->text, "I");

    press(SDL_CONTROLLER_BUTTON_B);
    frame(40);
    EXPECT_EQ(game::Menus::currentMenu, game::MenuStates::mainMenu);
    EXPECT_TRUE(ui().focusable(*active("Play"))) << "the main menu is back in front";
}
