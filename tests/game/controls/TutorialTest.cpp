/*
 * Drives the tutorial panel through simulated frames and input, and watches when the game start
 * event is raised. The fixture builds a fresh panel for each load, while the stored showing count
 * and the start counter carry on across loads within a test. That carry-over is what lets a test
 * see the tutorial offered while the stored count is below 2 and skipped from then on. Input goes
 * in through the Input service and takes effect when a frame runs, so presses and releases are
 * each followed by a frame.
 */
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/controls/Tutorial.h"
#include "game/core/EventSubscriptions.h"
#include "game/core/PrefKeys.h"
#include "game/core/VelkEvents.h"

using namespace engine;
using game::Tutorial;
using game::VelkEvents;

namespace {

// Belongs to the fixture rather than to a scene object, so clearing the scene between loads leaves
// its count alone. The binding is held by the subscriptions member and is undone when that member
// is destroyed, which keeps one test's counter off the shared event in the next.
class StartCounter : public Component {
  public:
    int starts = 0;
    StartCounter() { subscriptions.add(VelkEvents::OnGameStart, this, &StartCounter::OnGameStart); }
    game::EventSubscriptions subscriptions;
    void OnGameStart(const game::Sender&, const game::EventArgs&) { ++starts; }
};

class ControlsTutorial : public testing::Test {
  protected:
    void SetUp() override { engine.addSystem(&system); }

    // One level load: a hidden HUD, the tutorial panel with its hidden container and fill bar.
    void load() {
        // The old scene is cleared and one frame run before the new panel is made, so a second
        // load in the same test does not find the previous panel.
        World& w = engine.world();
        w.clearScene();
        engine.frame(1 / 60.);
        hud = w.createObject("HUD");
        hud->setActive(false);
        panel = w.createObject("TutorialPanel");
        container = w.createObject("Container", panel);
        container->setActive(false);
        fill = w.createObject("Fill", panel)->addComponent<UiImage>();
        fill->setFillAmount(0);
        tutorial = panel->addComponent<Tutorial>();
        // The references are filled in before the frame below, so the tutorial's first frame
        // already has its HUD, container and bar. A load that starts at once does so within that
        // frame.
        tutorial->HudMenu = hud;
        tutorial->TutorialContainer = container;
        tutorial->progressFill = fill;
        engine.frame(1 / 60.);
    }
    // The press and the release each get their own frame, so two calls make two separate taps and
    // not one long press.
    void tap() {
        in.pointerDownAt(300, 300);
        engine.frame(1 / 60.);
        in.pointerUpAt(300, 300);
        engine.frame(1 / 60.);
    }
    // The fallback of -100 is a value no test stores, so a count that was never written cannot
    // pass for a real 0 or -1.
    int shownCount() { return prefs().getInt(game::PrefKeys::AlreadyShownCount, -100); }

    Engine engine;
    InputSystem system{engine.world()};
    // Members are built in the order written: the engine, then the input system on its world, then
    // this reference, which dereferences the service lookup at once. Moving it above the other two
    // would break that order.
    Input& in = *engine.world().service<Input>();
    StartCounter starts;
    Object *hud = nullptr, *panel = nullptr, *container = nullptr;
    UiImage* fill = nullptr;
    Tutorial* tutorial = nullptr;
};

}  // namespace

TEST_F(ControlsTutorial, TheFirstTwoLoadsWaitForTwoTapsAndTheThirdStartsAtOnce) {
    // Load 1 finds no stored count and leaves 1; load 2 finds 1 and leaves 2. Both show the
    // container and wait for taps.
    for (int loadNo = 1; loadNo <= 2; ++loadNo) {
        // A retry sets the restart flag; the new tutorial clears it before reading it.
        game::Velk::GameRestart = loadNo == 2;
        load();
        EXPECT_TRUE(container->activeSelf()) << "load " << loadNo;
        EXPECT_EQ(shownCount(), loadNo);
        // Thirty frames are half a second of waiting, so a start caused by time alone would show
        // up here.
        engine.run(30, 1 / 60.);
        EXPECT_EQ(starts.starts, loadNo - 1) << "no start without taps";

        tap();
        // One tap leaves the bar at 4/6, about 0.667, although the panel was built with it at 0.
        EXPECT_NEAR(fill->fillAmount(), 4.0f / 6.0f, 1e-6);
        EXPECT_EQ(starts.starts, loadNo - 1) << "one tap is not enough";
        tap();
        EXPECT_EQ(starts.starts, loadNo);
        EXPECT_TRUE(hud->activeSelf());
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_FALSE(game::Velk::GameRestart);
    }

    // The stored count is now 2, so no tap is made, yet the start comes inside load(). The count
    // still goes on to 3.
    load();
    EXPECT_EQ(starts.starts, 3) << "the third load starts on the first frame";
    EXPECT_FALSE(container->activeSelf());
    EXPECT_TRUE(hud->activeSelf());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(shownCount(), 3);
}

