// The input controller beyond the phone's scheme: a pad's stick and triggers in proportion, the player's
// key bindings from the store, and the tilt control mode (accelerometer or mouse) leaning the bike.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/Prefs.h"
#include "game/controls/InputController.h"

using namespace engine;
using game::InputController;

namespace {

class PadControls : public testing::Test {
  protected:
    void SetUp() override {
        savedW_ = Screen::width();
        savedH_ = Screen::height();
        Screen::setSize(1000, 600);
        engine.addSystem(&system);
    }
    void TearDown() override { Screen::setSize(savedW_, savedH_); }
    // The controller reads the store on its first frame: set what it should find before.
    void start() {
        ic = engine.world().createObject("Input")->addComponent<InputController>();
        frame();
    }
    void frame() { engine.frame(1 / 60.); }
    // What the bike reads after the input was fed: published one frame behind.
    void settle() {
        frame();
        frame();
    }
    void axis(PadAxis a, float v) { in.padAxis(Input::kScriptPad, static_cast<int>(a), v); }
    Engine engine;
    InputSystem system{engine.world()};
    Input& in = *engine.world().service<Input>();
    InputController* ic = nullptr;
    int savedW_ = 0, savedH_ = 0;
};

}  // namespace

TEST_F(PadControls, TheStickAndTriggersDriveInProportionPastTheirDeadZones) {
    start();
    const struct {
        float leftX, leftY, leftTrigger, rightTrigger;
        float horizontal, vertical;
    } cases[] = {
        {1, 0, 0, 1, 1, 1},
        {0.15f, 0, 0, 0.08f, 0, 0},         // inside the dead zones: at rest
        {-0.6f, 0, 0, 0.55f, -0.5f, 0.5f},  // the travel past the dead zone, scaled to 0..1
        {0, 0, 1, 0, 0, -1},                // the left trigger brakes
        {0, -1, 0, 0, 0, 1},                // the stick up throttles while the triggers rest
        {0, 1, 0, 0, 0, -1},                // and down brakes
        {0, 1, 0, 1, 0, 1},                 // a trigger pulled wins over the stick
        {0, 0, 1, 1, 0, 0},                 // both triggers cancel out
    };
    for (const auto& c : cases) {
        axis(PadAxis::LeftX, c.leftX);
        axis(PadAxis::LeftY, c.leftY);
        axis(PadAxis::LeftTrigger, c.leftTrigger);
        axis(PadAxis::RightTrigger, c.rightTrigger);
        settle();
        EXPECT_NEAR(ic->horizontalAxis, c.horizontal, 1e-5) << c.leftX << " " << c.leftY;
        EXPECT_NEAR(ic->VerticalAxis, c.vertical, 1e-5) << c.leftTrigger << " " << c.rightTrigger;
    }
}

TEST_F(PadControls, AKeyHeldWinsOverThePadAndThePadComesBackOnItsRelease) {
    start();
    axis(PadAxis::LeftX, -1);
    in.pressKey(Key::RightArrow);
    settle();
    EXPECT_EQ(ic->horizontalAxis, 1);
    in.releaseKey(Key::RightArrow);
    settle();
    EXPECT_EQ(ic->horizontalAxis, -1);
}

TEST_F(PadControls, TheKeysAreThePlayersBindingsFromTheStore) {
    prefs().setString("KeyThrottle", "I");
    prefs().setString("KeyLeanBack2", "J");
    start();
    in.pressKey(Key::UpArrow);
    settle();
    EXPECT_EQ(ic->VerticalAxis, 0) << "the up arrow no longer throttles";
    in.pressKey(Key::I);
    settle();
    EXPECT_EQ(ic->VerticalAxis, 1);
    in.releaseKey(Key::I);
    settle();
    in.pressKey(Key::W);  // the second key keeps its default
    settle();
    EXPECT_EQ(ic->VerticalAxis, 1);
    in.pressKey(Key::J);
    settle();
    EXPECT_EQ(ic->horizontalAxis, -1);
    in.releaseKey(Key::J);
    in.pressKey(Key::A);
    settle();
    EXPECT_EQ(ic->horizontalAxis, 0) << "A gave its slot to J";
}

TEST_F(PadControls, TheTiltModeLeansByTheAccelerometerOrTheHoveringMouse) {
    prefs().setInt("Controller", InputController::kTiltMode);
    start();
    ASSERT_TRUE(ic->tiltMode());
    in.setAcceleration({0.5f, 0, -1});
    settle();
    EXPECT_FLOAT_EQ(ic->horizontalAxis, 1);
    in.setAcceleration({-0.03f, 0, -1});  // inside the dead zone
    settle();
    EXPECT_EQ(ic->horizontalAxis, 0);

    // The mouse leans once it hovers: full lean 35 % of the width from the middle.
    in.pointerMoveTo(500 + 350, 300);
    settle();
    EXPECT_FLOAT_EQ(ic->horizontalAxis, 1);
    in.pointerMoveTo(500 - 350 * 0.55f, 300);
    settle();
    EXPECT_NEAR(ic->horizontalAxis, -0.5f, 1e-5);
    axis(PadAxis::LeftX, 1);  // the pad's stick wins over the tilt
    settle();
    EXPECT_EQ(ic->horizontalAxis, 1);
    axis(PadAxis::LeftX, 0);
    // A click went for an on-screen button: the mouse stops leaning until it hovers again.
    in.pointerDownAt(100, 300);
    in.pointerUpAt(100, 300);
    settle();
    settle();
    EXPECT_EQ(ic->horizontalAxis, 0);
}

TEST_F(PadControls, TheTouchModeAndAFreshSaveIgnoreTheTilt) {
    for (int mode : {-1, 1}) {
        if (mode >= 0) prefs().setInt("Controller", mode);
        start();
        EXPECT_FALSE(ic->tiltMode()) << mode;
        in.setAcceleration({0.5f, 0, -1});
        in.pointerMoveTo(900, 300);
        settle();
        EXPECT_EQ(ic->horizontalAxis, 0) << mode;
        engine.world().destroyImmediate(ic->object());
        frame();
    }
}
