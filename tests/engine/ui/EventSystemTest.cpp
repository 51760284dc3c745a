/*
 * Drives the UI event system with simulated mouse, touch and key input and checks which widget
 * hears what. Widgets append lines such as "Left:down@50,50" to one shared log, and click handlers
 * add theirs to the same log, so a single comparison checks receiver, order and position. Input
 * takes effect when a frame runs, which is why tests that feed it directly call frame() before
 * they look at the result. Tests that run several cases in one world rebuild the canvas and clear
 * the log for each case.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using uitest::UiWorld;

namespace {

using Strings = std::vector<std::string>;

class UiEvents : public UiWorld {
  public:
    // A button with an image and a PointerLog; counts its clicks.
    UiButton* button(const std::string& name, Object* parent, float x, float y, float w, float h) {
        // The target supplies the image and the log, so a button's own pointer lines come from
        // there and only the click line comes from the handler below.
        Object* o = target(name, parent, x, y, w, h);
        auto* b = o->addComponent<UiButton>();
        b->clickHandlers.add([this, name] { log.push_back(name + ":click"); });
        return b;
    }
};

}  // namespace

TEST_F(UiEvents, ReleaseGoesToThePressedWidgetWhereverThePointerIsLifted) {
    button("Left", nullptr, 0, 0, 100, 100);
    button("Right", nullptr, 200, 0, 100, 100);
    press(50, 50);
    EXPECT_EQ(events.pressed(), world().find("Left"));
    // This point is already outside Left, which ends at x = 100, yet Left goes on getting the
    // drags because it holds the press.
    moveTo(120, 60);
    moveTo(250, 50);
    release(250, 50);
    EXPECT_EQ(log, (Strings{"Left:down@50,50", "Left:drag", "Left:drag", "Left:up@250,50"}))
        << "no click: the pointer was lifted over another button, which gets nothing";
    EXPECT_EQ(events.pressed(), nullptr);

    auto* left = world().find("Left")->getComponent<uitest::PointerLog>();
    // The delta counts from the previous move, (120, 60) to (250, 50), and not from the press,
    // which would give (200, 0).
    EXPECT_EQ(left->lastDrag.delta, Vec2(130, -10));
    EXPECT_EQ(left->lastDrag.pressPosition, Vec2(50, 50));
    EXPECT_EQ(left->lastUp.pressed.get(), world().find("Left"));

    // Leaving and coming back before the release is still a click.
    log.clear();
    press(10, 10);
    moveTo(500, 500);
    moveTo(20, 20);
    release(20, 20);
    EXPECT_EQ(log, (Strings{"Left:down@10,10", "Left:drag", "Left:drag", "Left:up@20,20", "Left:click"}));
}

TEST_F(UiEvents, TapWithinOneFrameIsPressThenReleaseAndClick) {
    button("Play", nullptr, 100, 100, 200, 80);
    // Down and up arrive before the same frame. The first frame delivers the press alone and the
    // release waits for the second, so a very short tap still leaves the widget pressed for one
    // frame.
    input().pointerDownAt(150, 120);
    input().pointerUpAt(150, 120);
    frame();
    EXPECT_EQ(log, (Strings{"Play:down@150,120"}));
    frame();
    EXPECT_EQ(log, (Strings{"Play:down@150,120", "Play:up@150,120", "Play:click"}));
}

TEST_F(UiEvents, TopMostTargetWins) {
    // Each case builds widgets overlapping at (50, 50) and names the one that must get the press.
    const struct {
        const char* what;
        // A plain function pointer, so the lambdas cannot capture and reach the fixture through
        // their parameter instead.
        void (*build)(UiEvents&);
        const char* winner;
    } cases[] = {
        {"the later sibling is on top",
         [](UiEvents& t) {
             t.target("First", nullptr, 0, 0, 100, 100);
             t.target("Second", nullptr, 0, 0, 100, 100);
         },
         "Second"},
        {"a child is on top of its parent and of the parent's earlier siblings",
         [](UiEvents& t) {
             t.target("Before", nullptr, 0, 0, 100, 100);
             Object* p = t.target("Parent", nullptr, 0, 0, 100, 100);
             t.target("Child", p, 0, 0, 100, 100);
         },
         "Child"},
        {"a later sibling is on top of an earlier sibling's children",
         [](UiEvents& t) {
             Object* p = t.target("Parent", nullptr, 0, 0, 100, 100);
             t.target("Child", p, 0, 0, 100, 100);
             t.target("Later", nullptr, 0, 0, 100, 100);
         },
         "Later"},
        {"a higher canvas sort order is on top, whatever the creation order",
         [](UiEvents& t) {
             Object* top = t.world().createObject("TopCanvas");
             top->addComponent<Canvas>()->sortOrder = 5;
             t.target("OnTopCanvas", top, 0, 0, 100, 100);
             // Created last, so by creation order it would win; the sort order of 5 on the other
             // canvas has to outrank that.
             t.target("OnFirstCanvas", nullptr, 0, 0, 100, 100);
         },
         "OnTopCanvas"},
        {"a widget without a raycast target is passed through",
         [](UiEvents& t) {
             t.target("Below", nullptr, 0, 0, 100, 100);
             t.target("Glass", nullptr, 0, 0, 100, 100)->getComponent<UiImage>()->raycastTarget = false;
         },
         "Below"},
        {"a text takes the pointer only when marked as a target",
         [](UiEvents& t) {
             t.target("Below", nullptr, 0, 0, 100, 100);
             Object* label = t.rectObject("Label", nullptr, 0, 0, 100, 100);
             label->addComponent<UiText>()->text = "Play";
             label->addComponent<uitest::PointerLog>()->out = &t.log;
             // Marked spans y from 60 to 160 and so misses (50, 50), although it is a raycast
             // target. Label does cover the point but is not marked, which leaves Below as the
             // winner.
             Object* marked = t.rectObject("Marked", nullptr, 0, 60, 100, 100);
             marked->addComponent<UiText>()->raycastTarget = true;
             marked->addComponent<uitest::PointerLog>()->out = &t.log;
         },
         "Below"},
        {"an inactive widget is passed through",
         [](UiEvents& t) {
             t.target("Below", nullptr, 0, 0, 100, 100);
             Object* p = t.rectObject("Hidden", nullptr, 0, 0, 100, 100);
             t.target("InHidden", p, 0, 0, 100, 100);
             p->setActive(false);
         },
         "Below"},
        {"a canvas group that does not block raycasts lets the pointer through its subtree",
         [](UiEvents& t) {
             t.target("Below", nullptr, 0, 0, 100, 100);
             Object* p = t.target("Ghost", nullptr, 0, 0, 100, 100);
             p->addComponent<CanvasGroup>()->blocksRaycasts = false;
             t.target("GhostChild", p, 0, 0, 100, 100);
         },
         "Below"},
        {"outside a widget's rectangle it is not hit",
         [](UiEvents& t) {
             t.target("Below", nullptr, 0, 0, 100, 100);
             // Starts at x = 51, one unit to the right of the pointer, so it is the later sibling
             // but not under the point.
             t.target("Beside", nullptr, 51, 0, 100, 100);
         },
         "Below"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture's canvas is among the roots, so the canvas member is stale after this loop
        // and has to be set again before the case builds its widgets. The log is cleared after the
        // frame, so nothing from the teardown counts towards the case.
        for (Object* r : world().roots()) world().destroyImmediate(r);
        frame();
        log.clear();
        canvas = world().createObject("Canvas");
        canvas->addComponent<Canvas>();
        c.build(*this);
        // The hit test is asked first and a real tap follows, so the query and the delivery of
        // events are shown to agree.
        Object* hit = events.hitTest({50, 50});
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->name(), c.winner);
        tap(50, 50);
        // These widgets have no button, hence a down and an up but no click.
        EXPECT_EQ(log, (Strings{std::string(c.winner) + ":down@50,50", std::string(c.winner) + ":up@50,50"}));
    }
}

TEST_F(UiEvents, InactiveOrNonInteractableButtonGetsNothing) {
    // "Off" lies over "Below". A button that is there but not interactable still covers what lies below;
    // an inactive one is not there at all.
    const Strings belowGetsAll{"Below:down@50,50", "Below:drag",   "Below:up@60,60",
                               "Below:click",      "Below:submit", "Below:click"};
    // An empty expectation means that Off swallowed the press: it got no event itself and let none
    // through to Below. The change is made after both buttons exist, so it acts on a finished
    // tree.
    const struct {
        const char* what;
        void (*disable)(UiButton&);
        Strings expected;
    } cases[] = {
        {"not interactable", [](UiButton& b) { b.interactable = false; }, {}},
        {"in a non-interactable group",
         [](UiButton& b) { b.object()->parent()->addComponent<CanvasGroup>()->interactable = false; },
         {}},
        {"its object inactive", [](UiButton& b) { b.object()->setActive(false); }, belowGetsAll},
        {"its parent inactive", [](UiButton& b) { b.object()->parent()->setActive(false); }, belowGetsAll},
        // Without its button the object is a plain image: its behaviour hears the pointer, nothing clicks.
        {"its button component disabled",
         [](UiButton& b) { b.setEnabled(false); },
         {"Off:down@50,50", "Off:drag", "Off:up@60,60"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (Object* r : world().roots()) world().destroyImmediate(r);
        frame();
        log.clear();
        canvas = world().createObject("Canvas");
        canvas->addComponent<Canvas>();
        button("Below", nullptr, 0, 0, 100, 100);
        Object* panel = rectObject("Panel", nullptr, 0, 0, 100, 100);
        UiButton* off = button("Off", panel, 0, 0, 100, 100);
        c.disable(*off);
        press(50, 50);
        moveTo(60, 60);
        release(60, 60);
        // Return goes to the selected button. Where Below took the press it is now selected, which
        // explains the submit and the second click in its list; in the other cases no button was
        // selected and the key does nothing.
        input().pressKey(Key::Return);
        frame();
        EXPECT_EQ(log, c.expected);
        // Without this the key would still be down in the next case, and its pressKey would not be
        // a new press.
        input().releaseKey(Key::Return);
    }
}

TEST_F(UiEvents, ButtonLosingInteractableWhilePressedGetsNoReleaseOrClick) {
    UiButton* b = button("Jump", nullptr, 0, 0, 100, 100);
    press(50, 50);
    EXPECT_TRUE(b->isPressed());
    // The press was accepted while the button was interactable, so this shows that the state is
    // looked at again on release. The button must also drop its pressed look, or it would stay
    // stuck down.
    b->interactable = false;
    release(50, 50);
    EXPECT_EQ(log, (Strings{"Jump:down@50,50"}));
    EXPECT_FALSE(b->isPressed());
}

TEST_F(UiEvents, PressOnAButtonsChildGoesToTheButton) {
    UiButton* b = button("Buy", nullptr, 0, 0, 200, 100);
    // Icon has a log of its own, so "Icon:down" would show up if the press stayed with it. The hit
    // test still names the icon; it is the press that moves up to the button above it.
    Object* icon = target("Icon", b->object(), 10, 10, 50, 50);
    EXPECT_EQ(events.hitTest({20, 20}), icon);
    tap(20, 20);
    EXPECT_EQ(log, (Strings{"Buy:down@20,20", "Buy:up@20,20", "Buy:click"}));
}

TEST_F(UiEvents, ReturnSubmitsTheLastPressedButton) {
    button("Ok", nullptr, 0, 0, 100, 100);
    input().pressKey(Key::Return);
    frame();
    EXPECT_EQ(log, Strings{}) << "nothing is selected yet";
    tap(50, 50);
    log.clear();
    // The key has to be seen as up for a frame before it can count as pressed again, since the
    // first press came while nothing was selected.
    input().releaseKey(Key::Return);
    frame();
    input().pressKey(Key::Return);
    frame();
    EXPECT_EQ(log, (Strings{"Ok:submit", "Ok:click"}));
    log.clear();
    tap(700, 500);  // on nothing: deselects
    input().releaseKey(Key::Return);
    input().pressKey(Key::Return);
    // Two frames run, so that a press held back behind the release would still have time to show
    // up in the log.
    frame();
    frame();
    EXPECT_EQ(log, Strings{});
    EXPECT_EQ(events.selected(), nullptr);
}

TEST_F(UiEvents, SliderFollowsThePointerFromPressThroughDrag) {
    // The track runs from x = 100 to 300 and the maximum is 10, so x = 150 gives (150 - 100) / 200
    // * 10 = 2.5 and x = 250 gives 7.5.
    Object* o = rectObject("Volume", nullptr, 100, 0, 200, 40);
    auto* s = o->addComponent<UiSlider>();
    s->setMaxValue(10);
    std::vector<float> changes;
    s->valueChangedHandlers.add([&](float v) { changes.push_back(v); });
    press(150, 20);
    EXPECT_FLOAT_EQ(s->value(), 2.5f);
    moveTo(250, 30);
    EXPECT_FLOAT_EQ(s->value(), 7.5f);
    moveTo(900, 30);
    EXPECT_FLOAT_EQ(s->value(), 10.0f) << "clamped at the end of the track";
    moveTo(0, 300);
    release(0, 300);
    EXPECT_FLOAT_EQ(s->value(), 0.0f) << "dragging continues outside the slider's rectangle";
    // One entry per change of value: the press counts as the first, and the release at the same
    // place as the last move adds none.
    EXPECT_EQ(changes, (std::vector<float>{2.5f, 7.5f, 10.0f, 0.0f}));
}

TEST_F(UiEvents, BehaviourDestroyingItsObjectOnPointerDownEndsThePress) {
    Object* o = target("Bomb", nullptr, 0, 0, 100, 100);
    struct Destroyer : Behaviour {
        // The object goes away in the middle of its own event call, so the event system may not
        // use it afterwards or keep it as the pressed widget.
        void onPointerDown(const PointerEvent&) override { world().destroyImmediate(object()); }
    };
    o->addComponent<Destroyer>();
    press(50, 50);
    EXPECT_EQ(events.pressed(), nullptr);
    // Nobody holds the press any more, so this release must reach no one; the log keeps its single
    // line.
    release(50, 50);
    EXPECT_EQ(log, (Strings{"Bomb:down@50,50"}));
}

// Two fingers hold two controls at once: each press, drag and release goes to its own finger's widget.
TEST_F(UiEvents, EachFingerPressesAndReleasesItsOwnWidget) {
    button("Throttle", nullptr, 0, 0, 100, 100);
    button("LeanBack", nullptr, 200, 0, 100, 100);
    // The first argument is the finger's number, the same one that pressedBy takes.
    input().touchDown(0, 50, 50);
    frame();
    input().touchDown(1, 250, 50);
    frame();
    EXPECT_EQ(events.pressedBy(0), world().find("Throttle"));
    EXPECT_EQ(events.pressedBy(1), world().find("LeanBack"));
    EXPECT_TRUE(world().find("Throttle")->getComponent<UiButton>()->isPressed());
    EXPECT_TRUE(world().find("LeanBack")->getComponent<UiButton>()->isPressed());
    // Only finger 1 moves, so a drag line for Throttle would mean that the fingers were mixed up.
    input().touchMove(1, 260, 40);
    frame();
    // Finger 0 lifts over its own widget, which makes a click, while the other press goes on
    // untouched.
    input().touchUp(0, 50, 50);
    frame();
    EXPECT_EQ(events.pressedBy(0), nullptr);
    EXPECT_EQ(events.pressedBy(1), world().find("LeanBack")) << "the second finger still holds its control";
    input().touchUp(1, 260, 40);
    frame();
    EXPECT_EQ(log, (Strings{"Throttle:down@50,50", "LeanBack:down@250,50", "LeanBack:drag",
                            "Throttle:up@50,50", "Throttle:click", "LeanBack:up@260,40", "LeanBack:click"}));
    EXPECT_EQ(events.pressed(), nullptr);
}
