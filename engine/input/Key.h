#pragma once
// The keys the game and the automation script name, with the text names both use.
#include <SDL2/SDL_keycode.h>

#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

// clang-format off
enum class Key : unsigned char {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Space,
    Return,
    Escape,  // also the device's back key
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    F11,
    Tab,  // moves the menus' focus
    Count
};
// clang-format on

inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

// "LeftArrow", "Space", "A", "0", "F11", ...; "None" for Key::None.
const char* keyName(Key key);
// The key of a name; letters and words match in any case ("space", "a"). Empty for an unknown name.
std::optional<Key> keyFromName(std::string_view name);
// Key::None for keys the game does not use.
Key keyFromSdl(SDL_Keycode code);

}  // namespace engine
