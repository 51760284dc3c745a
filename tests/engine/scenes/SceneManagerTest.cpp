/*
 * Steps an engine frame by frame and checks when a scene takes over from the one before. A plain
 * load waits for the start of the next frame, loadSceneNow finishes within the call, and a
 * background load first parses and then waits until activation is allowed. Loads that are refused
 * or fail have to leave the running scene alone. The fixture's three scenes serve these paths: a
 * small one, one large enough to be seen while parsing, and one with broken syntax.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scenes/SceneManager.h"
#include "tests/engine/scenes/SceneTestTypes.h"

using namespace engine;
using namespace scenetest;

namespace {

// The probe object comes first and the fillers follow, numbered from 0. With extra at 3000 the
// last is Filler2999, which a test looks up to see that the file was loaded to its end.
std::string oneProbe(const std::string& scene, const std::string& object, int extra = 0) {
    std::string objects = R"({"name": ")" + object + R"(", "components": [{"type": "SceneTestProbe"}]})";
    // Filler makes the parse take long enough to be seen in flight.
    for (int i = 0; i < extra; ++i)
        objects +=
            R"(, {"name": "Filler)" + std::to_string(i) +
            R"(", "transform": {"position": [1, 2, 3]}, "components": [{"type": "SceneTestOther", "mass": 2.5}]})";
    return R"({"name": ")" + scene + R"(", "objects": [)" + objects + "]}";
}

class SceneManagerTest : public testing::Test {
  protected:
    void SetUp() override {
        // The order of this list sets the build indexes: First is 0, Second is 1 and Broken is 2.
        content.build({"First", "Second", "Broken"});
        content.scene("First", oneProbe("First", "A"));
        content.scene("Second", oneProbe("Second", "B", 3000));
        content.scene("Broken", R"({"name": "Broken", "objects": [{"name": "X",,}]})");
        events().clear();
        scenes = std::make_unique<SceneManager>(engine, content.dir());
        engine.addSystem(scenes.get());
    }
    void frame() { engine.frame(1.0 / 60); }
    // Runs frames until the background parse is over (or a generous bound, so a bug cannot hang the run).
    void untilParsed(const AsyncLoad& load, const std::function<void()>& eachFrame = {}) {
        // A parsed load rests at progress 0.9 until it is activated, so reaching that value or
        // being done ends the wait. The sleeps alone allow at least 4 seconds, 20000 times 200
        // microseconds.
        for (int i = 0; i < 20000 && load.progress() < 0.9f && !load.isDone(); ++i) {
            frame();
            if (eachFrame) eachFrame();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    TempContent content;
    Engine engine;
    std::unique_ptr<SceneManager> scenes;
};

}  // namespace

TEST_F(SceneManagerTest, LoadsByNameAndIndexAtTheStartOfTheNextFrame) {
    EXPECT_EQ(scenes->sceneCount(), 3);
    EXPECT_EQ(scenes->buildIndexOf("Second"), 1);
    EXPECT_EQ(scenes->buildIndexOf("Nope"), -1);
    EXPECT_EQ(scenes->activeSceneName(), "");
    EXPECT_EQ(scenes->activeSceneIndex(), -1);

    ASSERT_TRUE(scenes->loadScene("First"));
    EXPECT_EQ(engine.world().find("A"), nullptr);  // not before the next frame
    frame();
    EXPECT_EQ(scenes->activeSceneName(), "First");
    EXPECT_EQ(engine.world().sceneBuildIndex, 0);
    ASSERT_NE(engine.world().find("A"), nullptr);
    auto* a = engine.world().find("A")->getComponent<SceneTestProbe>();
    EXPECT_TRUE(a->started());  // the first-frame hook ran in the frame that loaded it

    Object* keep = engine.world().createObject("Keep");
    engine.world().dontDestroyOnLoad(keep);
    // Thirty frames come to about 0.5 seconds, which leaves a margin over the 0.4 checked next.
    engine.run(30, 1.0 / 60);
    EXPECT_GT(engine.world().time().timeSinceLevelLoad, 0.4);

    ASSERT_TRUE(scenes->loadScene(1));
    frame();
    EXPECT_EQ(scenes->activeSceneName(), "Second");
    EXPECT_EQ(engine.world().sceneName, "Second");
    EXPECT_EQ(scenes->activeSceneIndex(), 1);
    EXPECT_EQ(engine.world().find("A"), nullptr);
    EXPECT_NE(engine.world().find("B"), nullptr);
    EXPECT_EQ(engine.world().find("Keep"), keep);
    // The level's clock starts again from zero in the frame that loads the scene, while the
    // world's clock runs on: 1 + 30 + 1 frames make about 0.53 seconds.
    EXPECT_EQ(engine.world().time().timeSinceLevelLoad, 0);
    EXPECT_GT(engine.world().time().time, 0.5);
    EXPECT_TRUE(scenes->lastError().empty());

    // Names and indexes the build lacks start nothing.
    log::Capture log;
    EXPECT_FALSE(scenes->loadScene("Nope"));
    EXPECT_NE(scenes->lastError().find("no scene 'Nope' in the build"), std::string::npos);
    EXPECT_FALSE(scenes->loadScene(7));
    EXPECT_NE(scenes->lastError().find("build index 7"), std::string::npos);
    EXPECT_EQ(scenes->loadSceneAsync("Nope"), nullptr);
    EXPECT_FALSE(scenes->isLoading());
    // The refusals by name, plain and in the background, each mention "Nope"; the one for index 7
    // does not.
    EXPECT_EQ(log.count("Nope"), 2);
}

TEST_F(SceneManagerTest, OldSceneIsDeactivatedThenDestroyedBeforeTheNewOneStarts) {
    ASSERT_TRUE(scenes->loadSceneNow("First"));
    // Drops the events from loading First, so the list begins with the change of scene.
    events().clear();
    scenes->loadScene("Second");
    frame();
    // The comparison below takes the first four events, so the test has to stop here if there are
    // fewer.
    ASSERT_GE(events().size(), 4u);
    EXPECT_EQ(std::vector<std::string>(events().begin(), events().begin() + 4),
              (std::vector<std::string>{"disable:A", "destroy:A", "create:B", "enable:B"}));
}

TEST_F(SceneManagerTest, BackgroundLoadReportsProgressWaitsForActivationAndResumesARoutine) {
    ASSERT_TRUE(scenes->loadSceneNow("First"));
    Object* keeper = engine.world().createObject("Waiter");
    // The routine waits across the change of scene, so its object has to survive the old scene's
    // end.
    engine.world().dontDestroyOnLoad(keeper);
    auto* waiter = keeper->addComponent<SceneTestWaiter>();

    auto load = scenes->loadSceneAsync("Second");
    ASSERT_NE(load, nullptr);
    // Set before any frame runs, so the load cannot activate the moment its parse is over.
    load->setAllowSceneActivation(false);
    waiter->startRoutine(waiter->waitFor(load));
    float last = 0;
    untilParsed(*load, [&] {
        float p = load->progress();
        EXPECT_GE(p, last);
        EXPECT_LE(p, 0.9f);
        last = p;
        EXPECT_FALSE(load->isDone());
        EXPECT_EQ(scenes->activeSceneName(), "First");
    });
    ASSERT_FLOAT_EQ(load->progress(), 0.9f);

    // Parsed, but held back: the old scene keeps running and the routine keeps waiting.
    engine.run(5, 1.0 / 60);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_NE(engine.world().find("A"), nullptr);
    EXPECT_FALSE(waiter->resumed);

    load->setAllowSceneActivation(true);
    // The scene is already parsed, so a single frame both activates it and resumes the waiting
    // routine.
    frame();
    EXPECT_TRUE(load->isDone());
    EXPECT_FALSE(load->failed());
    EXPECT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(scenes->activeSceneName(), "Second");
    EXPECT_NE(engine.world().find("Filler2999"), nullptr);
    EXPECT_TRUE(waiter->resumed);
}

TEST_F(SceneManagerTest, FailedBackgroundLoadEndsDoneAndKeepsTheOldScene) {
    ASSERT_TRUE(scenes->loadSceneNow("First"));
    auto* a = engine.world().find("A")->getComponent<SceneTestProbe>();
    log::Capture log;
    auto load = scenes->loadSceneAsync(2);
    ASSERT_NE(load, nullptr);
    untilParsed(*load);
    frame();
    EXPECT_TRUE(load->isDone());
    EXPECT_TRUE(load->failed());
    // Done does not mean loaded: a failed load ends without reaching 1, so callers have to ask
    // failed() as well.
    EXPECT_LT(load->progress(), 1.0f);
    EXPECT_NE(load->error().find("scenes/Broken.json:1:"), std::string::npos) << load->error();
    EXPECT_NE(load->error().find("object 'X'"), std::string::npos) << load->error();
    EXPECT_EQ(scenes->lastError(), load->error());
    EXPECT_EQ(log.count("malformed JSON"), 1);
    EXPECT_EQ(scenes->activeSceneName(), "First");
    int updates = a->updates;
    frame();
    EXPECT_EQ(a->updates, updates + 1);
}

TEST(SceneManagerBuild, MalformedBuildFileIsAnError) {
    TempContent content;
    TempContent::write(content.dir() / "build.json", R"({"scenes": ["A", "A"]})");
    Engine engine;
    log::Capture log;
    SceneManager scenes(engine, content.dir());
    // One repeated name rejects the whole list; the count is 0, not 1 with the repeat dropped.
    EXPECT_EQ(scenes.sceneCount(), 0);
    EXPECT_NE(scenes.lastError().find("build.json"), std::string::npos);
    EXPECT_NE(scenes.lastError().find("'A' is listed twice"), std::string::npos);
    // The manager is registered as a service of the world by its constructor, even with a bad
    // build list and without addSystem.
    EXPECT_EQ(engine.world().service<SceneManager>(), &scenes);
}
