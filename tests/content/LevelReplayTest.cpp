// Every level of the three worlds: its recorded replays (one for each rider), run by the velkmoto executable
// on a save that chose another rider and has seen the tutorial, finish it; holding the throttle alone does
// not, from the third level of a world on; and the level and rider templates load with every part a ride
// needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Systems.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scenes/SceneManager.h"
#include "engine/scenes/Template.h"
#include "engine/ui/EventSystem.h"
#include "game/audio/SoundController.h"
#include "game/controls/CameraController.h"
#include "game/controls/InputController.h"
#include "game/controls/Tutorial.h"
#include "game/core/Velk.h"
#include "game/pickups/CoinPickup.h"
#include "game/ride/GameController.h"
#include "game/ride/IKControl.h"
#include "game/ride/RagDollDataCopier.h"
#include "game/ride/bikeController.h"
#include "tests/app/VelkmotoRun.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// `number` runs from 1 in each world and raises what the tests ask from level 3 on. `ambience` is
// the same for a whole world: all ten Forest scenes expect "ForestLevel".
struct Level {
    std::string scene;
    std::string ambience;  // the world's ambient loop
    int number;            // within its world
};
const char* const kWorlds[] = {"Airport", "Forest", "Water"};
// Raising this asks for more of everything below: with three worlds and four riders, 10 gives 30
// levels, 120 replay cases and 96 throttle cases.
constexpr int kLevelsPerWorld = 10;
// Every rider a level can spawn, the ones sold in the menus included.
const char* const kAllRiders[] = {"RiderBike1", "RiderBike2", "RiderBike3", "RiderBike4"};

std::vector<Level> allLevels() {
    std::vector<Level> out;
    for (const char* w : kWorlds)
        for (int i = 1; i <= kLevelsPerWorld; ++i)
            out.push_back({std::string(w) + "Level" + std::to_string(i), std::string(w) + "Level", i});
    return out;
}
// The replay, throttle and content cases are all drawn from this one list, so a level added here
// is covered by each of them.
const std::vector<Level> kLevels = allLevels();

fs::path contentDir() {
    return fs::path(VELKMOTO_SOURCE_DIR) / "content";
}

// The time of a script line, or -1 for a line that is not a timed command. "at 0.5 key down
// UpArrow" gives 0.5; "seed 1" reads a number too but fails the check for the word "at", and "at
// x" fails to parse.
double commandTime(const std::string& line) {
    std::istringstream s(line);
    std::string at;
    double t = -1;
    if (s >> at >> t && at == "at") return t;
    return -1;
}

