/*
 * Drives the input controller through a real engine, frame by frame, and checks what it makes of
 * keys, named buttons and pointer drags. The fixture feeds the Input service, and each call to
 * frame() lets the controller turn that input into targets, published axes, flags or swipe events.
 * Swipes leave the controller as events, so a counter subscribed to them is how the tests see
 * them. Axis tests depend on the frame count, because a target is published a frame after it is
 * set. Swipe tests depend on lift(), because a finished swipe blocks the next until the pointer is
 * released.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "game/controls/InputController.h"
#include "game/core/EventSubscriptions.h"
#include "game/core/VelkEvents.h"

using namespace engine;
using game::InputController;
using game::VelkEvents;

namespace {

// Counts the swipe events raised while it lives.
class SwipeCounter : public Component {
  public:
    int up = 0, down = 0, left = 0, right = 0;
    SwipeCounter() {
        subscriptions.add(VelkEvents::OnSwipeUp, this, &SwipeCounter::Up);
        subscriptions.add(VelkEvents::OnSwipeDown, this, &SwipeCounter::Down);
        subscriptions.add(VelkEvents::OnSwipeLeft, this, &SwipeCounter::Left);
        subscriptions.add(VelkEvents::OnSwipeRight, this, &SwipeCounter::Right);
    }
    game::EventSubscriptions subscriptions;
    int total() const { return up + down + left + right; }
    void Up(const game::Sender&, const game::EventArgs&) { ++up; }
    void Down(const game::Sender&, const game::EventArgs&) { ++down; }
    void Left(const game::Sender&, const game::EventArgs&) { ++left; }
    void Right(const game::Sender&, const game::EventArgs&) { ++right; }
};

// Members are initialised in the order they are declared: the engine has to come first, because
// the input system and the `in` reference both take its world.
class ControlsInput : public testing::Test {
  protected:
    void SetUp() override {
        Screen::setSize(1080, 1920);
        engine.addSystem(&system);
        ic = engine.world().createObject("Input")->addComponent<InputController>();
        // One frame passes before a test gives any input, so the first press of a test does not
        // fall in the controller's first frame.
        frame();
    }
    void frame() { engine.frame(1 / 60.); }
    // Presses at `from`, then moves by (dx, dy) in the next frame, the pointer still held.
    void drag(Vec2 from, float dx, float dy) {
        in.pointerDownAt(from.x, from.y);
        frame();
        in.pointerMoveTo(from.x + dx, from.y + dy);
        frame();
    }
    void lift() {
        // Releases where the pointer already is, so that lifting adds no movement that could count
        // towards a swipe.
        in.pointerUpAt(in.pointerPosition().x, in.pointerPosition().y);
        frame();
    }

    Engine engine;
    InputSystem system{engine.world()};
    Input& in = *engine.world().service<Input>();
    InputController* ic = nullptr;
    SwipeCounter swipes;
};

}  // namespace

TEST_F(ControlsInput, AKeyReachesThePublishedAxisOneFrameLater) {
    in.pressKey(Key::UpArrow);
    frame();
    EXPECT_EQ(ic->targetVertical(), 1);
    EXPECT_EQ(ic->VerticalAxis, 0) << "the press is published at the start of the next frame";
    frame();
    EXPECT_EQ(ic->VerticalAxis, 1);

    in.releaseKey(Key::UpArrow);
    in.pressKey(Key::D);
    frame();
    // The axis still shows the old press: this frame publishes the earlier target first and then
    // reads the release and the D key, which appear a frame later.
    EXPECT_EQ(ic->VerticalAxis, 1);
    EXPECT_EQ(ic->horizontalAxis, 0);
    frame();
    EXPECT_EQ(ic->VerticalAxis, 0);
    EXPECT_EQ(ic->horizontalAxis, 1);

    // The on-screen handlers write the same targets and are published the same way.
    ic->OnBackWardKeyPress();
    EXPECT_EQ(ic->horizontalAxis, 1);
    frame();
    EXPECT_EQ(ic->horizontalAxis, -1);
}

TEST_F(ControlsInput, AReleaseOfEitherKeyOfAnAxisSetsItToZero) {
    in.pressKey(Key::RightArrow);
    // The frame between the two presses keeps them apart, so that the left key is clearly the
    // later one.
    frame();
    in.pressKey(Key::LeftArrow);
    frame();
    EXPECT_EQ(ic->targetHorizontal(), -1) << "the later press wins";
    in.releaseKey(Key::RightArrow);
    frame();
    EXPECT_EQ(ic->targetHorizontal(), 0) << "a release zeroes the axis while the other key is still held";

    // A release and a press on the same axis in one frame: the release is tested last and wins.
    in.pressKey(Key::W);
    frame();
    in.releaseKey(Key::W);
    in.pressKey(Key::DownArrow);
    frame();
    EXPECT_EQ(ic->targetVertical(), 0);
}

TEST_F(ControlsInput, SpaceBarAndNamedButtonsSetTheFlagsByExactName) {
    in.pressKey(Key::Space);
    frame();
    EXPECT_TRUE(ic->isJump);
    ic->UP_Button_Action_Perfrom("Jump");
    EXPECT_FALSE(ic->isJump) << "the button release clears a jump the space bar set";

    ic->Down_Button_Action_Perfrom("jump");
    ic->Down_Button_Action_Perfrom("DOWN");
    ic->Down_Button_Action_Perfrom("");
    EXPECT_FALSE(ic->isJump);
    EXPECT_FALSE(ic->isDown);

    ic->Down_Button_Action_Perfrom("Down");
    ic->Down_Button_Action_Perfrom("Left");
    ic->Down_Button_Action_Perfrom("Right");
    EXPECT_TRUE(ic->isDown);
    EXPECT_TRUE(ic->isLeft);
    EXPECT_TRUE(ic->isRight);
    ic->UP_Button_Action_Perfrom("Down");
    ic->UP_Button_Action_Perfrom("Left");
    EXPECT_FALSE(ic->isDown);
    EXPECT_FALSE(ic->isLeft);
    EXPECT_TRUE(ic->isRight);
}

TEST_F(ControlsInput, ASwipeMustBeLongerThanAFifteenthOfTheScreenWidth) {
    drag({500, 500}, 0, 72);
    EXPECT_EQ(swipes.total(), 0) << "72 px is exactly 1080 / 15, not more";
    EXPECT_EQ(ic->toucheCount, 1);
    // Now 573 - 500 = 73 px from the press, one more than the limit of 72. The distance counts
    // from the press point, not from the last frame, since this step alone is 1 px.
    in.pointerMoveTo(500, 573);
    frame();
    EXPECT_EQ(swipes.up, 1);
    EXPECT_TRUE(ic->swipeUp);
    EXPECT_TRUE(ic->isJump);
    // -1 marks a swipe already recognised with the pointer still down; 1 is a press being tracked
    // and 0 is no tracking.
    EXPECT_EQ(ic->toucheCount, -1);

    in.pointerMoveTo(500, 900);
    frame();
    in.pointerMoveTo(900, 900);
    frame();
    EXPECT_EQ(swipes.total(), 1) << "nothing more until the pointer is lifted";
    lift();
    EXPECT_EQ(ic->toucheCount, 0);
    drag({500, 500}, -200, 0);
    EXPECT_EQ(swipes.left, 1) << "a new press starts a new swipe";
}

TEST_F(ControlsInput, TheSteeperExtentDecidesAndAnExactDiagonalIsNoSwipe) {
    struct Case {
        float dx, dy;
        int up, down, left, right;
    } cases[] = {
        {100, -99.9f, 0, 0, 0, 1}, {99.9f, -100, 0, 1, 0, 0}, {-100, 99.9f, 0, 0, 1, 0},
        {-99.9f, 100, 1, 0, 0, 0}, {0, -200, 0, 1, 0, 0},     {100, 100, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // A fresh counter for every case, so the expected numbers are for one drag and do not add
        // up.
        SwipeCounter s;
        drag({500, 500}, c.dx, c.dy);
        EXPECT_EQ(s.up, c.up) << c.dx << ", " << c.dy;
        EXPECT_EQ(s.down, c.down) << c.dx << ", " << c.dy;
        EXPECT_EQ(s.left, c.left) << c.dx << ", " << c.dy;
        EXPECT_EQ(s.right, c.right) << c.dx << ", " << c.dy;
        // Without the lift the next drag would find the swipe still marked as done and raise
        // nothing.
        lift();
    }

    // The diagonal ends tracking at once: moving on before lifting recognises nothing.
    SwipeCounter after;
    drag({500, 500}, 100, 100);
    EXPECT_EQ(ic->toucheCount, 0);
    // This is 400 px above the press point, far over the limit, so a press still being tracked
    // would raise a swipe up here.
    in.pointerMoveTo(500, 900);
    frame();
    EXPECT_EQ(ic->toucheCount, 0);
    EXPECT_EQ(after.total(), 0);
}
