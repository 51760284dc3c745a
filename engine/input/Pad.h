#pragma once
// The buttons and axes of a game controller, as SDL's game controller layer names them ("a", "dpup",
// "leftx", "righttrigger"), so the automation script and a recording use the same words as SDL.
#include <SDL2/SDL_gamecontroller.h>

#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

enum class PadButton : int {
    A = SDL_CONTROLLER_BUTTON_A,
    B = SDL_CONTROLLER_BUTTON_B,
    X = SDL_CONTROLLER_BUTTON_X,
    Y = SDL_CONTROLLER_BUTTON_Y,
    Back = SDL_CONTROLLER_BUTTON_BACK,
    Guide = SDL_CONTROLLER_BUTTON_GUIDE,
    Start = SDL_CONTROLLER_BUTTON_START,
    LeftShoulder = SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    RightShoulder = SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    DpadUp = SDL_CONTROLLER_BUTTON_DPAD_UP,
    DpadDown = SDL_CONTROLLER_BUTTON_DPAD_DOWN,
    DpadLeft = SDL_CONTROLLER_BUTTON_DPAD_LEFT,
    DpadRight = SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
};
inline constexpr std::size_t kPadButtonCount = SDL_CONTROLLER_BUTTON_MAX;

enum class PadAxis : int {
    LeftX = SDL_CONTROLLER_AXIS_LEFTX,
    LeftY = SDL_CONTROLLER_AXIS_LEFTY,  // SDL's sign: down is positive
    RightX = SDL_CONTROLLER_AXIS_RIGHTX,
    RightY = SDL_CONTROLLER_AXIS_RIGHTY,
    LeftTrigger = SDL_CONTROLLER_AXIS_TRIGGERLEFT,  // 0 released .. 1 pulled
    RightTrigger = SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
};
inline constexpr std::size_t kPadAxisCount = SDL_CONTROLLER_AXIS_MAX;

// SDL's names; a button or axis SDL does not know gives nothing.
const char* padButtonName(int button);
const char* padAxisName(int axis);
std::optional<int> padButtonFromName(std::string_view name);
// Also takes "triggerleft" and "triggerright", the names of SDL's own constants.
std::optional<int> padAxisFromName(std::string_view name);
// SDL's raw axis reading (-32768..32767) as -1..1.
float padAxisValue(int raw);

}  // namespace engine