// The replay with a dump after every frame, so the run can be watched frame by frame. Dumps only look.
std::string watchedReplay(const std::string& replay) {
    // Lines without a time (the seed, the frame rate, remarks) are kept apart, as they have no
    // place in the sort by time.
    std::vector<std::string> head;
    std::vector<std::pair<double, std::string>> timed;
    std::istringstream in(replay);
    std::string line;
    double last = 0;
    while (std::getline(in, line)) {
        const double t = commandTime(line);
        if (t < 0) {
            head.push_back(line);
            continue;
        }
        // The latest command bounds the dumps added below, whatever order the replay's lines stand
        // in.
        last = std::max(last, t);
        timed.emplace_back(t, line);
    }
    // One dump for each frame of a 60 fps run that starts before the last command. With the last
    // command at 0.04 s, frames 1 (0.0167) and 2 (0.0333) get one and frame 3 (0.05) does not; a
    // replay with no timed command gets none.
    for (int frame = 1; frame / 60.0 < last; ++frame) {
        // Written a hair early, so that rounding never moves a dump into the next frame.
        const double t = frame / 60.0 - 1e-7;
        char buf[48];
        // Seven decimals round: 1/60 alone would print as 0.0166667, just past the frame's time,
        // whereas less 1e-7 it prints as 0.0166666, just before it.
        std::snprintf(buf, sizeof buf, "at %.7f dump", t);
        timed.emplace_back(t, buf);
    }
    // The sort has to be stable: commands given for the same moment must keep the replay's order,
    // or a key's release could overtake its press and change the ride.
    std::stable_sort(timed.begin(), timed.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::string out;
    // Untimed lines go to the top in their own order, wherever they stood in the replay, so the
    // settings precede the first command.
    for (auto& h : head) out += h + "\n";
    for (auto& [t, l] : timed) out += l + "\n";
    return out;
}

// A replay names the rider it rides in its `rider` line; the save's choice does not count.
struct Replay {
    std::string scene;
    // An index into kAllRiders and also the value saved as "PlayerIndex", so the two must keep the
    // same order.
    int rider;
    // Rider 0 on AirportLevel1 gives "AirportLevel1.txt", rider 2 "AirportLevel1.RiderBike3.txt".
    std::string file() const {
        return scene + (rider == 0 ? "" : std::string(".") + kAllRiders[rider]) + ".txt";
    }
};

std::vector<Replay> allReplays() {
    std::vector<Replay> out;
    for (auto& l : kLevels)
        for (int r = 0; r < static_cast<int>(std::size(kAllRiders)); ++r) out.push_back({l.scene, r});
    return out;
}

// Runs a script (with the seed it names) on the level for the rider; the dumps it wrote.
std::vector<json> runScript(const std::string& scene, int rider, const std::string& text, const fs::path& dir,
                            int& status) {
    // The save folder has to exist before the store is opened in it and before the executable is
    // pointed at it.
    fs::create_directories(dir / "save");
    // For rider 0 nothing is written, so that run starts from a truly empty save and also proves
    // which rider the game picks by default. For the others the key must be stored before the
    // executable starts, as this is the only way the rider is chosen.
    if (rider != 0) engine::Prefs::open(dir / "save")->setInt("PlayerIndex", rider);
    const fs::path script = dir / "watched.txt";
    // The stream is a temporary that closes at the end of this statement, so the whole script is
    // on disk before the executable reads it.
    std::ofstream(script) << text;
    const velk_test::RunResult r =
        velk_test::runVelkmoto("--headless --scene " + scene + " --save-dir '" + (dir / "save").string() +
                                   "' --replay '" + script.string() + "' --dump -",
                               dir);
    // ASSERT macros need a function that returns void, so the exit status is handed to the caller,
    // which checks it before it looks at the dumps.
    status = r.status;
    return r.dumps();
}

std::vector<json> runReplay(const Replay& r, const fs::path& dir, int& status) {
    std::ifstream f(contentDir() / "replays" / r.file());
    std::stringstream replay;
    replay << f.rdbuf();
    // On a save that chose another rider and has seen the tutorial: the replay's own lines decide both.
    fs::create_directories(dir / "save");
    engine::Prefs::open(dir / "save")->setInt("AlreadyShownCount", 5);
    const int saved = (r.rider + 1) % static_cast<int>(std::size(kAllRiders));
    return runScript(r.scene, saved, watchedReplay(replay.str()), dir, status);
}

// Matches a whole log line, its level prefix included: "[info] Done" is found, "Done" alone is
// not.
bool logHas(const json& dump, const std::string& line) {
    for (auto& l : dump["log"])
        if (l == line) return true;
    return false;
}

// Exactly zero in each component, with no tolerance: a bike creeping at 0.001 still counts as
// moving. The dump must hold a player with a velocity.
bool still(const json& dump) {
    for (auto& v : dump["player"]["velocity"])
        if (v.get<double>() != 0) return false;
    return true;
}

class LevelReplay : public testing::TestWithParam<Replay> {};

}  // namespace

