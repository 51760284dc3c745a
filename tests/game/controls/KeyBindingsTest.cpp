// The riding keys the player chose: what a bind refuses and why, what the store keeps, and a store that
// holds nonsense or a reset cut short.
#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "game/controls/KeyBindings.h"

using engine::Key;
using game::KeyBindings;
using game::RideAction;

TEST(KeyBindings, ABindIsSavedAndAKeyInUseOrKeptByTheGameIsRefusedWithTheReason) {
    auto store = engine::Prefs::inMemory();
    KeyBindings b = KeyBindings::defaults();
    std::string why;
    ASSERT_TRUE(b.bind(RideAction::Throttle, 0, Key::I, *store, &why)) << why;
    EXPECT_EQ(store->getString("KeyThrottle"), "I");
    EXPECT_TRUE(b.has(RideAction::Throttle, Key::I));
    EXPECT_FALSE(b.has(RideAction::Throttle, Key::UpArrow));

    const struct {
        RideAction action;
        int slot;
        Key key;
        const char* refusal;
    } refused[] = {
        {RideAction::Brake, 0, Key::I, "I is already bound to Throttle"},
        {RideAction::LeanBack, 1, Key::D, "D is already bound to Lean forward"},
        {RideAction::Throttle, 0, Key::W, "W is already bound to Throttle"},  // its own other slot
        {RideAction::Brake, 1, Key::Escape, "Escape is the back key"},
        {RideAction::Brake, 1, Key::Return, "Return presses the selected button"},
        {RideAction::Brake, 1, Key::R, "R restarts the level"},
        {RideAction::Brake, 1, Key::F11, "F11 switches full screen"},
        {RideAction::Throttle, 1, Key::P, "P pauses the level"},
        {RideAction::LeanBack, 0, Key::Tab, "Tab moves between buttons"},
    };
    for (const auto& r : refused) {
        EXPECT_FALSE(b.bind(r.action, r.slot, r.key, *store, &why)) << r.refusal;
        EXPECT_EQ(why, r.refusal);
    }
    EXPECT_EQ(store->getString("KeyBrake"), "") << "a refused bind writes nothing";
    EXPECT_TRUE(b.bind(RideAction::Throttle, 0, Key::I, *store, &why)) << "the key it already has";

    KeyBindings again = KeyBindings::load(*store);
    EXPECT_EQ(again.key(RideAction::Throttle, 0), Key::I);
    EXPECT_EQ(again.key(RideAction::Throttle, 1), Key::W);
    b.reset(*store);
    EXPECT_EQ(KeyBindings::load(*store).key(RideAction::Throttle, 0), Key::UpArrow);
    EXPECT_EQ(store->getString("KeyLeanBack2"), "A");
}

TEST(KeyBindings, AStoreWithNonsenseOrTwoSlotsOnOneKeyLoadsEveryKeyOnce) {
    auto store = engine::Prefs::inMemory();
    store->setString("KeyThrottle", "Banana");  // unknown: the default
    store->setString("KeyBrake", "Escape");     // kept by the game: the default
    store->setString("KeyBrake2", "UpArrow");   // Throttle has it first: S, its default, stays
    store->setString("KeyLeanForward", "A");    // LeanBack's default, taken first here
    store->setInt("KeyLeanBack", 7);            // a number, not a key name: the default
    const KeyBindings b = KeyBindings::load(*store);
    EXPECT_EQ(b.key(RideAction::Throttle, 0), Key::UpArrow);
    EXPECT_EQ(b.key(RideAction::Brake, 0), Key::DownArrow);
    EXPECT_EQ(b.key(RideAction::Brake, 1), Key::S);
    EXPECT_EQ(b.key(RideAction::LeanForward, 0), Key::A);
    EXPECT_EQ(b.key(RideAction::LeanBack, 0), Key::LeftArrow);
    EXPECT_EQ(b.key(RideAction::LeanBack, 1), Key::None) << "its default A is taken: the slot stays free";
}
