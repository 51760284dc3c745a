/*
 * Gathers keys, gamepad, tilt, mouse and swipes into two axes and a set of flags that other code
 * can read. Keys and on-screen handlers write target axes that hold until released, while analog
 * devices are sampled anew each frame; a nonzero target outranks the analog value on its axis.
 * onUpdate publishes the axes first and reads the devices afterwards, so an axis change shows one
 * frame later. A press is also followed as a possible swipe, with toucheCount as its state: 0
 * idle, 1 tracking, -1 swipe already recognised.
 */
#include "game/controls/InputController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/Prefs.h"
#include "game/core/VelkEvents.h"

namespace game {

using engine::Key;
using engine::PadAxis;

namespace {
constexpr float kStickDeadZone = 0.2f;
constexpr float kTriggerDeadZone = 0.1f;
constexpr float kTiltDeadZone = 0.1f;
constexpr float kFullTiltG = 0.5f;       // the accelerometer's sideways reading at full lean
constexpr float kMouseFullLean = 0.35f;  // of the screen's width from its middle

// Rest inside the dead zone, then the rest of the travel scaled back to 0..1.
float deadZone(float v, float zone) {
    // With a zone of 0.2, a reading of 0.15 gives 0 and 0.6 gives (0.6 - 0.2) / 0.8 = 0.5.
    // Subtracting the zone makes the output start from 0 at its edge instead of jumping, and the
    // sign is put back at the end.
    const float a = std::fabs(v);
    if (a <= zone) return 0;
    return std::copysign(std::min((a - zone) / (1 - zone), 1.0f), v);
}
}  // namespace

engine::Input* InputController::input() const {
    return world().service<engine::Input>();
}

void InputController::onStart() {
    // The instance started last becomes the one that a swipe up makes jump.
    Static = this;
    bindings_ = KeyBindings::load(engine::prefs());
    // A missing setting reads as 1, the value the control-mode page stores for "TouchMode".
    tiltMode_ = engine::prefs().getInt("Controller", 1) == kTiltMode;
    swipe_Initial_X = swipe_Final_X = swipe_Initial_Y = swipe_Final_Y = 0;
    present_Input_X = present_Input_Y = 0;
}

void InputController::onUpdate() {
    // What the keys and the on-screen handlers set during a frame is published at the start of the next.
    horizontalAxis = targetHorizontalAxis != 0 ? targetHorizontalAxis : analogHorizontal_;
    VerticalAxis = targetVerticalAxis != 0 ? targetVerticalAxis : analogVertical_;
    engine::Input* in = input();
    // Without an input service the devices aren't read, but the targets set by on-screen handlers
    // are still published above.
    if (!in) return;
    readKeys(*in);
    readAnalog(*in);
    SpaceBar_Pressed();
    trackPointer(*in);
    swipeDirection();
    // Cleared after swipeDirection, so a swipe that passes the threshold in its release frame
    // still counts. This is also what readies tracking again after a recognised swipe.
    if (in->pointerUp()) toucheCount = 0;
}

void InputController::readKeys(const engine::Input& in) {
    // Either of an action's two keys counts.
    auto pressed = [&](RideAction a) {
        return in.getKeyDown(bindings_.key(a, 0)) || in.getKeyDown(bindings_.key(a, 1));
    };
    auto released = [&](RideAction a) {
        return in.getKeyUp(bindings_.key(a, 0)) || in.getKeyUp(bindings_.key(a, 1));
    };
    // These are press edges, not held states: the target keeps its value in later frames until a
    // release clears it. If opposite keys go down together, the later line wins, so Brake beats
    // Throttle and LeanBack beats LeanForward.
    if (pressed(RideAction::Throttle)) targetVerticalAxis = 1;
    if (pressed(RideAction::Brake)) targetVerticalAxis = -1;
    if (pressed(RideAction::LeanForward)) targetHorizontalAxis = 1;
    if (pressed(RideAction::LeanBack)) targetHorizontalAxis = -1;
    // Releases come after the presses, so a release wins on the same axis in the same frame.
    if (released(RideAction::Throttle) || released(RideAction::Brake)) targetVerticalAxis = 0;
    if (released(RideAction::LeanForward) || released(RideAction::LeanBack)) targetHorizontalAxis = 0;
}

void InputController::readAnalog(const engine::Input& in) {
    analogHorizontal_ = deadZone(in.getPadAxis(PadAxis::LeftX), kStickDeadZone);
    // The triggers are subtracted, so pulling both equally cancels out and the stick is consulted
    // instead.
    float throttle = deadZone(in.getPadAxis(PadAxis::RightTrigger), kTriggerDeadZone) -
                     deadZone(in.getPadAxis(PadAxis::LeftTrigger), kTriggerDeadZone);
    // A pad's stick pushed up throttles where its triggers rest (SDL's y grows downward).
    if (throttle == 0) throttle = -deadZone(in.getPadAxis(PadAxis::LeftY), kStickDeadZone);
    analogVertical_ = throttle;
    const float tilt = tiltMode_ ? tiltLean(in) : 0.0f;
    // Tilt fills in only while the stick rests inside its dead zone.
    if (analogHorizontal_ == 0) analogHorizontal_ = tilt;
}

float InputController::tiltLean(const engine::Input& in) {
    // A sideways reading of 0.275 is 0.55 of full tilt, and the dead zone turns that into (0.55 -
    // 0.1) / 0.9 = 0.5. Clamping first keeps a hard shake within -1 to 1.
    const float tilt = deadZone(std::clamp(in.acceleration().x / kFullTiltG, -1.0f, 1.0f), kTiltDeadZone);
    // The mouse steers once it hovers, and stops at a click (it went for an on-screen button).
    for (const auto& e : in.pointerEdges()) {
        // The edges are read even when the device is tilted, so mouseSteers_ stays up to date for
        // when the tilt returns to rest. Touch pointers don't affect it.
        if (e.pointer != engine::Input::kMousePointer) continue;
        if (e.kind == engine::Input::PointerEdge::Down) mouseSteers_ = false;
        if (e.kind == engine::Input::PointerEdge::Move && !in.pointerHeld()) mouseSteers_ = true;
    }
    // A real tilt outranks the mouse.
    if (tilt != 0 || !mouseSteers_) return tilt;
    const float width = static_cast<float>(engine::Screen::width());
    if (width <= 0) return 0;
    // On a screen 1000 wide, full lean is 350 from the middle: a pointer at 675 gives 175 / 350 =
    // 0.5, about 0.44 after the dead zone.
    const float offset = (in.pointerPosition().x - width / 2) / (width * kMouseFullLean);
    return deadZone(std::clamp(offset, -1.0f, 1.0f), kTiltDeadZone);
}

void InputController::SpaceBar_Pressed() {
    engine::Input* in = input();
    if (!in) return;
    if (in->getKeyDown(Key::Space)) isJump = true;
    if (in->getKeyUp(Key::Space)) isJump = false;
}

void InputController::trackPointer(const engine::Input& in) {
    const engine::Vec2 p = in.pointerPosition();
    // A new track begins only from the idle state, so a second press during a swipe can't move its
    // starting point. The end point starts equal to the start, which makes the first distance 0.
    if (in.pointerDown() && toucheCount == 0) {
        swipe_Initial_X = p.x;
        swipe_Initial_Y = p.y;
        toucheCount = 1;
        swipe_Final_X = p.x;
        swipe_Final_Y = p.y;
    } else if (toucheCount == 1) {
        swipe_Final_X = p.x;
        swipe_Final_Y = p.y;
    }
}

void InputController::swipeDirection() {
    if (toucheCount != 1) return;
    const float dx = swipe_Final_X - swipe_Initial_X;
    const float dy = swipe_Final_Y - swipe_Initial_Y;
    present_Input_X = dx;
    present_Input_Y = dy;
    // Its size tells which axis dominates: above 1 the swipe is mostly vertical, below 1 mostly
    // horizontal. For dx 30 and dy 120 it is 4, a swipe up.
    angle = dy / dx;  // a vertical swipe gives an infinite slope
    swipe_Distance = std::sqrt(dx * dx + dy * dy);
    // The swipe must be longer than a fraction of the screen's width: with a width of 1000 and a
    // sensitivity of 10, more than 100. A press that hasn't moved divides 0 by 0 above, but its
    // zero length stops it here.
    if (!(swipe_Distance > static_cast<float>(engine::Screen::width()) / tSensitivity)) return;

    if (dy > 0 && (angle > 1 || angle < -1)) {
        swipeUp = true;
        if (InputController* s = Static.get()) s->isJump = true;
        // Ends recognition until the pointer is released, so one long drag raises a single swipe
        // event.
        toucheCount = -1;
        VelkEvents::OnSwipeUp.raise();
    } else if (dx > 0 && angle > -1 && angle < 1) {
        toucheCount = -1;
        swipeRight = true;
        VelkEvents::OnSwipeRight.raise();
    } else if (dx < 0 && angle > -1 && angle < 1) {
        swipeLeft = true;
        VelkEvents::OnSwipeLeft.raise();
        toucheCount = -1;
    } else if (dy < 0 && (angle < -1 || angle > 1)) {
        swipeDown = true;
        VelkEvents::OnSwipeDown.raise();
        toucheCount = -1;
    } else {
        // An exact diagonal is neither: tracking ends until the next press.
        toucheCount = 0;
    }
}

// Sets the flag for an on-screen button by its name; an unknown name is ignored. The flag stays
// set until the matching release handler runs, so a control must send both.
void InputController::Down_Button_Action_Perfrom(const std::string& ButtonName) {
    if (ButtonName == "Left")
        isLeft = true;
    else if (ButtonName == "Right")
        isRight = true;
    else if (ButtonName == "Jump")
        isJump = true;
    else if (ButtonName == "Down")
        isDown = true;
}

void InputController::UP_Button_Action_Perfrom(const std::string& ButtonName) {
    if (ButtonName == "Jump")
        isJump = false;
    else if (ButtonName == "Down")
        isDown = false;
    // Left and Right read as held while held, like Down.
    else if (ButtonName == "Left")
        isLeft = false;
    else if (ButtonName == "Right")
        isRight = false;
}

VELK_REFLECT(InputController, engine::Behaviour) {
    // The key-style and button handlers are registered under these names as operations, so scene
    // data naming one depends on the exact spelling, odd as it is.
    t.field("horizontalAxis", &InputController::horizontalAxis)
        .field("VerticalAxis", &InputController::VerticalAxis)
        .field("isJump", &InputController::isJump)
        .field("isDown", &InputController::isDown)
        .field("isLeft", &InputController::isLeft)
        .field("isRight", &InputController::isRight)
        .field("tSensitivity", &InputController::tSensitivity)
        .field("toucheCount", &InputController::toucheCount)
        .field("swipeUp", &InputController::swipeUp)
        .field("swipeDown", &InputController::swipeDown)
        .field("swipeLeft", &InputController::swipeLeft)
        .field("swipeRight", &InputController::swipeRight)
        .op("OnUpwardKeyPress", &InputController::OnUpwardKeyPress)
        .op("OnDownwardKeyPress", &InputController::OnDownwardKeyPress)
        .op("OnUpwardAndDownwardKeyRelease", &InputController::OnUpwardAndDownwardKeyRelease)
        .op("OnForwardKeyPress", &InputController::OnForwardKeyPress)
        .op("OnBackWardKeyPress", &InputController::OnBackWardKeyPress)
        .op("OnForwardOrBackwardKeyRelease", &InputController::OnForwardOrBackwardKeyRelease)
        .op("Down_Button_Action_Perfrom", &InputController::Down_Button_Action_Perfrom)
        .op("UP_Button_Action_Perfrom", &InputController::UP_Button_Action_Perfrom);
}

}  // namespace game
