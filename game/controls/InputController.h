#pragma once
// Turns keys, on-screen controls, game controllers and swipes of the primary pointer into the throttle and
// lean values the bike and the camera read, plus a few published flags. The keys are the player's
// bindings (KeyBindings); a pad's left stick leans and its triggers (or the stick's up and down) throttle
// and brake, in proportion; in the tilt control mode the accelerometer, or the mouse's distance from the
// middle of the screen, leans as well. A key or on-screen control held wins over the pad, the pad over
// the tilt.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "game/controls/KeyBindings.h"

namespace engine {
class Input;
}

namespace game {

class InputController : public engine::Behaviour {
  public:
    // The scene's controller, set on its first frame.
    static inline engine::Handle<InputController> Static;

    // The "Controller" value of the tilt mode; any other value (and none) is the touch mode.
    static constexpr int kTiltMode = 0;

    // Published, following the targets (or the pad's and the tilt's readings) one frame behind: keys and
    // on-screen controls give exactly -1, 0 or +1, a pad and the tilt anything between.
    float horizontalAxis = 0;  // lean: +1 forward, -1 backward
    float VerticalAxis = 0;    // throttle: +1 up, -1 down
    bool isJump = false;
    bool isDown = false;
    bool isLeft = false;
    bool isRight = false;
    float tSensitivity = 15;  // a swipe must be longer than the screen width divided by this
    // Swipe tracking: 0 idle, 1 tracking, -1 a swipe was recognised (until the pointer is lifted).
    int toucheCount = 0;
    // Set when a swipe in that direction is recognised; never cleared.
    bool swipeUp = false;
    bool swipeDown = false;
    bool swipeLeft = false;
    bool swipeRight = false;

    void onStart() override;
    void onUpdate() override;

    // Bound to the on-screen controls in the scene.
    void OnUpwardKeyPress() { targetVerticalAxis = 1; }
    void OnDownwardKeyPress() { targetVerticalAxis = -1; }
    void OnUpwardAndDownwardKeyRelease() { targetVerticalAxis = 0; }
    void OnForwardKeyPress() { targetHorizontalAxis = 1; }
    void OnBackWardKeyPress() { targetHorizontalAxis = -1; }
    void OnForwardOrBackwardKeyRelease() { targetHorizontalAxis = 0; }
    // Named buttons, compared exactly: "Left", "Right", "Jump", "Down".
    void Down_Button_Action_Perfrom(const std::string& ButtonName);
    void UP_Button_Action_Perfrom(const std::string& ButtonName);

    void SpaceBar_Pressed();
    void swipeDirection();

    float targetHorizontal() const { return targetHorizontalAxis; }
    float targetVertical() const { return targetVerticalAxis; }
    float swipeDistance() const { return swipe_Distance; }
    bool tiltMode() const { return tiltMode_; }
    const KeyBindings& bindings() const { return bindings_; }

  private:
    engine::Input* input() const;
    void readKeys(const engine::Input& in);
    void trackPointer(const engine::Input& in);
    void readAnalog(const engine::Input& in);
    float tiltLean(const engine::Input& in);

    float targetHorizontalAxis = 0;
    float targetVerticalAxis = 0;
    float swipe_Initial_X = 0, swipe_Initial_Y = 0;
    float swipe_Final_X = 0, swipe_Final_Y = 0;
    float present_Input_X = 0, present_Input_Y = 0;
    float angle = 0;
    float swipe_Distance = 0;

    KeyBindings bindings_ = KeyBindings::defaults();
    bool tiltMode_ = false;
    bool mouseSteers_ = false;  // the mouse hovered since its last press: its position leans (tilt mode)
    float analogHorizontal_ = 0, analogVertical_ = 0;
};

}  // namespace game
