/*
 * Tests the base class of the game's panels: how it binds to shared events, finds components, asks
 * for a video and turns requests into events or scene loads. Handlers write to one list through a
 * global pointer, which the fixture sets for the length of a test. The events are shared by all
 * tests, so bindings must be gone by the end of each. Scene loading runs against a small build
 * written to a scratch folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/physics/RigidBody.h"
#include "engine/scenes/SceneManager.h"
#include "game/core/Velk.h"
#include "game/core/VelkButtonEvents.h"
#include "game/core/VelkEvents.h"

namespace game {
namespace {

// Points at the running test's list and is null between tests. The handlers write through it
// unchecked, so no event they hear may be raised outside that span.
std::vector<std::string>* gHeard = nullptr;

// A panel as the menus write them: hears buttons and, while active, the respawn event (bound twice on
// purpose, to show that deactivation takes out every binding it made).
class ProbePanel : public Velk {
  public:
    std::function<void()> onRespawn;
    // Read only when the panel is enabled, so a new value takes effect at the next activation.
    int respawnBindings = 1;
    void onEnable() override {
        // This class never binds OnButtonClick itself, so that binding has to come from the base
        // class. An override that leaves out this call loses whatever the base sets up on
        // enabling.
        Velk::onEnable();
        for (int i = 0; i < respawnBindings; ++i)
            subscribe(VelkEvents::OnPlayerRespawn, &ProbePanel::OnPlayerRespawn);
    }
    void OnButtonClick(const Sender& s, const EventArgs&) override {
        gHeard->push_back(name() + " click " + s.text());
    }
    void OnPlayerRespawn(const Sender&, const EventArgs&) {
        gHeard->push_back(name() + " respawn");
        // The action is taken out before it is called, so it runs for one respawn only.
        if (auto f = std::exchange(onRespawn, nullptr)) f();
    }
};

VELK_REGISTER_AT_START(ProbePanel)
VELK_REFLECT(ProbePanel, Velk) {}

// Hears whatever event it is bound to and records the sender.
class Recorder : public engine::Behaviour {
  public:
    void Hear(const Sender& s, const EventArgs&) {
        // Indexed by the numeric value of the sender's kind, so the order must match that enum,
        // and a new kind needs a name here or the read runs past the end.
        static const char* kinds[] = {"nothing", "text", "number", "behaviour"};
        gHeard->push_back(name() + " " + kinds[static_cast<int>(s.kind())] + " " + s.text());
    }
};

// Gives each test its own engine and list. The aliases further down name the same class and only
// give groups of tests their own suite names.
class VelkFixture : public testing::Test {
  protected:
    void SetUp() override { gHeard = &heard; }
    void TearDown() override { gHeard = nullptr; }
    template <class T = ProbePanel>
    T* make(const std::string& name) {
        return world().createObject(name)->addComponent<T>();
    }
    engine::World& world() { return engine.world(); }
    // Clears the list first and returns a copy, so each result holds the calls of this one raise.
    std::vector<std::string> raise(VelkEvent& e, const Sender& s = {}) {
        heard.clear();
        e.raise(s);
        return heard;
    }
    using Heard = std::vector<std::string>;

    engine::Engine engine;
    std::vector<std::string> heard;
};

using VelkBinding = VelkFixture;

TEST_F(VelkBinding, HearsButtonReleasesExactlyWhileActive) {
    auto* p = make("MainMenu");
    EXPECT_EQ(raise(VelkButtonEvents::buttonUp, "PlayButton"), Heard{"MainMenu click PlayButton"});
    p->object()->setActive(false);
    EXPECT_EQ(raise(VelkButtonEvents::buttonUp, "PlayButton"), Heard{});
    // Going on, off and on again would show a binding left behind by a deactivation as a second
    // click line.
    p->object()->setActive(true);
    p->object()->setActive(false);
    p->object()->setActive(true);
    EXPECT_EQ(raise(VelkButtonEvents::buttonUp, "PlayButton"), Heard{"MainMenu click PlayButton"})
        << "bound once after deactivation and reactivation";
    // Disabling the component alone, with its object still active, must silence it as well.
    p->setEnabled(false);
    EXPECT_EQ(raise(VelkButtonEvents::buttonUp, "PlayButton"), Heard{});
}

TEST_F(VelkBinding, DeactivationTakesOutEveryBindingTheBehaviourMadeAndNoOther) {
    auto* twice = make("Twice");
    // make() enables the panel with a single binding, so it is switched off, given a count of 2
    // and switched on again. From then on it is bound twice, and one deactivation must undo both.
    twice->object()->setActive(false);
    twice->respawnBindings = 2;
    twice->object()->setActive(true);
    make("Other");
    EXPECT_EQ(raise(VelkEvents::OnPlayerRespawn), (Heard{"Twice respawn", "Twice respawn", "Other respawn"}));
    twice->object()->setActive(false);
    EXPECT_EQ(raise(VelkEvents::OnPlayerRespawn), Heard{"Other respawn"});
}

TEST_F(VelkBinding, ABehaviourSwitchedOffDuringARaiseStillHearsItButNotTheNext) {
    auto* first = make("GameController");
    auto* bike = make("Bike");
    // GameController was made first and hears the event first, so Bike is switched off before its
    // turn. It is called all the same, because a raise keeps the bindings it began with; handlers
    // must therefore cope with being inactive.
    first->onRespawn = [&] { bike->object()->setActive(false); };
    EXPECT_EQ(raise(VelkEvents::OnPlayerRespawn), (Heard{"GameController respawn", "Bike respawn"}));
    EXPECT_EQ(raise(VelkEvents::OnPlayerRespawn), Heard{"GameController respawn"});
}

TEST_F(VelkBinding, AfterASceneChangeOnlyTheNewSceneAndKeptObjectsHear) {
    make("OldPanel");
    auto* kept = make("KeptPanel");
    // Protects the object from the clearing below. It keeps its earlier binding, so it is heard
    // before NewPanel.
    world().dontDestroyOnLoad(kept->object());
    world().clearScene();
    make("NewPanel");
    engine.frame(1 / 60.);
    // The events outlive the scene, so a binding left behind by OldPanel would show up here as a
    // third line.
    EXPECT_EQ(raise(VelkEvents::OnPlayerRespawn), (Heard{"KeptPanel respawn", "NewPanel respawn"}));
    EXPECT_EQ(raise(VelkButtonEvents::buttonUp, "Back"),
              (Heard{"KeptPanel click Back", "NewPanel click Back"}));
}

TEST_F(VelkFixture, CachedAccessorsFollowTheComponentsOnTheObject) {
    auto* v = make("Bike");
    EXPECT_EQ(v->thisTrans(), &v->transform());
    // The missing body must not be remembered as a final answer, since one is added right after
    // this read.
    EXPECT_EQ(v->rigidBody(), nullptr);
    auto* body = v->object()->addComponent<engine::RigidBody>();
    EXPECT_EQ(v->rigidBody(), body) << "an empty cache is filled on the next read";
    world().destroyImmediate(body);
    EXPECT_EQ(v->rigidBody(), nullptr) << "a destroyed body is not handed out";
    auto* second = v->object()->addComponent<engine::RigidBody>();
    EXPECT_EQ(v->rigidBody(), second);
}

using VelkAvailability = VelkFixture;

// Asking raises an event, and a listener replies by calling back on the sender during the raise.
// Any listener clears the stored answer first: a stored true turns false when the listener is
// silent, but stays true when nobody listens.
TEST_F(VelkAvailability, AnswersOnlyThroughTheAskersFlag) {
    enum class Listener { None, Silent, Answers };
    const struct {
        const char* what;
        bool stored;
        Listener listener;
        bool expected;
    } cases[] = {
        {"no listener, nothing stored", false, Listener::None, false},
        {"no listener keeps the stored answer", true, Listener::None, true},
        {"a listener that does not answer clears it", true, Listener::Silent, false},
        {"a listener answers through the sender", false, Listener::Answers, true},
    };
    struct Service : engine::Behaviour {
        bool answer = false;
        Velk* asked = nullptr;
        void OnCheck(const Sender& s, const EventArgs&) {
            // Gives the asking behaviour back from the sender. The silent listener records it too,
            // so the test can tell that it was called and chose not to reply.
            asked = s.behaviourAs<Velk>();
            if (answer && asked) asked->IsVideoAdAvailable(true);
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* asker = make("LevelOffer");
        asker->IsVideoAdAvailable(c.stored);
        Service* service = nullptr;
        if (c.listener != Listener::None) {
            service = world().createObject("Ads")->addComponent<Service>();
            service->answer = c.listener == Listener::Answers;
            VelkEvents::CheckIfVideoAvailable.add(service, &Service::OnCheck);
        }
        EXPECT_EQ(asker->IsVideoAdAvailable(), c.expected);
        if (service) {
            EXPECT_EQ(service->asked, asker);
            // The event is shared by all tests, so the binding is taken out by hand and not left
            // to the clearing of the scene.
            VelkEvents::CheckIfVideoAvailable.remove(service, &Service::OnCheck);
        }
        world().clearScene();
    }
}

using VelkRequests = VelkFixture;

TEST_F(VelkRequests, EachRequestRaisesItsOwnEventWithItsPayload) {
    std::map<std::string, VelkEvent*> events = {
        {"PlaySingleShotSound", &VelkEvents::PlaySingleShotSound},
        {"PlayLoopSound", &VelkEvents::PlayLoopSound},
        {"StopLoopSound", &VelkEvents::StopLoopSound},
        {"showAdd", &VelkEvents::showAdd},
        {"showVideo", &VelkEvents::showVideo},
        {"silentScoreSubmit", &VelkEvents::silentScoreSubmit},
        {"displayLeaderBoard", &VelkEvents::displayLeaderBoard},
        {"CheckIfVideoAvailable", &VelkEvents::CheckIfVideoAvailable},
    };
    // Each recorder bears the name of its event, so a line in the list shows which event was
    // raised.
    for (auto& [name, e] : events) e->add(make<Recorder>(name), &Recorder::Hear);
    auto* p = make("PausePanel");

    const struct {
        std::function<void()> request;
        // Reads as event, sender kind and sender text. The leaderboard row ends in a space because
        // its sender has no text. The two advert requests send the panel's name as text, while the
        // availability check sends the panel itself so that it can be answered.
        std::string expected;
    } cases[] = {
        {[&] { p->PlayerSingleShotSound("ObstacleHit"); }, "PlaySingleShotSound text ObstacleHit"},
        {[&] { p->PlayLoopSpound("EngineSound"); }, "PlayLoopSound text EngineSound"},
        {[&] { p->StopLoopSpound("EngineSound"); }, "StopLoopSound text EngineSound"},
        {[&] { p->showADD(); }, "showAdd text PausePanel"},
        {[&] { p->ShowVideoReWard(); }, "showVideo text PausePanel"},
        {[&] { p->SubmitScoreToLeaderBoard(1234); }, "silentScoreSubmit number 1234"},
        {[&] { p->ShowLeaderBoard(); }, "displayLeaderBoard nothing "},
        {[&] { p->IsVideoAdAvailable(); }, "CheckIfVideoAvailable behaviour PausePanel (ProbePanel)"},
    };
    for (const auto& c : cases) {
        heard.clear();
        c.request();
        // Comparing the whole list also fails a request that raises a second event.
        EXPECT_EQ(heard, Heard{c.expected});
    }
    // Destroying the recorders must leave the shared events without handlers, or later tests would
    // hear them.
    world().clearScene();
    for (auto& [name, e] : events) EXPECT_FALSE(e->hasHandlers()) << name;
}

// A build of two scenes in a scratch content folder, each with one object named after the scene.
class TwoSceneContent {
  public:
    // The process id in the folder name keeps test processes running at the same time apart. The
    // scenes folder is created first, because opening an output file does not create missing
    // folders.
    TwoSceneContent()
        : dir_(std::filesystem::temp_directory_path() / ("velk-core-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(dir_ / "scenes");
        // The order here gives the scenes their numbers: MainMenu is 0 and AirportLevel1 is 1.
        write("build.json", R"({"scenes": ["MainMenu", "AirportLevel1"]})");
        for (const char* scene : {"MainMenu", "AirportLevel1"})
            write(std::string("scenes/") + scene + ".json", std::string(R"({"name": ")") + scene +
                                                                R"(", "objects": [{"name": ")" + scene +
                                                                R"(Root"}]})");
    }
    ~TwoSceneContent() { std::filesystem::remove_all(dir_); }
    const std::filesystem::path& dir() const { return dir_; }

  private:
    // The stream is a temporary, so the file is flushed and closed by the end of the statement and
    // can be read at once.
    void write(const std::string& file, const std::string& text) { std::ofstream(dir_ / file) << text; }
    std::filesystem::path dir_;
};

TEST_F(VelkRequests, ScenesLoadInTheBackgroundByNameOrNumberDirectlyAndThroughNamedCalls) {
    {
        engine::log::Capture capture;
        make<Velk>("LevelEnd")->LoadScene("MainMenu");
        EXPECT_TRUE(capture.contains("no scene manager"))
            << "without one the request is logged, not lost silently";
    }
    TwoSceneContent content;
    // Declared after the content, so it is destroyed first and the folder outlives the manager
    // that reads from it.
    engine::SceneManager scenes(engine, content.dir());
    engine.addSystem(&scenes);
    ASSERT_TRUE(scenes.loadSceneNow("MainMenu"));
    // Makes the request from a new object, then runs frames until loading ends. The load works in
    // the background and needs real time, hence the short sleep. The limit of 2000 rounds makes a
    // stuck load fail the comparison instead of hanging the test.
    auto loadWith = [&](const std::function<void(Velk&)>& request) {
        request(*make<Velk>("LevelEnd"));  // a scene object: the load replaces it
        for (int i = 0; i < 2000 && scenes.isLoading(); ++i) {
            engine.frame(1 / 60.);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return scenes.activeSceneName();
    };
    auto& reg = engine::Registry::instance();
    EXPECT_EQ(loadWith([](Velk& v) { v.LoadScene("AirportLevel1"); }), "AirportLevel1");
    EXPECT_NE(world().find("AirportLevel1Root"), nullptr);
    // The number is the scene's place in the build list. Each request names the scene that is not
    // active, so a request that did nothing would leave the wrong name.
    EXPECT_EQ(loadWith([](Velk& v) { v.LoadScene(0); }), "MainMenu");
    // Goes through the call by name, where the type of the value picks the form: a number loads by
    // place, a text by name.
    EXPECT_EQ(loadWith([&](Velk& v) { reg.invoke(v, "LoadScene", engine::Value(1)); }), "AirportLevel1");
    EXPECT_EQ(loadWith([&](Velk& v) { reg.invoke(v, "LoadScene", engine::Value("MainMenu")); }), "MainMenu");
    // Every asking object was made in a scene that a load has since replaced, so none may be left.
    EXPECT_EQ(world().find("LevelEnd"), nullptr);

    // These operations are found by their text at run time, so renaming a method without its
    // registered name shows up here and not when compiling.
    for (const char* op : {"PlayerSingleShotSound", "PlayLoopSpound", "StopLoopSpound", "showADD",
                           "ShowVideoReWard", "SubmitScoreToLeaderBoard", "ShowLeaderBoard"})
        EXPECT_NE(reg.get<Velk>()->op(op), nullptr) << op;
}

}  // namespace
}  // namespace game
