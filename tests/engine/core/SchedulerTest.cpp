/*
 * Checks calls by name and coroutine waits by running frames of known length and looking at
 * counters and a log on one component. Delayed calls and WaitSeconds follow game time, which
 * timeScale can stop; real-time, frame and condition waits don't depend on it. The component owns
 * its pending work, so switching it off or destroying it ends that work, and pendingCount shows
 * what is left in the scheduler.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"

using namespace engine;

namespace {

class CoreTicker : public Behaviour {
  public:
    int ticks = 0;
    int steps = 0;
    std::vector<std::string> log;
    void Tick() { ++ticks; }

    Routine waitGame(float s) {
        log.push_back("begin");
        co_await WaitSeconds{s};
        log.push_back("game");
    }
    Routine waitReal(float s) {
        co_await WaitRealSeconds{s};
        log.push_back("real");
    }
    Routine frames() {
        for (int i = 0; i < 3; ++i) {
            co_await NextFrame{};
            ++steps;
        }
    }
    // The flag is read through the pointer while the routine waits, so it must outlive the wait.
    Routine until(bool* flag) {
        co_await WaitUntil{[flag] { return *flag; }};
        log.push_back("until");
    }
};

VELK_REGISTER_AT_START(CoreTicker)
VELK_REFLECT(CoreTicker, engine::Behaviour) {
    // invoke, isInvoking and cancelInvoke refer to the method by this name.
    t.op("Tick", &CoreTicker::Tick);
}

class CoreScheduler : public testing::Test {
  protected:
    CoreTicker* make() { return engine.world().createObject("T")->addComponent<CoreTicker>(); }
    Engine engine;
};

}  // namespace

TEST_F(CoreScheduler, DelayedRepeatingAndCancelledCallsByName) {
    auto* t = make();
    t->invoke("Tick", 0.5f);
    engine.run(24, 0.02);  // 0.48 s
    EXPECT_EQ(t->ticks, 0);
    // 26 frames make 0.52 s. The frame counts stop short of a due time and then pass it, so
    // rounding at the exact moment can't decide the result.
    engine.run(2, 0.02);
    EXPECT_EQ(t->ticks, 1);
    engine.run(50, 0.02);
    EXPECT_EQ(t->ticks, 1) << "a delayed call runs once";

    t->invokeRepeating("Tick", 0.1f, 0.2f);
    EXPECT_TRUE(t->isInvoking("Tick"));
    engine.run(50, 0.02);  // 1 s: calls at 0.1, 0.3, 0.5, 0.7, 0.9
    // One from the earlier delayed call plus five repeats.
    EXPECT_EQ(t->ticks, 6);
    t->cancelInvoke("Tick");
    EXPECT_FALSE(t->isInvoking("Tick"));
    engine.run(50, 0.02);
    EXPECT_EQ(t->ticks, 6);
}

TEST_F(CoreScheduler, ADelayedCallWaitsOutAPause) {
    auto* t = make();
    t->invoke("Tick", 1.0f);
    engine.world().time().timeScale = 0;
    engine.run(200, 0.02);
    EXPECT_EQ(t->ticks, 0) << "game time does not advance while paused";
    engine.world().time().timeScale = 1;
    // The 4 s spent paused count for nothing: 49 frames give 0.98 s of game time, and two more
    // give 1.02 s.
    engine.run(49, 0.02);
    EXPECT_EQ(t->ticks, 0);
    engine.run(2, 0.02);
    EXPECT_EQ(t->ticks, 1);
}

TEST_F(CoreScheduler, RoutinesWaitGameTimeRealTimeFramesAndConditions) {
    auto* t = make();
    bool flag = false;
    t->startRoutine(t->waitGame(1.0f));
    EXPECT_EQ(t->log, (std::vector<std::string>{"begin"})) << "a routine runs to its first wait at once";
    t->startRoutine(t->waitReal(1.0f));
    t->startRoutine(t->frames());
    t->startRoutine(t->until(&flag));
    engine.world().time().timeScale = 0;
    engine.run(3, 0.2);
    EXPECT_EQ(t->steps, 3) << "frame waits ignore the time scale";
    // Six frames of 0.2 s make 1.2 s of real time, past the 1 s wait, while game time still stands
    // at zero.
    engine.run(3, 0.2);
    EXPECT_EQ(t->log, (std::vector<std::string>{"begin", "real"}));
    engine.world().time().timeScale = 1;
    engine.run(6, 0.2);
    EXPECT_EQ(t->log, (std::vector<std::string>{"begin", "real", "game"}));
    flag = true;
    engine.frame(0.02);
    EXPECT_EQ(t->log.back(), "until");
    EXPECT_EQ(engine.world().scheduler().pendingCount(), 0u);
}

// Switching back on doesn't revive old work: 0.4 s later neither the call nor the routine has gone
// on.
TEST_F(CoreScheduler, EverythingEndsWhenTheObjectIsDeactivatedOrDestroyed) {
    auto* t = make();
    t->startRoutine(t->waitGame(0.1f));
    t->invoke("Tick", 0.1f);
    t->object()->setActive(false);
    t->object()->setActive(true);
    engine.run(20, 0.02);
    EXPECT_EQ(t->ticks, 0);
    EXPECT_EQ(t->log, (std::vector<std::string>{"begin"}));

    t->startRoutine(t->waitGame(0.1f));
    t->invokeRepeating("Tick", 0.1f, 0.1f);
    // Destruction comes at the end of the first frame, at 0.02 s, before anything is due at 0.1 s.
    // From then on t is dangling, so only the scheduler is checked.
    engine.world().destroy(t->object());
    engine.run(20, 0.02);
    EXPECT_EQ(engine.world().scheduler().pendingCount(), 0u);
}
