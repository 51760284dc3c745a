/*
 * Sets off each kind of VelkButton and checks its effect, together with the click sound and
 * vibration that go with it. A release is either raised by name directly on the hub or produced by
 * a tap that passes through UiButton, and a frame then runs the action. The table test resets the
 * world for each row; the later tests cover unusable settings, how names are matched, delays on
 * the game clock and a button switched off by its own release.
 */
#include <functional>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "game/uikit/VelkButton.h"
#include "tests/game/uikit/UiKitFixture.h"

namespace {

using game::ButtonType;
using game::VelkButton;
using uikit_test::UiKitWorld;

// Has no behaviour of its own; the tests only look at whether it is enabled.
class Toggled : public engine::Behaviour {};

class VelkButtons : public UiKitWorld {
  public:
    // The type is set after the component was added to an active object, so VelkButton has to read
    // it when the release comes and not when it is enabled.
    VelkButton* button(const std::string& name, ButtonType type) {
        auto* b = widget<VelkButton>(name);
        b->SelectedButtonType = type;
        return b;
    }
    // Releases a button by name as the UI does, and lets the scheduler run the action.
    void release(const std::string& name) {
        // Goes past the pointer and UiButton: no buttonDown comes first, and it makes no
        // difference whether the UiButton is interactable.
        game::VelkButtonEvents::buttonUp.raise(game::Sender(name), {});
        frame();
    }
    bool heardEvent(const std::string& line) const {
        return std::find(heard.begin(), heard.end(), line) != heard.end();
    }
};

TEST_F(VelkButtons, EveryTypeClicksActsAndBuzzes) {
    struct Case {
        ButtonType type;
        std::function<void(VelkButton&)> setUp;
        std::function<void(VelkButtons&)> check;
    };
    // Shared by reference between the setUp and check functions of a row. Each row that uses them
    // fills them again through targets, since reset has removed the objects of the row before.
    engine::Object* a = nullptr;
    engine::Object* b = nullptr;
    Toggled* script = nullptr;
    // A starts inactive and B active, the opposite of what TargetActiveDeactiveParent should
    // leave, so either change shows. TargetActiveOnly must leave B as it is.
    auto targets = [&](VelkButton& btn) {
        a = world().createObject("A");
        a->setActive(false);
        b = world().createObject("B");
        script = b->addComponent<Toggled>();
        btn.ObjectToActivate = engine::Handle<engine::Object>(a);
        btn.ObjectToDeActivate = engine::Handle<engine::Object>(b);
        btn.behaviour = engine::Handle<engine::Behaviour>(script);
    };
    auto linkOpened = [](const std::string& url) {
        return [url](VelkButtons&) {
            // Taking the requests empties the list, so a row can check it only once. Exactly one
            // link is expected.
            auto links = engine::LinkOpener::takeRequests();
            ASSERT_EQ(links.size(), 1u);
            EXPECT_EQ(links[0].opened, url);
        };
    };
    // Passes on one or more such lines; the exact count is checked only for the click sound, in
    // the loop below.
    auto heardOnce = [](const std::string& line) {
        return [line](VelkButtons& t) { EXPECT_TRUE(t.heardEvent(line)) << line; };
    };
    const std::vector<Case> cases = {
        {ButtonType::EventGenerator, nullptr,
         [](VelkButtons& t) { EXPECT_TRUE(t.heardEvent("buttonUp Btn")); }},
        {ButtonType::TargetActiveDeactiveParent, targets,
         [&](VelkButtons&) {
             EXPECT_TRUE(a->activeSelf());
             EXPECT_FALSE(b->activeSelf());
         }},
        {ButtonType::TargetActiveOnly, targets,
         [&](VelkButtons&) {
             EXPECT_TRUE(a->activeSelf());
             EXPECT_TRUE(b->activeSelf());
         }},
        {ButtonType::ScriptActive,
         [&](VelkButton& btn) {
             targets(btn);
             // Switched off first, since the script starts enabled and the check would otherwise
             // pass without the button doing anything.
             script->setEnabled(false);
         },
         [&](VelkButtons&) { EXPECT_TRUE(script->enabled()); }},
        {ButtonType::ScriptDisable, targets, [&](VelkButtons&) { EXPECT_FALSE(script->enabled()); }},
        {ButtonType::SetPlayerPrefence,
         [](VelkButton& btn) {
             btn.stringValue = "LevelName";
             // Here levelToLoad is the text to store and stringValue the key. The Int type in the
             // next row reads levelToLoad as a number and stores it under the fixed key
             // "PlayerIndex".
             btn.levelToLoad = "AirportLevel3";
         },
         [](VelkButtons&) { EXPECT_EQ(engine::prefs().getString("LevelName"), "AirportLevel3"); }},
        {ButtonType::SetPlayerPrefenceInt, [](VelkButton& btn) { btn.levelToLoad = "-42"; },
         [](VelkButtons&) { EXPECT_EQ(engine::prefs().getInt("PlayerIndex"), -42); }},
        {ButtonType::OpenUrl, nullptr,
         [&](VelkButtons& t) {
             // Called directly rather than used as the row's check, because this type also has to
             // raise OpenMoreGames.
             linkOpened("https://store.example/search?q=pub:Maker")(t);
             EXPECT_TRUE(t.heardEvent("OpenMoreGames "));
         }},
        {ButtonType::ApplicationQuit, nullptr,
         [](VelkButtons&) { EXPECT_TRUE(engine::Application::quitRequested()); }},
        {ButtonType::LoadNextLevel, nullptr,
         [](VelkButtons& t) {
             // The load takes several frames, so the active scene is read only once it has
             // finished.
             t.settleLoads();
             EXPECT_EQ(t.scenes->activeSceneName(), "Beta");
         }},
        {ButtonType::LoadLevel, [](VelkButton& btn) { btn.levelToLoad = "Beta"; },
         [](VelkButtons& t) {
             t.settleLoads();
             EXPECT_EQ(t.scenes->activeSceneName(), "Beta");
         }},
        {ButtonType::LoadedLevel, nullptr,
         [](VelkButtons& t) {
             t.settleLoads();
             EXPECT_EQ(t.scenes->activeSceneName(), "Alpha");
             EXPECT_EQ(t.world().find("Btn"), nullptr) << "the scene was loaded again";
             EXPECT_NE(t.world().find("AlphaRoot"), nullptr);
         }},
        {ButtonType::GamePaused, nullptr,
         [](VelkButtons& t) {
             EXPECT_TRUE(t.heardEvent("MuteSound "));
             EXPECT_EQ(t.world().time().timeScale, 0);
         }},
        {ButtonType::Gameresumed, [this](VelkButton&) { world().time().timeScale = 0.5f; },
         [](VelkButtons& t) {
             EXPECT_TRUE(t.heardEvent("playSound "));
             // The row starts from 0.5, so 1 shows that resuming sets normal speed outright and
             // does not bring back the earlier value.
             EXPECT_EQ(t.world().time().timeScale, 1);
         }},
        {ButtonType::FbLike, nullptr, linkOpened("https://social.example/maker")},
        {ButtonType::StopMusic, nullptr, heardOnce("MuteSound ")},
        {ButtonType::StartMusic, nullptr, heardOnce("playSound ")},
        {ButtonType::PramoteGame, nullptr,
         linkOpened("https://store.example/apps/details?id=com.maker.other")},
        {ButtonType::OpenReview, nullptr,
         linkOpened("https://store.example/apps/details?id=com.velkmoto.game")},
        {ButtonType::VelkActionScriptCall, [](VelkButton& btn) { btn.velkActionScriptIDName = "OpenDoor"; },
         heardOnce("VelkActionCall OpenDoor")},
        {ButtonType::VelkTweenScriptCall, [](VelkButton& btn) { btn.velkActionScriptIDName = "atomPunch"; },
         heardOnce("VelkTweenCall atomPunch")},
    };
    ASSERT_EQ(cases.size(), 21u) << "one row per ButtonType";
    for (const Case& c : cases) {
        SCOPED_TRACE("ButtonType " + std::to_string(static_cast<int>(c.type)));
        reset();
        VelkButton* btn = button("Btn", c.type);
        // The button already exists here, so setUp can change its fields, but nothing has been
        // released yet.
        if (c.setUp) c.setUp(*btn);
        release("Btn");
        // Exactly one click for every type, including those that mute the sound or load a scene.
        EXPECT_EQ(std::count(heard.begin(), heard.end(), "PlaySingleShotSound Click"), 1);
        // One request with the value 5; two requests or another value would fail.
        EXPECT_EQ(engine::Vibrator::takeRequests(), std::vector<long>{5});
        c.check(*this);
    }
}

TEST_F(VelkButtons, AMissingTargetOrABadNumberIsLoggedAndSkipsTheBuzz) {
    for (ButtonType type :
         {ButtonType::TargetActiveDeactiveParent, ButtonType::TargetActiveOnly, ButtonType::ScriptActive,
          ButtonType::ScriptDisable, ButtonType::SetPlayerPrefenceInt}) {
        SCOPED_TRACE(static_cast<int>(type));
        engine::log::Capture log;
        VelkButton* btn = button("Broken", type);
        // Matters only for SetPlayerPrefenceInt, which must reject the whole text and store no 12.
        // The other four types fail because their targets were left unset.
        btn->levelToLoad = "12abc";
        release("Broken");
        // The message has to contain the button's name, and only one may be written for each
        // release.
        EXPECT_EQ(log.count("Broken"), 1);
        EXPECT_TRUE(engine::Vibrator::takeRequests().empty());
        EXPECT_FALSE(engine::prefs().hasKey("PlayerIndex"));
        // This loop does not reset the world, so the button is removed at once. Left in place, it
        // would also answer the next round's release, as both have the same name.
        world().destroyImmediate(btn->object());
    }
}

// A button answers a release whose name contains its own. "PlayAgain" contains "Play", so
// releasing the longer one sets off both, while releasing "Play" sets off only the shorter.
TEST_F(VelkButtons, PointerRaisesDownAndUpByNameAndTheLongerNameAlsoReachesTheShorter) {
    auto* play = button("Play", ButtonType::StopMusic);
    // Moved to run from 600 to 800 across, clear of Play's 100 to 300, so each tap below touches
    // one button only.
    button("PlayAgain", ButtonType::StartMusic)->object()->getComponent<engine::UiRect>()->anchoredPosition =
        {600, 100};
    tap(150, 140);  // on Play
    EXPECT_TRUE(heardEvent("buttonDown Play"));
    EXPECT_TRUE(heardEvent("buttonUp Play"));
    EXPECT_TRUE(heardEvent("MuteSound "));
    EXPECT_FALSE(heardEvent("playSound ")) << "PlayAgain's name is not in Play";
    heard.clear();
    tap(650, 140);  // on PlayAgain
    EXPECT_TRUE(heardEvent("playSound "));
    EXPECT_TRUE(heardEvent("MuteSound ")) << "Play's name is in PlayAgain";

    heard.clear();
    play->object()->getComponent<engine::UiButton>()->interactable = false;
    tap(150, 140);
    EXPECT_TRUE(heard.empty()) << "a disabled button raises nothing";
    // interactable stops only the pointer, and release goes around it, so the button has to be
    // inactive to stay silent here.
    play->object()->setActive(false);
    release("Play");
    EXPECT_FALSE(heardEvent("MuteSound ")) << "an inactive button is not reached by name";
}

TEST_F(VelkButtons, WithoutVibrateNoClickNorBuzzAndADelayWaitsForTheGameClock) {
    auto* quiet = button("Quiet", ButtonType::EventGenerator);
    // Turns off the click sound as well as the vibration.
    quiet->canVibrate = false;
    release("Quiet");
    EXPECT_FALSE(heardEvent("PlaySingleShotSound Click"));
    EXPECT_TRUE(engine::Vibrator::takeRequests().empty());

    auto* later = button("Later", ButtonType::StartMusic);
    later->DelayInAction = 0.5f;
    // Stops the game clock before the release, so none of the delay can run out.
    world().time().timeScale = 0;
    release("Later");
    // Two seconds' worth of frames, four times the delay, but no game time passes at scale 0.
    frames(120);
    EXPECT_FALSE(heardEvent("playSound ")) << "paused: the game clock stands still";
    world().time().timeScale = 1;
    // About 0.67 seconds of game time, so the delay now runs out.
    frames(40);
    EXPECT_TRUE(heardEvent("playSound "));
}

// Closes the panel holding the button it hears, as the HUD's pause panel does with "Resume".
class PanelCloser : public game::Velk {
  public:
    // Has to be set before a release named "Resume" arrives.
    engine::Object* panel = nullptr;
    void OnButtonClick(const game::Sender& s, const game::EventArgs&) override {
        if (s.text() == "Resume") panel->setActive(false);
    }
};
VELK_REGISTER_AT_START(PanelCloser)
VELK_REFLECT(PanelCloser, game::Velk) {}

TEST_F(VelkButtons, AButtonWhoseReleaseClosesItsOwnPanelStillActsAndClicks) {
    engine::Object* panel = world().createObject("PausePanel", canvas);
    world().createObject("Closer")->addComponent<PanelCloser>()->panel = panel;  // hears the release first
    auto* resume = button("Resume", ButtonType::Gameresumed);
    // widget places the button directly on the canvas. It has to hang under the panel to become
    // inactive together with it.
    resume->object()->transform().setParent(&panel->transform(), false);
    resume->object()->getComponent<engine::UiRect>()->anchoredPosition = {100, 100};
    world().time().timeScale = 0;
    // The closer switches the panel off while the release is still being handed round, so the
    // button is already inactive when its turn comes. It was active when the release was raised,
    // and it must still act, unlike a button that was inactive beforehand.
    tap(150, 140);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(heardEvent("PlaySingleShotSound Click"));
    // The clock was at 0 before the tap, so this shows that the resume action itself ran and not
    // just the click.
    EXPECT_EQ(world().time().timeScale, 1);
}

}  // namespace