TEST_P(LevelReplay, FinishesTheLevelOnASaveThatRodeBeforeAndStopsTheBikeASecondLater) {
    const Replay& replay = GetParam();
    const std::string scene = replay.scene;
    ASSERT_TRUE(fs::exists(contentDir() / "replays" / replay.file())) << "no replay " << replay.file();
    const fs::path dir = velk_test::processFolder("velk-replay-" + replay.file());
    int status = -1;
    const std::vector<json> dumps = runReplay(replay, dir, status);
    ASSERT_EQ(status, 0);
    ASSERT_FALSE(dumps.empty());
    EXPECT_EQ(dumps.front()["player"]["name"], kAllRiders[replay.rider]) << "the replay's rider rides";

    auto done =
        std::find_if(dumps.begin(), dumps.end(), [](const json& d) { return logHas(d, "[info] Done"); });
    ASSERT_NE(done, dumps.end()) << scene << ": the replay never reached the finish";
    const double doneAt = (*done)["time"];
    // The medal times rest on the finish the replay's first line records (the search samples every 0.1 s).
    std::ifstream head(contentDir() / "replays" / replay.file());
    std::string first;
    std::getline(head, first);
    const auto at = first.find("finishes at ");
    ASSERT_NE(at, std::string::npos) << "the replay does not record its finish time";
    EXPECT_NEAR(std::stod(first.substr(at + 12)), doneAt, 0.1 + 1.5 / 60) << "the recorded finish time";
    EXPECT_FALSE((*done)["player"]["controllerEnabled"].get<bool>()) << "the finish switches the bike off";
    EXPECT_TRUE(logHas(*done, "[info] LevelComplete"));
    for (auto d = dumps.begin(); d != done; ++d) {
        EXPECT_FALSE(logHas(*d, "[info] Hit")) << "a crash at " << (*d)["time"];
        EXPECT_NE((*d)["player"]["state"], "none") << "a fall at " << (*d)["time"];
    }
    // The bike rolls on for the second of the wind-down, and is stopped at its end.
    bool stopped = false;
    for (auto d = done; d != dumps.end(); ++d) {
        const double t = (*d)["time"].get<double>() - doneAt;
        if (t < 1 - 1.5 / 60) {
            EXPECT_FALSE(still(*d)) << "stopped early, " << t << " s after the finish";
        } else if (t <= 1 + 1.5 / 60) {
            stopped = stopped || still(*d);
        }
    }
    EXPECT_TRUE(stopped) << scene << ": the velocity is not zero one second after the finish";

    // The coins lie on the first rider's line; the other riders' lines stray from it only in the air.
    const json& coins = dumps.back()["coins"];
    ASSERT_TRUE(coins.is_object()) << "the level has coins";
    const int collected = coins["collected"], total = coins["total"];
    if (replay.rider == 0)
        EXPECT_EQ(collected, total);
    else
        EXPECT_GE(2 * collected, total) << collected << " of " << total << " coins";
    if (!HasFailure()) fs::remove_all(dir);  // a failed run's folder stays for a look
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelReplay, testing::ValuesIn(allReplays()),
                         [](const testing::TestParamInfo<Replay>& i) {
                             // googletest wants unique names made of letters, digits and
                             // underscores, so the replay's file name with its dots would not do.
                             // The first case is AirportLevel1_RiderBike1.
                             return i.param.scene + "_" + kAllRiders[i.param.rider];
                         });

// Checks both ways: each level of the list above must be in the build, and each level scene of the
// build must have its replays. An eleventh level added to the build alone is asked for its replay
// files here, but is ridden only once kLevelsPerWorld covers it.
TEST(LevelReplays, EveryLevelOfTheBuildHasAReplayForEveryRider) {
    std::ifstream f(contentDir() / "build.json");
    const json build = json::parse(f);
    std::set<std::string> inBuild;
    for (auto& s : build["scenes"]) inBuild.insert(s.get<std::string>());
    for (auto& l : kLevels) EXPECT_TRUE(inBuild.count(l.scene)) << l.scene << " is not in the build";
    // Every rider a player can ride, the ones sold in the menus included, proven on every level.
    std::vector<std::string> missing;
    for (auto& scene : inBuild) {
        // Scenes such as the splash and the menus are not ridden; a level is recognised by "Level"
        // in its name.
        if (scene.find("Level") == std::string::npos) continue;
        for (int r = 0; r < static_cast<int>(std::size(kAllRiders)); ++r) {
            Replay rp{scene, r};
            // Missing files are gathered first, so one failure names them all.
            if (!fs::exists(contentDir() / "replays" / rp.file())) missing.push_back(rp.file());
        }
    }
    std::string list;
    for (auto& m : missing) list += " " + m;
    EXPECT_TRUE(missing.empty()) << missing.size() << " replays missing:" << list;
}