TEST_F(ControlsTutorial, ANegativeStoredCountOffersTheTutorialUntilItReachesTwo) {
    // From -1 the three loads store 0, 1 and 2 and show the container each time. The fourth load
    // finds 2 and skips it.
    prefs().setInt(game::PrefKeys::AlreadyShownCount, -1);
    for (int expected : {0, 1, 2}) {
        load();
        EXPECT_TRUE(container->activeSelf());
        EXPECT_EQ(shownCount(), expected);
    }
    load();
    EXPECT_FALSE(container->activeSelf());
    // No load here is tapped, so the single start comes from the fourth load alone.
    EXPECT_EQ(starts.starts, 1);
}

// On a desktop Return and Space count as taps and the hint says so; a touch device waits for the screen.
TEST_F(ControlsTutorial, OnADesktopReturnAndSpaceCountAsTapsAndTheHintSaysSo) {
    struct Case {
        bool desktop;
        Key key;
        // The touch case presses the same Space key twice but expects 0 starts and an unchanged
        // hint.
        int startsAfterTwoPresses;
        const char* hint;
    } cases[] = {{true, Key::Space, 1, "Click or press Space twice to start"},
                 {true, Key::Return, 1, "Click or press Space twice to start"},
                 {false, Key::Space, 0, "Tap twice to start"}};
    for (const Case& c : cases) {
        // Each case shows the tutorial once. If the count ran on, the third case would find 2,
        // start at once and give 1 start where 0 is expected.
        setPrefs(nullptr);
        starts.starts = 0;
        World& w = engine.world();
        w.clearScene();
        engine.frame(1 / 60.);
        // The container, its hint text and the desktop flag are all in place before
        // endConstruction. HudMenu and progressFill are not assigned, so this test also runs the
        // tutorial without them.
        w.beginConstruction();
        Object* p = w.createObject("TutorialPanel");
        Object* box = w.createObject("Container", p);
        box->setActive(false);
        auto* hint = w.createObject("TapHint", box)->addComponent<UiText>();
        hint->text = "Tap twice to start";
        auto* t = p->addComponent<Tutorial>();
        t->TutorialContainer = box;
        t->desktop = c.desktop;
        w.endConstruction(p);
        engine.frame(1 / 60.);
        EXPECT_EQ(hint->text, c.hint);
        for (int i = 0; i < 2; ++i) {
            in.pressKey(c.key);
            engine.frame(1 / 60.);
            in.releaseKey(c.key);
            engine.frame(1 / 60.);
        }
        EXPECT_EQ(starts.starts, c.startsAfterTwoPresses) << keyName(c.key) << " desktop " << c.desktop;
    }
}

TEST_F(ControlsTutorial, ACountAtTheTopOfTheRangeStaysThere) {
    // Adding one to INT_MAX would overflow a signed int, so the count has to stay where it is; a
    // wrap to a negative value would offer the tutorial again.
    prefs().setInt(game::PrefKeys::AlreadyShownCount, INT_MAX);
    load();
    EXPECT_FALSE(container->activeSelf());
    EXPECT_EQ(shownCount(), INT_MAX);
}

// A pad's A taps like Space, and a player who chose other riding keys reads those in the tutorial.
TEST_F(ControlsTutorial, OnADesktopAPadsATapsAndTheLinesNameThePlayersKeys) {
    prefs().setString("KeyThrottle", "I");
    prefs().setString("KeyLeanBack2", "J");
    World& w = engine.world();
    w.beginConstruction();
    Object* p = w.createObject("TutorialPanel");
    Object* box = w.createObject("Container", p);
    box->setActive(false);
    auto* lines = w.createObject("Lines", box)->addComponent<UiText>();
    lines->text =
        "Up or W: throttle    Down or S: brake\nLeft or A: lean back    Right or D: lean forward\n"
        "Lean in the air to land on both wheels";
    auto* t = p->addComponent<Tutorial>();
    t->TutorialContainer = box;
    t->desktop = true;
    w.endConstruction(p);
    engine.frame(1 / 60.);
    EXPECT_EQ(
        lines->text,
        "I or W: throttle    Down arrow or S: brake\nLeft arrow or J: lean back    Right arrow or D: lean "
        "forward\nLean in the air to land on both wheels");
    // Press and release again take a frame each, so the two rounds count as two taps and give one
    // start.
    for (int i = 0; i < 2; ++i) {
        in.padButton(Input::kScriptPad, static_cast<int>(PadButton::A), true);
        engine.frame(1 / 60.);
        in.padButton(Input::kScriptPad, static_cast<int>(PadButton::A), false);
        engine.frame(1 / 60.);
    }
    EXPECT_EQ(starts.starts, 1);
}
