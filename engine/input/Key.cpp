#include "engine/input/Key.h"

#include <array>
#include <cctype>
#include <string>

namespace engine {

namespace {

std::array<std::string, kKeyCount> makeNames() {
    std::array<std::string, kKeyCount> n;
    n[0] = "None";
    for (int i = 0; i < 26; ++i)
        n[static_cast<std::size_t>(Key::A) + i] = std::string(1, static_cast<char>('A' + i));
    for (int i = 0; i < 10; ++i)
        n[static_cast<std::size_t>(Key::Digit0) + i] = std::string(1, static_cast<char>('0' + i));
    n[static_cast<std::size_t>(Key::Space)] = "Space";
    n[static_cast<std::size_t>(Key::Return)] = "Return";
    n[static_cast<std::size_t>(Key::Escape)] = "Escape";
    n[static_cast<std::size_t>(Key::LeftArrow)] = "LeftArrow";
    n[static_cast<std::size_t>(Key::RightArrow)] = "RightArrow";
    n[static_cast<std::size_t>(Key::UpArrow)] = "UpArrow";
    n[static_cast<std::size_t>(Key::DownArrow)] = "DownArrow";
    n[static_cast<std::size_t>(Key::F11)] = "F11";
    n[static_cast<std::size_t>(Key::Tab)] = "Tab";
    return n;
}

// Built on the first call and kept until the program ends, so the pointers keyName hands out stay
// valid.
const std::array<std::string, kKeyCount>& names() {
    static const auto table = makeNames();
    return table;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: std::tolower is undefined for a negative char.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

const char* keyName(Key key) {
    auto i = static_cast<std::size_t>(key);
    return i < kKeyCount ? names()[i].c_str() : "None";
}

std::optional<Key> keyFromName(std::string_view name) {
    // Key::None is not a key one can press, so its name is not accepted.
    for (std::size_t i = 1; i < kKeyCount; ++i)
        if (sameIgnoringCase(names()[i], name)) return static_cast<Key>(i);
    return std::nullopt;
}

Key keyFromSdl(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9)
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
    switch (code) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_LEFT:
            return Key::LeftArrow;
        case SDLK_RIGHT:
            return Key::RightArrow;
        case SDLK_UP:
            return Key::UpArrow;
        case SDLK_DOWN:
            return Key::DownArrow;
        case SDLK_F11:
            return Key::F11;
        case SDLK_TAB:
            return Key::Tab;
        default:
            return Key::None;
    }
}

}  // namespace engine