namespace {

// Reuses Replay just as a pair of scene and rider; no recorded replay is read for these cases.
class ThrottleAlone : public testing::TestWithParam<Replay> {};

// Levels 3 to 10 of three worlds for four riders: 8 * 3 * 4 = 96 cases. Levels 1 and 2 are left
// out, as holding the throttle may be enough there.
std::vector<Replay> throttleCases() {
    std::vector<Replay> out;
    for (auto& l : kLevels)
        if (l.number >= 3)
            for (int r = 0; r < static_cast<int>(std::size(kAllRiders)); ++r) out.push_back({l.scene, r});
    return out;
}

}  // namespace

// From the third level of a world on, a rider who only holds the throttle does not reach the finish.
TEST_P(ThrottleAlone, DoesNotFinishTheLevel) {
    const Replay& c = GetParam();
    const fs::path dir = velk_test::processFolder("velk-throttle-" + c.file());
    int status = -1;
    // The tutorial's two taps, then the throttle held for longer than any level takes.
    std::string script = "seed 1\nfps 60\nat 0.1 tap 640 360\nat 0.3 tap 640 360\nat 0.5 key down UpArrow\n";
    // One dump for each second up to 90, with the quit 0.1 s later so that it cannot cut off the
    // last one.
    for (int t = 1; t <= 90; ++t) script += "at " + std::to_string(t) + " dump\n";
    script += "at 90.1 quit\n";
    const std::vector<json> dumps = runScript(c.scene, c.rider, script, dir, status);
    ASSERT_EQ(status, 0);
    // Fewer dumps would mean that the run ended early, and the loop below would then prove nothing
    // about the seconds left out.
    ASSERT_GE(dumps.size(), 90u);
    // Starts far below any position, so a run in which no dump has a player fails the distance
    // check at the end.
    double furthest = -1e9;
    for (auto& d : dumps) {
        EXPECT_FALSE(logHas(d, "[info] Done")) << c.scene << ": finished at full throttle by " << d["time"];
        if (d["player"].is_object()) furthest = std::max(furthest, d["player"]["position"][0].get<double>());
    }
    // A bike that never left the start would not finish either; this keeps such a ride from
    // passing as proof that the level is hard enough.
    EXPECT_GT(furthest, 20) << "the ride got going";
    if (!HasFailure()) fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Levels, ThrottleAlone, testing::ValuesIn(throttleCases()),
                         [](const testing::TestParamInfo<Replay>& i) {
                             return i.param.scene + "_" + kAllRiders[i.param.rider];
                         });

namespace {

// The level through the scene manager with the game's systems, as the game loads it; the frames run with no
// input, so the tutorial waits.
class LevelContent : public testing::TestWithParam<Level> {
  protected:
    // Frees the systems while the engine they were created on still exists. `scenes` refers into
    // them and must not be used after this.
    void TearDown() override { systems.reset(); }
    engine::World& world() { return engine.world(); }
    // The first live object of that name, or null. Objects already marked destroyed can still be
    // in the world's list, so they are skipped here and in all().
    engine::Object* named(const std::string& name) {
        for (auto& o : world().objects())
            if (!o->isDestroyed() && o->name() == name) return o.get();
        return nullptr;
    }
    template <class T>
    std::vector<T*> all() {
        std::vector<T*> out;
        for (auto& o : world().objects())
            if (!o->isDestroyed())
                for (auto* c : o->getComponents<T>()) out.push_back(c);
        return out;
    }

