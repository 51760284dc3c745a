/*
 * Sets up a small game world for UI tests and drives it frame by frame. SetUp connects the systems
 * once and then calls reset, which tests with many cases call again so that each case starts from
 * a freshly loaded scene. The ear lives in that scene and writes into the fixture's heard list, so
 * tests compare text lines instead of subscribing themselves. Link and vibration requests collect
 * until a test takes them.
 */
#pragma once
// A world with input, the UI event system, a scene manager over a small content folder, a store in memory
// and a headless platform; and an ear that records what reaches the hub.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/Vibrator.h"
#include "engine/prefs/Prefs.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "game/core/Velk.h"
#include "game/core/VelkButtonEvents.h"
#include "game/core/VelkEvents.h"
#include "tests/engine/scenes/SceneTestTypes.h"

namespace uikit_test {

// Writes "Event sender" for each hub event it hears while active.
class HubEar : public game::Velk {
  public:
    // Points at the fixture's list and is set only after the component has been added; events that
    // arrive while it is null are dropped.
    std::vector<std::string>* heard = nullptr;
    void onEnable() override {
        // buttonUp is missing from the subscriptions below because it reaches the OnButtonClick
        // override through the base class.
        Velk::onEnable();
        using game::VelkEvents;
        subscribe(VelkEvents::PlaySingleShotSound, &HubEar::Sound);
        subscribe(VelkEvents::PlayLoopSound, &HubEar::Loop);
        subscribe(VelkEvents::StopLoopSound, &HubEar::StopLoop);
        subscribe(VelkEvents::MuteSound, &HubEar::Mute);
        subscribe(VelkEvents::playSound, &HubEar::Unmute);
        subscribe(VelkEvents::OpenMoreGames, &HubEar::MoreGames);
        subscribe(VelkEvents::VelkActionCall, &HubEar::Action);
        subscribe(VelkEvents::VelkTweenCall, &HubEar::Tween);
        subscribe(VelkEvents::AddCoins, &HubEar::Coins);
        subscribe(VelkEvents::AddScore, &HubEar::Score);
        subscribe(game::VelkButtonEvents::buttonDown, &HubEar::Down);
    }
    void OnButtonClick(const game::Sender& s, const game::EventArgs&) override { add("buttonUp", s); }
    void Sound(const game::Sender& s, const game::EventArgs&) { add("PlaySingleShotSound", s); }
    void Loop(const game::Sender& s, const game::EventArgs&) { add("PlayLoopSound", s); }
    void StopLoop(const game::Sender& s, const game::EventArgs&) { add("StopLoopSound", s); }
    void Mute(const game::Sender& s, const game::EventArgs&) { add("MuteSound", s); }
    void Unmute(const game::Sender& s, const game::EventArgs&) { add("playSound", s); }
    void MoreGames(const game::Sender& s, const game::EventArgs&) { add("OpenMoreGames", s); }
    void Action(const game::Sender& s, const game::EventArgs&) { add("VelkActionCall", s); }
    void Tween(const game::Sender& s, const game::EventArgs&) { add("VelkTweenCall", s); }
    void Coins(const game::Sender& s, const game::EventArgs&) { add("AddCoins", s); }
    void Score(const game::Sender& s, const game::EventArgs&) { add("AddScore", s); }
    void Down(const game::Sender& s, const game::EventArgs&) { add("buttonDown", s); }

