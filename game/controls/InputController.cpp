#include "game/controls/InputController.h"

#include <cmath>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "game/core/VelkEvents.h"

namespace game {

using engine::Key;

engine::Input* InputController::input() const {
    return world().service<engine::Input>();
}

void InputController::onStart() {
    Static = this;
    swipe_Initial_X = swipe_Final_X = swipe_Initial_Y = swipe_Final_Y = 0;
    present_Input_X = present_Input_Y = 0;
}

void InputController::onUpdate() {
    // What the keys and the on-screen handlers set during a frame is published at the start of the next.
    horizontalAxis = targetHorizontalAxis;
    VerticalAxis = targetVerticalAxis;
    engine::Input* in = input();
    if (!in) return;
    readKeys(*in);
    SpaceBar_Pressed();
    trackPointer(*in);
    swipeDirection();
    if (in->pointerUp()) toucheCount = 0;
}

void InputController::readKeys(const engine::Input& in) {
    if (in.getKeyDown(Key::UpArrow) || in.getKeyDown(Key::W)) targetVerticalAxis = 1;
    if (in.getKeyDown(Key::DownArrow) || in.getKeyDown(Key::S)) targetVerticalAxis = -1;
    if (in.getKeyDown(Key::RightArrow) || in.getKeyDown(Key::D)) targetHorizontalAxis = 1;
    if (in.getKeyDown(Key::LeftArrow) || in.getKeyDown(Key::A)) targetHorizontalAxis = -1;
    // Releases come after the presses, so a release wins on the same axis in the same frame.
    if (in.getKeyUp(Key::UpArrow) || in.getKeyUp(Key::DownArrow) || in.getKeyUp(Key::W) ||
        in.getKeyUp(Key::S))
        targetVerticalAxis = 0;
    if (in.getKeyUp(Key::LeftArrow) || in.getKeyUp(Key::RightArrow) || in.getKeyUp(Key::D) ||
        in.getKeyUp(Key::A))
        targetHorizontalAxis = 0;
}

void InputController::SpaceBar_Pressed() {
    engine::Input* in = input();
    if (!in) return;
    if (in->getKeyDown(Key::Space)) isJump = true;
    if (in->getKeyUp(Key::Space)) isJump = false;
}

void InputController::trackPointer(const engine::Input& in) {
    const engine::Vec2 p = in.pointerPosition();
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
    angle = dy / dx;  // a vertical swipe gives an infinite slope
    swipe_Distance = std::sqrt(dx * dx + dy * dy);
    if (!(swipe_Distance > static_cast<float>(engine::Screen::width()) / tSensitivity)) return;

    if (dy > 0 && (angle > 1 || angle < -1)) {
        swipeUp = true;
        if (InputController* s = Static.get()) s->isJump = true;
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
