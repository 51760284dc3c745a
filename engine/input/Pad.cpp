/*
 * Maps controller buttons and axes between SDL's numbers and names, and scales raw axis readings.
 * The lookups by name try each number through the functions that give the names, so both
 * directions use the same words.
 */
#include "engine/input/Pad.h"

#include <algorithm>
#include <string>

namespace engine {

const char* padButtonName(int button) {
    if (button < 0 || button >= static_cast<int>(kPadButtonCount)) return nullptr;
    return SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
}

const char* padAxisName(int axis) {
    if (axis < 0 || axis >= static_cast<int>(kPadAxisCount)) return nullptr;
    return SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(axis));
}

// SDL's own lookups are case-blind and skip a leading '+' or '-': the script wants the exact word.
std::optional<int> padButtonFromName(std::string_view name) {
    // A null name must be skipped before the comparison, since a string_view cannot be built from
    // a null pointer.
    for (int b = 0; b < static_cast<int>(kPadButtonCount); ++b)
        if (const char* n = padButtonName(b); n && name == n) return b;
    return std::nullopt;
}

std::optional<int> padAxisFromName(std::string_view name) {
    if (name == "triggerleft") return static_cast<int>(PadAxis::LeftTrigger);
    if (name == "triggerright") return static_cast<int>(PadAxis::RightTrigger);
    for (int a = 0; a < static_cast<int>(kPadAxisCount); ++a)
        if (const char* n = padAxisName(a); n && name == n) return a;
    return std::nullopt;
}

float padAxisValue(int raw) {
    // The negative side reaches one step further: -32768 / 32767 is just below -1, which the clamp
    // brings back to -1.
    return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

}  // namespace engine