  private:
    // An empty sender still leaves the space, so a mute is recorded as "MuteSound " and tests have
    // to look for it with that space.
    void add(const char* event, const game::Sender& s) {
        if (heard) heard->push_back(std::string(event) + " " + s.text());
    }
};

class UiKitWorld : public testing::Test {
  public:
    void SetUp() override {
        engine.addSystem(&inputSystem);
        engine.addSystem(&events);
        engine::Application::setHeadless(true);
        engine::ContentSettings settings;
        // VelkButtonTest expects the market links to be opened as web pages under storeWebBase,
        // with the search path kept and the details path placed under apps.
        settings.links = {{"developerPage", "market://search?q=pub:Maker"},
                          {"socialPage", "https://social.example/maker"},
                          {"promotedGame", "market://details?id=com.maker.other"},
                          {"storePagePrefix", "market://details?id="},
                          {"storeWebBase", "https://store.example/"}};
        engine::Application::setSettings(settings);
        // Alpha comes before Beta, and VelkButtonTest relies on that: the next level after Alpha
        // is Beta.
        content.build({"Alpha", "Beta"});
        content.scene("Alpha", R"({"name": "Alpha", "objects": [{"name": "AlphaRoot"}]})");
        content.scene("Beta", R"({"name": "Beta", "objects": [{"name": "BetaRoot"}]})");
        scenes = std::make_unique<engine::SceneManager>(engine, content.dir());
        engine.addSystem(scenes.get());
        // Has to come last, as it loads Alpha through the scene manager made above.
        reset();
    }
    // A fresh "Alpha" scene with a canvas and the ear, an empty store and nothing recorded.
    void reset() {
        // Loading replaces the scene, so canvas, ear and any object pointer a test kept from
        // before must not be used afterwards. A failed load leaves only this method, not the test
        // that called it.
        ASSERT_TRUE(scenes->loadSceneNow("Alpha"));
        canvas = world().createObject("Canvas");
        canvas->addComponent<engine::Canvas>();
        ear = world().createObject("Ear")->addComponent<HubEar>();
        ear->heard = &heard;
        heard.clear();
        engine::setPrefs(engine::Prefs::inMemory());
        // Taken and thrown away, so that requests left by an earlier case do not count in the next
        // one.
        engine::LinkOpener::takeRequests();
        engine::Vibrator::takeRequests();
        // An earlier case may have paused the clock, which would hold back delayed actions.
        world().time().timeScale = 1;
        engine::Application::clearQuit();
    }
    engine::World& world() { return engine.world(); }
    void frame(double dt = 1 / 60.) { engine.frame(dt); }
    // frames(40) advances about 0.67 seconds, enough to pass the 0.5 second delays used in the
    // tests.
    void frames(int n, double dt = 1 / 60.) {
        for (int i = 0; i < n; ++i) frame(dt);
    }
    // Frames until pending scene loads are done.
    void settleLoads() {
        // The background parse runs on its own thread: give it time between frames.
        for (int i = 0; i < 2000 && scenes->isLoading(); ++i) {
            // At most 2000 rounds with a pause of at least half a millisecond each, so a second or
            // more in all. If loading is still not done, the method returns quietly and the
            // caller's own check has to show it.
            frame();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }
    engine::Input& input() { return inputSystem.input(); }

    // A widget with a rectangle at (x, y) pixels (bottom-left), an image and a UiButton.
    template <class T>
    T* widget(const std::string& name, float x = 100, float y = 100, float w = 200, float h = 80) {
        engine::Object* o = world().createObject(name, canvas);
        auto* r = o->addComponent<engine::UiRect>();
        // With anchors and pivot in the bottom-left corner, x and y are plain offsets from there.
        // The default rectangle runs from 100 to 300 across and from 100 to 180 up, so a tap at
        // (150, 140) hits it.
        r->anchorMin = r->anchorMax = r->pivot = {0, 0};
        r->anchoredPosition = {x, y};
        r->sizeDelta = {w, h};
        o->addComponent<engine::UiImage>();
        o->addComponent<engine::UiButton>();
        // Added last, so that the rectangle, image and button are already there when T starts.
        return o->addComponent<T>();
    }
    // Press and release get a frame each, so the event system sees the pointer held before it sees
    // it let go.
    void tap(float x, float y) {
        input().pointerDownAt(x, y);
        frame();
        input().pointerUpAt(x, y);
        frame();
    }

    // Stays ahead of the systems, which take its world when they are constructed. Members are
    // destroyed in reverse order, so the engine also outlives them.
    engine::Engine engine;
    engine::InputSystem inputSystem{engine.world()};
    engine::EventSystem events{engine.world()};
    scenetest::TempContent content;
    // Made in SetUp because the content folder has to be filled first, and declared after content
    // so that it is destroyed before the folder object.
    std::unique_ptr<engine::SceneManager> scenes;
    engine::Object* canvas = nullptr;
    HubEar* ear = nullptr;
    std::vector<std::string> heard;
};

}  // namespace uikit_test