    // The order of these three members matters, as they are built from top to bottom: the systems
    // need the engine, and `scenes` is bound to what the systems own.
    engine::Engine engine;
    std::unique_ptr<velk::Systems> systems = velk::Systems::createHeadless(engine, contentDir());
    engine::SceneManager& scenes = systems->scenes();
};

// The rider-and-bike object built from a template: what the bike controller and the ragdoll need.
void expectRider(engine::Object& bike) {
    using namespace engine;
    SCOPED_TRACE(bike.name());
    EXPECT_EQ(bike.tag(), "Player");
    auto* body = bike.getComponent<RigidBody>();
    auto* ctl = bike.getComponent<game::bikeController>();
    // In a helper a failed ASSERT returns from the helper alone, not from the test that called it.
    ASSERT_TRUE(body);
    ASSERT_TRUE(ctl);
    EXPECT_GT(body->mass(), 0);
    ASSERT_EQ(ctl->wheelColliders.size(), 2u);
    for (auto& w : ctl->wheelColliders)
        EXPECT_TRUE(w && w->object()->transform().isChildOf(&bike.transform()));
    // The controller tells its wheels apart by index, so entry 0 must be the one further forward
    // along z.
    EXPECT_GT(ctl->wheelColliders[0]->transform().localPosition().z,
              ctl->wheelColliders[1]->transform().localPosition().z)
        << "the front wheel first";
    ASSERT_EQ(ctl->WheelMesh.size(), 2u);
    for (auto& m : ctl->WheelMesh)
        EXPECT_TRUE(m && !m->object()->getComponentsInChildren<MeshRenderer>().empty());
    EXPECT_EQ(ctl->teleScopeSuspensionRange.size(), 2u);
    // These must belong to this very copy of the template. A reference left empty, or one that
    // leads to an object outside the bike, fails here.
    for (auto* t : {ctl->WorldToLocalDumyTrans.get(), ctl->centerOfMass.get(),
                    ctl->FrontSuspensionTrans.get(), ctl->RearSuspensionTrans.get(), ctl->camTarget.get()})
        EXPECT_TRUE(t && t->isChildOf(&bike.transform()));
    EXPECT_TRUE(ctl->CharAnimator);
    // Only the signs are checked here; that the riders' values differ from each other is left to
    // the RiderTemplates test.
    EXPECT_GT(ctl->ForwardSpeed, 0);
    EXPECT_GT(ctl->MaxMoveVel, 0);
    EXPECT_GT(ctl->MaxRearMoveVel, 0);
    EXPECT_GT(ctl->MaxHeightVelocity, 0);

    ASSERT_TRUE(ctl->PlayerObject);
    EXPECT_FALSE(ctl->PlayerObject->getComponentsInChildren<MeshRenderer>().empty()) << "a visible rider";
    auto* ik = ctl->PlayerObject->getComponent<game::IKControl>();
    ASSERT_TRUE(ik);
    EXPECT_TRUE(ik->ikActive && ik->rightHandObj && ik->lookObj);

    ASSERT_TRUE(ctl->RagdollObject);
    Object& rag = *ctl->RagdollObject;
    EXPECT_FALSE(rag.activeSelf()) << "the ragdoll waits for an accident";
    // The ragdoll is switched off at this point, so the search has to be told to include inactive
    // objects.
    const auto bones = rag.getComponentsInChildren<RigidBody>(true);
    const auto joints = rag.getComponentsInChildren<Joint>(true);
    EXPECT_GE(bones.size(), 8u);
    // Bodies joined as a tree have one joint fewer than bodies, the root having none: 11 bodies,
    // 10 joints. A loose limb gives one joint too few, a closed loop one too many.
    EXPECT_EQ(joints.size(), bones.size() - 1) << "one tree of jointed bodies";
    for (auto* j : joints)
        EXPECT_TRUE(j->connectedBody && j->connectedBody->object()->transform().isChildOf(&rag.transform()));
    auto* copier = bike.getComponentInChildren<game::RagDollDataCopier>();
    ASSERT_TRUE(copier);
    EXPECT_EQ(copier->bodyParts.size(), bones.size()) << "a pose pair for every ragdoll body";
    for (auto& p : copier->bodyParts) {
        ASSERT_TRUE(p.Target && p.ReTarget);
        // Target lies on the visible rider and ReTarget on a body of the ragdoll; a pair entered
        // the wrong way round fails both checks.
        EXPECT_TRUE(p.Target->isChildOf(&ctl->PlayerObject->transform()));
        EXPECT_TRUE(p.ReTarget->isChildOf(&rag.transform()) &&
                    p.ReTarget->object()->getComponent<RigidBody>());
    }
}

}  // namespace

