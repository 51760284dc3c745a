#pragma once
// Which keys ride the bike: two keys for each riding action (the arrows and W, A, S, D at first), saved in
// the store under "Key" + the action's name (and + "2" for the second key) as key names ("UpArrow", "W").
#include <array>
#include <string>

#include "engine/input/Key.h"

namespace engine {
class Prefs;
}

namespace game {

enum class RideAction { Throttle, Brake, LeanForward, LeanBack };
inline constexpr int kRideActionCount = 4;
inline constexpr int kKeySlots = 2;

class KeyBindings {
  public:
    // The arrows and W, S, D, A.
    static KeyBindings defaults();
    // What the store holds; a slot with no saved key, an unknown name, a key the game keeps for itself or
    // one an earlier slot already has keeps its default (or stays free if that default is taken).
    static KeyBindings load(engine::Prefs& store);

    engine::Key key(RideAction action, int slot) const;
    // Whether the key is one of the action's keys.
    bool has(RideAction action, engine::Key key) const;

    // Binds the key to the slot and saves it. Refused, with the message for the player, when the key is
    // one the game keeps for itself or already does another action (or the other slot of this one).
    bool bind(RideAction action, int slot, engine::Key key, engine::Prefs& store, std::string* refusal);
    // Back to the arrows and W, A, S, D, saved.
    void reset(engine::Prefs& store);

    // "Up arrow", "W", "Space", and "none" for a free slot.
    static std::string keyTitle(engine::Key key);
    // The action's keys for a player to read: "Up arrow or W", "I" (one slot free).
    std::string keysOf(RideAction action) const;
    bool operator==(const KeyBindings&) const = default;

    // "Throttle", "Brake", "Lean forward", "Lean back".
    static const char* actionTitle(RideAction action);
    // "KeyThrottle", "KeyThrottle2", "KeyBrake", ..., "KeyLeanBack2".
    static std::string storeKey(RideAction action, int slot);
    // Why the game keeps a key for itself ("Escape is the back key"), or empty.
    static std::string reservedReason(engine::Key key);

  private:
    std::array<std::array<engine::Key, kKeySlots>, kRideActionCount> keys_{};
};

}  // namespace game
