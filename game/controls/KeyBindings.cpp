#include "game/controls/KeyBindings.h"

#include "engine/prefs/Prefs.h"

namespace game {

using engine::Key;

namespace {

// The name is part of the saved key's name, so changing it makes load miss bindings saved earlier
// and fall back to the defaults. The title is only shown and can change freely.
struct ActionInfo {
    const char* name;   // in the store's keys
    const char* title;  // on screen
    Key first, second;
};
// Indexed by the value of RideAction, so the rows must stay in the order of that enum.
constexpr ActionInfo kActions[kRideActionCount] = {
    {"Throttle", "Throttle", Key::UpArrow, Key::W},
    {"Brake", "Brake", Key::DownArrow, Key::S},
    {"LeanForward", "Lean forward", Key::RightArrow, Key::D},
    {"LeanBack", "Lean back", Key::LeftArrow, Key::A},
};

std::size_t at(RideAction a) {
    return static_cast<std::size_t>(a);
}

}  // namespace

KeyBindings KeyBindings::defaults() {
    KeyBindings b;
    for (std::size_t i = 0; i < kRideActionCount; ++i) b.keys_[i] = {kActions[i].first, kActions[i].second};
    return b;
}

KeyBindings KeyBindings::load(engine::Prefs& store) {
    const KeyBindings fallback = defaults();
    KeyBindings b;  // every slot free, filled in order
    // Looks only at what has been filled so far, which is why earlier slots win over later ones.
    auto taken = [&](Key k) {
        for (auto& slots : b.keys_)
            for (Key s : slots)
                if (s == k) return true;
        return false;
    };
    for (int a = 0; a < kRideActionCount; ++a) {
        for (int s = 0; s < kKeySlots; ++s) {
            const auto action = static_cast<RideAction>(a);
            // The default stands unless the store holds a known name that is not reserved. With W
            // saved for the first throttle slot and nothing for the second, the second slot's
            // default W is already taken, so that slot ends up free.
            Key k = fallback.key(action, s);
            const std::string saved = store.getString(storeKey(action, s));
            if (auto named = engine::keyFromName(saved); named && reservedReason(*named).empty()) k = *named;
            // A half-written reset can leave two slots on one key: the later one gives way.
            if (taken(k)) k = taken(fallback.key(action, s)) ? Key::None : fallback.key(action, s);
            b.keys_[static_cast<std::size_t>(a)][static_cast<std::size_t>(s)] = k;
        }
    }
    return b;
}

// A slot out of range reads as free; the action is not checked and must be a valid one.
Key KeyBindings::key(RideAction action, int slot) const {
    if (slot < 0 || slot >= kKeySlots) return Key::None;
    return keys_[at(action)][static_cast<std::size_t>(slot)];
}

// Key::None is turned away first, or an action with a free slot would seem to have it as a key.
bool KeyBindings::has(RideAction action, Key key) const {
    if (key == Key::None) return false;
    for (Key k : keys_[at(action)])
        if (k == key) return true;
    return false;
}

// Nothing is changed or saved unless every check passes. The refusal pointer may be null when the
// caller does not want the message.
bool KeyBindings::bind(RideAction action, int slot, Key key, engine::Prefs& store, std::string* refusal) {
    auto refuse = [&](std::string why) {
        if (refusal) *refusal = std::move(why);
        return false;
    };
    // Key::None is refused too, so a slot cannot be emptied through here.
    if (slot < 0 || slot >= kKeySlots || key == Key::None) return refuse("That key cannot be used");
    if (std::string why = reservedReason(key); !why.empty()) return refuse(why);
    // Has to come before the search below, which would find the key in this very slot and refuse
    // it.
    if (this->key(action, slot) == key) return true;
    for (int a = 0; a < kRideActionCount; ++a)
        if (has(static_cast<RideAction>(a), key))
            return refuse(std::string(engine::keyName(key)) + " is already bound to " +
                          kActions[static_cast<std::size_t>(a)].title);
    // The key that was in the slot is simply replaced, and is then free for another action.
    keys_[at(action)][static_cast<std::size_t>(slot)] = key;
    store.setString(storeKey(action, slot), engine::keyName(key));
    return true;
}

// Writes the default names over the saved ones instead of removing them, so the store holds a name
// for each slot afterwards.
void KeyBindings::reset(engine::Prefs& store) {
    *this = defaults();
    for (int a = 0; a < kRideActionCount; ++a)
        for (int s = 0; s < kKeySlots; ++s)
            store.setString(storeKey(static_cast<RideAction>(a), s),
                            engine::keyName(key(static_cast<RideAction>(a), s)));
}

std::string KeyBindings::keyTitle(Key key) {
    switch (key) {
        case Key::None:
            return "none";
        case Key::UpArrow:
            return "Up arrow";
        case Key::DownArrow:
            return "Down arrow";
        case Key::LeftArrow:
            return "Left arrow";
        case Key::RightArrow:
            return "Right arrow";
        default:
            return engine::keyName(key);
    }
}

// The separator is added only once something is written, so a free first slot leaves no stray "or"
// before the second key.
std::string KeyBindings::keysOf(RideAction action) const {
    std::string out;
    for (Key k : keys_[at(action)]) {
        if (k == Key::None) continue;
        out += (out.empty() ? "" : " or ") + keyTitle(k);
    }
    return out.empty() ? "no key" : out;
}

const char* KeyBindings::actionTitle(RideAction action) {
    return kActions[at(action)].title;
}

std::string KeyBindings::storeKey(RideAction action, int slot) {
    return std::string("Key") + kActions[at(action)].name + (slot == 0 ? "" : "2");
}

std::string KeyBindings::reservedReason(Key key) {
    switch (key) {
        case Key::Escape:
            return "Escape is the back key";
        case Key::Return:
            return "Return presses the selected button";
        case Key::F11:
            return "F11 switches full screen";
        case Key::R:
            return "R restarts the level";
        case Key::P:
            return "P pauses the level";
        case Key::Tab:
            return "Tab moves between buttons";
        default:
            return {};
    }
}

}  // namespace game
