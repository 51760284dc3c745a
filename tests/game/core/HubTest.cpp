/*
 * Pins down the rules of the event type that the game's behaviours use to call one another, and of
 * the sender value passed with each call. Listeners write their calls to a shared log, so a test
 * compares whole call sequences, order and duplicates included. The main distinction is between a
 * binding removed during a raise, which is still called that time, and a receiver destroyed during
 * it, which is not.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/core/EventSubscriptions.h"
#include "game/core/Sender.h"
#include "game/core/Velk.h"
#include "game/core/VelkEvent.h"

namespace game {
namespace {

// Records every call as "name:sender text"; an optional action runs inside the handler.
class Listener : public engine::Behaviour {
  public:
    // Must be set before the first raise, since the handlers write through it unchecked; make()
    // does so.
    std::vector<std::string>* log = nullptr;
    std::function<void()> during;
    void Hear(const Sender& s, const EventArgs&) {
        log->push_back(name() + ":" + s.text());
        // The action is moved out before it runs, so it happens on the first call only and a
        // second raise does not repeat it.
        if (auto act = std::exchange(during, nullptr)) act();
    }
    // Has the same signature as Hear, so a test can check that removal compares the method as well
    // as the receiver.
    void Other(const Sender&, const EventArgs&) { log->push_back(name() + ":other"); }
};

class HubRaise : public testing::Test {
  protected:
    Listener* make(const std::string& name) {
        auto* l = engine.world().createObject(name)->addComponent<Listener>();
        l->log = &log;
        return l;
    }
    // Returns a copy of the log, which the next raise clears.
    std::vector<std::string> raise(const Sender& s = {}) {
        log.clear();
        event.raise(s);
        return log;
    }
    using Calls = std::vector<std::string>;

    VelkEvent event;  // declared first so it outlives the behaviours bound to it
    engine::Engine engine;
    std::vector<std::string> log;
};

TEST_F(HubRaise, CallsEveryBindingInTheOrderOfAddingDuplicatesIncluded) {
    auto *a = make("A"), *b = make("B"), *c = make("C");
    EXPECT_EQ(raise("x"), Calls{}) << "no listener: nothing happens";
    event.add(a, &Listener::Hear);
    event.add(b, &Listener::Hear);
    event.add(a, &Listener::Hear);
    event.add(c, &Listener::Hear);
    EXPECT_EQ(raise("x"), (Calls{"A:x", "B:x", "A:x", "C:x"}));
    // The count is of bindings, not receivers: A is bound twice, so three listeners give 4.
    EXPECT_EQ(event.handlerCount(), 4);
}

TEST_F(HubRaise, RemoveTakesOutOnlyTheLastMatchingBinding) {
    auto *a = make("A"), *b = make("B"), *c = make("C");
    event.add(a, &Listener::Hear);
    event.add(b, &Listener::Hear);
    event.add(a, &Listener::Hear);
    // The bindings are A, B, A. Taking out the first A instead would leave B, A and change the
    // call order.
    event.remove(a, &Listener::Hear);
    EXPECT_EQ(raise(), (Calls{"A:", "B:"})) << "the later A went, the first stays in front of B";

    event.remove(a, &Listener::Other);  // same receiver, other method
    event.remove(c, &Listener::Hear);   // never added
    EXPECT_EQ(raise(), (Calls{"A:", "B:"}));

    event.remove(a, &Listener::Hear);
    event.remove(b, &Listener::Hear);
    // B's only binding is already gone, so this removal finds nothing and the list stays empty.
    event.remove(b, &Listener::Hear);
    EXPECT_EQ(raise(), Calls{});
    EXPECT_FALSE(event.hasHandlers());
}

TEST_F(HubRaise, ChangesMadeDuringARaiseTakeEffectFromTheNextRaise) {
    auto *a = make("A"), *b = make("B"), *c = make("C");
    event.add(a, &Listener::Hear);
    event.add(b, &Listener::Hear);
    // Runs inside A's handler, the first of the raise. B still hears this raise and C does not;
    // both changes show in the next one.
    a->during = [&] {
        event.remove(b, &Listener::Hear);
        event.add(c, &Listener::Hear);
    };
    EXPECT_EQ(raise(), (Calls{"A:", "B:"})) << "B was removed during the raise: still called this time";
    EXPECT_EQ(raise(), (Calls{"A:", "C:"}));
}

TEST_F(HubRaise, AReceiverDestroyedDuringTheRaiseIsNotCalled) {
    auto *a = make("A"), *b = make("B"), *c = make("C");
    event.add(a, &Listener::Hear);
    event.add(b, &Listener::Hear);
    event.add(c, &Listener::Hear);
    // Unlike a removed binding, B must be skipped at once, because its object no longer exists
    // when its turn comes.
    a->during = [&] { engine.world().destroyImmediate(b->object()); };
    EXPECT_EQ(raise(), (Calls{"A:", "C:"}));
    EXPECT_EQ(event.handlerCount(), 2) << "a destroyed receiver no longer counts as a handler";
    // A frame passes so that the same result is checked again after the engine has had a chance to
    // tidy up.
    engine.frame(1 / 60.);
    EXPECT_EQ(raise(), (Calls{"A:", "C:"}));
}

TEST_F(HubRaise, SubscriptionsUndoExactlyWhatTheyAdded) {
    auto *a = make("A"), *b = make("B");
    event.add(b, &Listener::Hear);
    {
        EventSubscriptions subs;
        subs.add(event, a, &Listener::Hear);
        subs.add(event, a, &Listener::Hear);
        event.add(a, &Listener::Hear);  // made outside the set, so the set must leave it
        EXPECT_EQ(raise(), (Calls{"B:", "A:", "A:", "A:"}));
        // One of the two bindings made through the set goes, leaving one for the end of the scope
        // to undo. The log cannot show which one, as both read "A:".
        subs.remove(event, a, &Listener::Hear);
        EXPECT_EQ(raise(), (Calls{"B:", "A:", "A:"}));
    }
    EXPECT_EQ(raise(), (Calls{"B:", "A:"})) << "the set's one remaining binding went with it";
}

TEST(HubSender, EachKindHasItsTextForm) {
    engine::Engine engine;
    auto* panel = engine.world().createObject("PausePanel")->addComponent<Velk>();
    // Made while the panel is alive and used again after its destruction, to show that a sender
    // notices when its behaviour is gone.
    Sender fromPanel(panel);
    const struct {
        Sender sender;
        Sender::Kind kind;
        std::string text;
    } cases[] = {
        {Sender(), Sender::Kind::Nothing, ""},
        {Sender(nullptr), Sender::Kind::Nothing, ""},
        {Sender("Click"), Sender::Kind::Text, "Click"},
        {Sender(std::string()), Sender::Kind::Text, ""},
        {Sender(250), Sender::Kind::Number, "250"},
        {Sender(-17), Sender::Kind::Number, "-17"},
        {fromPanel, Sender::Kind::Behaviour, "PausePanel (Velk)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.sender.kind(), c.kind) << c.text;
        EXPECT_EQ(c.sender.text(), c.text);
    }
    EXPECT_EQ(fromPanel.behaviourAs<Velk>(), panel);
    EXPECT_EQ(Sender(250).behaviour(), nullptr);
    EXPECT_EQ(Sender("250").number(), std::nullopt) << "a text is not read as a number";

    // After this the pointer form gives null and the text form gives "null", so a handler that
    // keeps a sender must test behaviour() before using it.
    engine.world().destroyImmediate(panel->object());
    EXPECT_EQ(fromPanel.behaviour(), nullptr);
    EXPECT_EQ(fromPanel.text(), "null");
}

}  // namespace
}  // namespace game
