/*
 * Runs an engine frame by frame and compares the order of its calls with a written list. Component
 * hooks append "name:hook" and the frame's system phases append a bare word to one shared vector,
 * so a single comparison shows how the two interleave. The fixture points a global at its own
 * vector before a test and clears that pointer afterwards, and tests wipe the vector between
 * stages. Clock values and object handles cover what the record can't show: time limits and
 * destruction.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"

using namespace engine;

namespace {

// Borrowed pointer to the running fixture's vector, null outside a test. The recorders have no
// constructor argument for it, so they reach it here.
std::vector<std::string>* gRecord = nullptr;

class HookRecorder : public Behaviour {
  public:
    void onCreate() override { rec("create"); }
    void onEnable() override { rec("enable"); }
    void onStart() override { rec("start"); }
    void onFixedUpdate() override { rec("fixed"); }
    void onUpdate() override { rec("update"); }
    void onLateUpdate() override { rec("late"); }
    void onGui() override { rec("gui"); }
    void onDisable() override { rec("disable"); }
    void onDestroy() override { rec("destroy"); }
    void Ping() { rec("ping"); }

  private:
    void rec(const char* what) {
        // The null check lets a hook run outside SetUp and TearDown. PhaseRecorder has no such
        // check, so its frames must run while the pointer is set.
        if (gRecord) gRecord->push_back(name() + ":" + what);
    }
};

VELK_REGISTER_AT_START(HookRecorder)
VELK_REFLECT(HookRecorder, engine::Behaviour) {
    // invoke("Ping") finds the method by this registered name, not by the C++ symbol.
    t.op("Ping", &HookRecorder::Ping);
}

// Stands for physics and UI: records where in the frame the engine calls it.
class PhaseRecorder : public FrameSystem {
  public:
    void sampleInput(World&) override { gRecord->push_back("input"); }
    void switchScene(World&) override { gRecord->push_back("scene"); }
    void stepPhysics(World&, float) override { gRecord->push_back("physics"); }
    void deliverUiEvents(World&) override { gRecord->push_back("ui"); }
    void render(World&) override { gRecord->push_back("render"); }
};

class CoreFrame : public testing::Test {
  protected:
    void SetUp() override { gRecord = &rec; }
    // Members are destroyed in reverse order, so rec goes before engine. Clearing the pointer
    // first keeps a hook that runs during the engine's destruction from writing to a dead vector.
    void TearDown() override { gRecord = nullptr; }
    Engine engine;
    std::vector<std::string> rec;
};

}  // namespace

TEST_F(CoreFrame, HooksRunInTheFrameOrderOverTwoFramesWithTwoPhysicsSteps) {
    PhaseRecorder phases;
    // Passed by address, so the recorder has to stay alive for the frames that follow.
    engine.addSystem(&phases);
    Object* o = engine.world().createObject("A");
    o->addComponent<HookRecorder>();
    EXPECT_EQ(rec, (std::vector<std::string>{"A:create", "A:enable"}));
    rec.clear();
    // 0.03 s frames: the first holds one 0.02 step, the second two (0.06 accumulated).
    engine.frame(0.03);
    engine.frame(0.03);
    // Start comes once, in the first frame. In the second, each fixed hook sits directly before
    // its own physics step, rather than both hooks running before both steps.
    std::vector<std::string> expected = {"input",   "scene",   "A:start", "A:fixed", "physics",  "A:update",
                                         "ui",      "A:late",  "render",  "A:gui",   "input",    "scene",
                                         "A:fixed", "physics", "A:fixed", "physics", "A:update", "ui",
                                         "A:late",  "render",  "A:gui"};
    EXPECT_EQ(rec, expected);
    EXPECT_EQ(engine.world().time().fixedStepCount, 3);
    EXPECT_EQ(engine.world().time().frameCount, 2);
}

TEST_F(CoreFrame, SixtyFramesHoldFiftyPhysicsStepsAndLongFramesAreCapped) {
    // Sixty frames make 1 s, which holds 1 / 0.02 = 50 steps, so at least ten frames run without
    // one.
    engine.run(60, 1.0 / 60);
    EXPECT_EQ(engine.world().time().fixedStepCount, 50);
    EXPECT_NEAR(engine.world().time().time, 1.0, 1e-6);
    engine.frame(2.0);  // a stall counts as a third of a second of game time
    EXPECT_NEAR(engine.world().time().time, 1.0 + 1.0 / 3, 1e-5);
    EXPECT_NEAR(engine.world().time().realTime, 3.0, 1e-9);
}

TEST_F(CoreFrame, TimeScaleZeroStopsPhysicsAndGameTimeButNotRealTime) {
    PhaseRecorder phases;
    engine.addSystem(&phases);
    engine.world().time().timeScale = 0;
    engine.run(10, 0.1);
    EXPECT_EQ(engine.world().time().fixedStepCount, 0);
    EXPECT_EQ(engine.world().time().time, 0);
    EXPECT_NEAR(engine.world().time().realTime, 1.0, 1e-9);
}

TEST_F(CoreFrame, ActivationRunsTopDownAndDeactivationStopsHooksAndCalls) {
    Object* parent = engine.world().createObject("P");
    Object* child = engine.world().createObject("C", parent);
    parent->setActive(false);
    // Added on an inactive branch, so even onCreate is held back until the parent is activated,
    // not just onEnable.
    parent->addComponent<HookRecorder>();
    child->addComponent<HookRecorder>();
    EXPECT_TRUE(rec.empty()) << "nothing runs on an inactive branch";
    parent->setActive(true);
    EXPECT_EQ(rec, (std::vector<std::string>{"P:create", "P:enable", "C:create", "C:enable"}));
    rec.clear();

    auto* cb = child->getComponent<HookRecorder>();
    cb->invoke("Ping", 0.1f);
    // Shorter than the 0.02 s step, so no "fixed" entry appears, and the call due at 0.1 s is
    // still pending when the parent is switched off.
    engine.frame(0.01);
    parent->setActive(false);
    EXPECT_EQ(rec, (std::vector<std::string>{"P:start", "C:start", "P:update", "C:update", "P:late", "C:late",
                                             "P:gui", "C:gui", "P:disable", "C:disable"}));
    rec.clear();
    parent->setActive(true);
    // 0.25 s is well past the 0.1 s delay, so a call that had survived would show up here.
    engine.run(5, 0.05);
    EXPECT_EQ(std::count(rec.begin(), rec.end(), "C:ping"), 0) << "the call ended with the deactivation";
}

TEST_F(CoreFrame, DestroyAtEndOfFrameAtOnceAndAfterADelay) {
    World& w = engine.world();
    Object* a = w.createObject("A");
    a->addComponent<HookRecorder>();
    Object* kid = w.createObject("K", a);
    kid->addComponent<HookRecorder>();
    // Handles are used for the checks because the raw pointers can't be followed once the frame
    // has destroyed the objects.
    Handle<Object> ha(a), hk(kid);
    w.destroy(a);
    EXPECT_TRUE(ha) << "destruction waits for the end of the frame";
    engine.frame(0.02);
    EXPECT_FALSE(ha);
    EXPECT_FALSE(hk) << "children go with their parent";
    EXPECT_EQ(std::count(rec.begin(), rec.end(), "A:disable"), 1);
    EXPECT_EQ(std::count(rec.begin(), rec.end(), "K:destroy"), 1);

    Object* b = w.createObject("B");
    Handle<Object> hb(b);
    w.destroyImmediate(b);
    EXPECT_FALSE(hb);
    EXPECT_EQ(w.find("B"), nullptr);

    Object* c = w.createObject("C");
    Handle<Object> hc(c);
    w.destroy(c, 0.5f);
    engine.run(20, 0.02);  // 0.4 s
    EXPECT_TRUE(hc);
    // 26 frames make 0.52 s, just past the 0.5 s delay.
    engine.run(6, 0.02);
    EXPECT_FALSE(hc);
}