TEST_P(LevelContent, LoadsWithTheRideParts) {
    const Level& level = GetParam();
    // Set up before the load, so that errors logged while the scene is being built are caught too,
    // even when the load itself reports success.
    engine::log::Capture log;
    ASSERT_TRUE(scenes.loadSceneNow(level.scene)) << scenes.lastError();
    // Three frames, 0.05 s, with no input: the tutorial is still open and the rider idle, which
    // the checks further down rely on.
    engine.run(3, 1.0 / 60);
    for (auto& l : log.lines()) EXPECT_NE(l.level, engine::LogLevel::Error) << l.text;

    EXPECT_TRUE(world().findWithTag("StartSpawnPoint"));
    int checkpoints = 0;
    for (auto& o : world().objects()) {
        if (o->isDestroyed() || o->name().find("CheckPoint") == std::string::npos) continue;
        auto* c = o->getComponent<engine::Collider>();
        // The name is matched in part, so an object that merely has "CheckPoint" in its name may
        // turn up; without a collider it is neither judged nor counted.
        if (!c) continue;
        ++checkpoints;
        EXPECT_TRUE(c->isTrigger()) << o->name();
        EXPECT_GT(o->transform().childCount(), 0) << o->name() << " marks its respawn point with a child";
    }
    EXPECT_GE(checkpoints, 2);
    const auto obstacles = world().findAllWithTag("Obstacle");
    EXPECT_GE(obstacles.size(), level.number >= 3 ? 2u : 1u) << "from level 3 on: the traps and the hazards";
    for (auto* o : obstacles) EXPECT_TRUE(o->getComponent<engine::Collider>()) << o->name();
    const auto falls = world().findAllWithTag("FallDownCollider");
    EXPECT_GE(falls.size(), 2u) << "a gap's pit and the zone under the course";
    for (auto* o : falls) EXPECT_TRUE(o->getComponent<engine::Collider>()->isTrigger()) << o->name();
    const auto coins = world().findObjectsOfType<game::CoinPickup>();
    EXPECT_GE(coins.size(), 10u);
    for (auto* c : coins) EXPECT_TRUE(c->object()->getComponent<engine::Collider>()->isTrigger());
    engine::Object* finish = named("LevelComplete");
    ASSERT_TRUE(finish);
    EXPECT_TRUE(finish->getComponent<engine::Collider>()->isTrigger());

    // The count is asserted, not just expected, as the next line indexes the list.
    ASSERT_EQ(all<game::CameraController>().size(), 1u);
    EXPECT_TRUE(all<game::CameraController>()[0]->object()->getComponent<engine::Camera>());
    EXPECT_EQ(all<game::InputController>().size(), 1u);
    ASSERT_EQ(all<game::Tutorial>().size(), 1u);
    game::Tutorial* tutorial = all<game::Tutorial>()[0];
    EXPECT_TRUE(tutorial->HudMenu && tutorial->TutorialContainer && tutorial->progressFill);
    EXPECT_TRUE(tutorial->TutorialContainer->activeInHierarchy()) << "a fresh store shows the tutorial";

    ASSERT_EQ(all<game::GameController>().size(), 1u);
    game::GameController* gc = all<game::GameController>()[0];
    EXPECT_TRUE(gc->SoundControllerTemplate);
    // The saved "PlayerIndex" selects from this list, so its order is part of the save format.
    // With two templates swapped, a player's bought rider would turn into another and the replays
    // would run on the wrong bike.
    ASSERT_EQ(gc->PlayersTemplates.size(), std::size(kAllRiders));
    for (size_t i = 0; i < gc->PlayersTemplates.size(); ++i) {
        ASSERT_TRUE(gc->PlayersTemplates[i] && gc->PlayersTemplates[i]->root());
        EXPECT_EQ(gc->PlayersTemplates[i]->root()->name(), kAllRiders[i]);
    }

    // The sound controller came from the template, with the loops the ride asks for.
    ASSERT_EQ(all<game::SoundController>().size(), 1u);
    game::SoundController* sc = all<game::SoundController>()[0];
    std::set<std::string> loops;
    // Empty entries and sources without a clip are left out, so a loop that exists but cannot
    // sound is reported as missing below.
    for (auto& s : sc->loopSounds)
        if (s && s->clip()) loops.insert(s->object()->name());
    // Seven names in all: the engine, the world's ambience and BG_Music1 to BG_Music5. Further
    // loops are allowed.
    std::set<std::string> want = {"EngineSound", level.ambience};
    for (int i = 1; i <= 5; ++i) want.insert("BG_Music" + std::to_string(i));
    for (auto& w : want) EXPECT_TRUE(loops.count(w)) << "loop " << w;
    EXPECT_TRUE(sc->_engineSound);
    for (auto* shot : {"ObstacleHit", "PlayerDeath", "GameComplete", "GameOver"})
        EXPECT_TRUE(std::any_of(sc->SingleShotSounds.begin(), sc->SingleShotSounds.end(), [&](auto& e) {
            return e.name == shot && e.clip;
        })) << shot;

    // The rider of a fresh store (template 0) stands at the start, waiting for the tutorial.
    engine::Object* bike = world().findWithTag("Player");
    ASSERT_TRUE(bike);
    EXPECT_EQ(bike->name(), kAllRiders[0]);
    EXPECT_EQ(bike->getComponent<game::bikeController>()->playerState, game::PlayerStates::Idle);
    EXPECT_LT(std::fabs(bike->transform().position().x -
                        world().findWithTag("StartSpawnPoint")->transform().position().x),
              0.5f);
    expectRider(*bike);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelContent, testing::ValuesIn(kLevels),
                         [](const testing::TestParamInfo<Level>& i) { return i.param.scene; });

namespace {

// Each rider template copied into a level as the level controller does for its "PlayerIndex".
class RiderTemplates : public LevelContent {};

}  // namespace

// The fixture inherits a level parameter, but TEST_F supplies none, so GetParam must not be called
// here; the level is fixed by name instead.
TEST_F(RiderTemplates, EachRiderHasItsBikeRiderAndRagdollAndTheirTuningsDiffer) {
    std::set<float> masses, torques, speeds;
    for (int i = 0; i < static_cast<int>(std::size(kAllRiders)); ++i) {
        // Has to be set before the load, as the rider is chosen when the level starts.
        engine::prefs().setInt("PlayerIndex", i);
        engine::log::Capture log;
        ASSERT_TRUE(scenes.loadSceneNow("AirportLevel1")) << scenes.lastError();
        engine.run(2, 1.0 / 60);
        for (auto& l : log.lines()) EXPECT_NE(l.level, engine::LogLevel::Error) << l.text;
        engine::Object* bike = world().findWithTag("Player");
        ASSERT_TRUE(bike);
        // The same engine loads the level four times, so this also shows that the rider found is
        // the new one and not one left from the round before.
        EXPECT_EQ(bike->name(), kAllRiders[i]);
        expectRider(*bike);
        auto* ctl = bike->getComponent<game::bikeController>();
        masses.insert(bike->getComponent<engine::RigidBody>()->mass());
        torques.insert(ctl->ForwardSpeed);
        speeds.insert(ctl->MaxMoveVel);
    }
    // A set drops equal values, so its size reaches four only if all riders differ: two riders of
    // the same mass would leave three. The floats are compared exactly, so the smallest difference
    // counts.
    EXPECT_EQ(masses.size(), std::size(kAllRiders));
    EXPECT_EQ(torques.size(), std::size(kAllRiders));
    EXPECT_EQ(speeds.size(), std::size(kAllRiders));
}
