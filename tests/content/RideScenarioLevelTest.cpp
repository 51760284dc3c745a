// The level controller and the simpler start-up behaviour on scenes loaded by the scene manager: set-up,
// the rider's creation, the world's ambient loop, re-arming after a respawn and the completion wind-down.
#include "engine/math/Scalar.h"
#include "game/ride/GameManager.h"
#include "tests/content/RideScenario.h"

using namespace engine;
using game::PlayerStates;
using ride_scenario::RideScenario;

namespace {

// Two stand-in riders: where the template puts them and how it turns them tells them apart.
constexpr const char* kMarkerA =
    R"({"name": "MarkerA", "tag": "Player", "transform": {"position": [5, 6, 0], "rotation": [0, 90, 0]}})";
constexpr const char* kMarkerB =
    R"({"name": "MarkerB", "tag": "Player", "transform": {"position": [7, 8, 0], "rotation": [0, 45, 0]}})";

// `objects` is pasted in as it stands: JSON objects joined with commas, which stay in that order
// in the scene. Nothing is escaped.
std::string sceneOf(const std::string& name, const std::string& objects) {
    return R"({"name": ")" + name + R"(", "objects": [)" + objects + "]}";
}

const std::string kStart =
    R"({"name": "StartPoint", "tag": "StartSpawnPoint", "transform": {"position": [1, 2, 0]}})";
// The order of the templates matters: a saved PlayerIndex of 0 stands for MarkerA, 1 for MarkerB.
// kManager lists them the same way.
const std::string kController =
    R"({"name": "GameController", "components": [{"type": "GameController",
        "PlayersTemplates": [{"asset": "MarkerA"}, {"asset": "MarkerB"}]}]})";
const std::string kManager =
    R"({"name": "GameManager", "components": [{"type": "GameManager",
        "playerTemplates": [{"asset": "MarkerA"}, {"asset": "MarkerB"}]}]})";

class RideScenarioLevel : public RideScenario {
  protected:
    RideScenarioLevel() {
        content.templateFile("MarkerA", kMarkerA);
        content.templateFile("MarkerB", kMarkerB);
    }
    std::vector<Object*> players() { return world().findAllWithTag("Player"); }
    // The size is asserted before all[0] is read. The yaw is compared as an angle difference, so
    // readings a full turn apart, such as -270 and 90, count as equal.
    void expectPlayer(const std::string& name, const Vec3& at, float yaw) {
        auto all = players();
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0]->name(), name);
        EXPECT_NEAR(Vec3::distance(all[0]->transform().position(), at), 0, 1e-5);
        EXPECT_NEAR(mathf::deltaAngle(all[0]->transform().eulerAngles().y, yaw), 0, 1e-3);
    }
};

}  // namespace

// Position and rotation come from different places: the rider stands at StartPoint's (1, 2, 0),
// not at MarkerA's own (5, 6, 0), but keeps the template's yaw of 90, or 45 for MarkerB.
TEST_F(RideScenarioLevel, TheControllerCreatesTheSavedRiderAtTheStartPointWithTheTemplatesRotation) {
    struct Case {
        int playerIndex;  // -1: not saved
        const char* name;
        float yaw;
    };
    for (const Case& c : {Case{-1, "MarkerA", 90}, Case{0, "MarkerA", 90}, Case{1, "MarkerB", 45}}) {
        SCOPED_TRACE("PlayerIndex " + std::to_string(c.playerIndex));
        // The store outlives a pass of the loop, so it is emptied to keep one case's index out of
        // the next; with -1 nothing is written and the default has to give MarkerA.
        prefs().deleteAll();
        if (c.playerIndex >= 0) prefs().setInt(game::PrefKeys::PlayerIndex, c.playerIndex);
        content.scene("Level", sceneOf("Level", kStart + "," + kController));
        load("Level");
        expectPlayer(c.name, {1, 2, 0}, c.yaw);
        EXPECT_EQ(controller()->Player.get(), players()[0]);
        EXPECT_EQ(controller()->levelName(), "Level");
        EXPECT_EQ(controller()->StartPoint.get(), &obj("StartPoint")->transform());
    }
}

// The scene has a StartPoint at (1, 2, 0) here too, but the manager leaves it alone: MarkerB stays
// at its template's (7, 8, 0).
TEST_F(RideScenarioLevel, TheManagerCreatesTheSavedRiderWhereTheTemplatePutsIt) {
    prefs().setInt(game::PrefKeys::PlayerIndex, 1);
    content.scene("Level", sceneOf("Level", kStart + "," + kManager));
    load("Level");
    expectPlayer("MarkerB", {7, 8, 0}, 45);
    EXPECT_EQ(world().findObjectOfType<game::GameManager>()->Player.get(), players()[0]);
}

TEST_F(RideScenarioLevel, ARiderInTheSceneOrMadeByTheOtherControllerIsKept) {
    const std::string existing = R"({"name": "OwnRider", "tag": "Player"})";
    struct Case {
        const char* what;
        std::string objects;
        const char* rider;
    };
    // With no index saved both components would pick MarkerA, so the name can't tell which of them
    // made the rider. What the first two cases check is that there is one rider and that both
    // components refer to it, in either order.
    const Case cases[] = {
        {"both, the controller first", kStart + "," + kController + "," + kManager, "MarkerA"},
        {"both, the manager first", kStart + "," + kManager + "," + kController, "MarkerA"},
        {"the scene's own rider", existing + "," + kStart + "," + kController + "," + kManager, "OwnRider"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        content.scene("Level", sceneOf("Level", c.objects));
        load("Level");
        auto all = players();
        ASSERT_EQ(all.size(), 1u) << "no second rider";
        EXPECT_EQ(all[0]->name(), c.rider);
        EXPECT_EQ(controller()->Player.get(), all[0]);
        EXPECT_EQ(world().findObjectOfType<game::GameManager>()->Player.get(), all[0]);
    }
}

TEST_F(RideScenarioLevel, SetUpArmsTheFallZonesAndRestartsTimeAndTheEndFlag) {
    // ZoneOff has to be switched on and made a trigger; ZoneSolid sets neither flag and so starts
    // from the collider's defaults.
    const std::string zones = R"(
        {"name": "ZoneOff", "tag": "FallDownCollider",
         "components": [{"type": "BoxCollider", "enabled": false, "isTrigger": false}]},
        {"name": "ZoneSolid", "tag": "FallDownCollider", "transform": {"position": [10, 0, 0]},
         "components": [{"type": "BoxCollider"}]})";
    content.scene("Level", sceneOf("Level", kStart + "," + zones + "," + kController));
    world().time().timeScale = 0;  // a level left while paused
    // The flag is static, so it outlives the level that set it and has to be reset by the next
    // one's set-up.
    game::GameController::isGameEnd = true;
    load("Level");
    EXPECT_EQ(world().time().timeScale, 1);
    EXPECT_FALSE(game::GameController::isGameEnd);
    ASSERT_EQ(controller()->FallDownCollider.size(), 2u);
    for (const char* zone : {"ZoneOff", "ZoneSolid"}) {
        SCOPED_TRACE(zone);
        EXPECT_TRUE(collider(zone)->enabled());
        EXPECT_TRUE(collider(zone)->isTrigger()) << "the rider passes into a fall zone";
    }
    EXPECT_EQ(game::GameController::Static.get(), controller());
}

TEST_F(RideScenarioLevel, TheFirstWorldInTheLevelsNameStartsItsAmbientLoop) {
    struct Case {
        const char* scene;
        std::vector<std::string> loops;
    };
    const Case cases[] = {
        {"AirportLevel1", {"loop:AirportLevel"}},
        {"ForestLevel3", {"loop:ForestLevel"}},
        {"WaterLevel2", {"loop:WaterLevel"}},
        {"WaterAirportLevel", {"loop:AirportLevel"}},  // the table's order decides, not the name's
        {"ForestWater", {"loop:ForestLevel"}},
        {"airportlevel", {}},  // names are compared with case
        {"Menu", {}},
    };
    // The scenes hold a controller and nothing else, so the scene's name is the one thing that
    // differs between cases.
    for (const Case& c : cases) content.scene(c.scene, sceneOf(c.scene, kController));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // Cleared before the load, because load() already runs the first frame, in which the loop
        // is raised.
        record.entries.clear();
        load(c.scene);
        EXPECT_EQ(record.loopsAndActions(), c.loops);
        frames(3);
        EXPECT_EQ(record.loopsAndActions(), c.loops) << "once, on the first frame";
    }
}

// Things are switched off in two ways, the collider alone (the crate) or the collider and its
// object. No frame runs between the raise and the checks, so the re-arming has to happen inside
// the raise itself.
TEST_F(RideScenarioLevel, ARespawnReArmsEveryObstacleAndFallZone) {
    loadRiding();
    Object* spikes = obj("Course/PitSpikes");
    Object* zone = obj("Course/FallZone");
    collider("Course/Crate")->setEnabled(false);
    spikes->getComponent<Collider>()->setEnabled(false);
    spikes->setActive(false);
    zone->getComponent<Collider>()->setEnabled(false);
    zone->setActive(false);
    game::VelkEvents::OnPlayerRespawn.raise();
    EXPECT_TRUE(collider("Course/Crate")->enabled());
    EXPECT_TRUE(spikes->activeSelf());
    EXPECT_TRUE(spikes->getComponent<Collider>()->enabled());
    EXPECT_TRUE(zone->activeSelf());
    EXPECT_TRUE(zone->getComponent<Collider>()->enabled());
}

TEST_F(RideScenarioLevel, CompletionStopsTheBikeAfterASecondOfGameTimeAlsoAcrossAPause) {
    loadRiding();
    ASSERT_TRUE(rideTo(8));
    // rideTo() let go of the throttle; it is held again so that the later stop can't be put down
    // to a released key.
    press(Key::UpArrow);
    record.entries.clear();
    const double completedAt = now();
    game::VelkEvents::OnGameComplete.raise();
    EXPECT_TRUE(logs.contains("Done"));
    EXPECT_EQ(record.loopsAndActions(), std::vector<std::string>{"action:StopLoopSound"});
    EXPECT_FALSE(bike()->enabled()) << "the bike controller is off";
    EXPECT_EQ(bike()->playerState, PlayerStates::Alive) << "completion changes no state";

    seconds(0.5);
    const Vec3 moving = body()->velocity();
    EXPECT_GT(moving.x, 1) << "rolling on";
    // Paused: game time stands still, and so does the wind-down.
    world().time().timeScale = 0;
    const auto steps = world().time().fixedStepCount;
    // seconds() counts frames, here 180, so it ends even while game time stands still. until()
    // would not: its limit is in game time.
    seconds(3);
    EXPECT_EQ(world().time().fixedStepCount, steps);
    EXPECT_EQ(body()->velocity(), moving);
    world().time().timeScale = 1;
    // Half of the second was used before the pause, so about 0.5 s is left, well within the limit
    // of 1.
    ASSERT_TRUE(until([&] { return body()->velocity() == Vec3{}; }, 1));
    EXPECT_NEAR(now() - completedAt, 1, kFrame + 1e-6) << "one second of game time, the pause not counted";
}

TEST_F(RideScenarioLevel, APauseHoldsTheRespawnBackForItCountsGameTime) {
    loadRiding();
    ASSERT_TRUE(rideTo(17.5f));
    // The throttle is released at 17.5 and the bike rolls on towards the crate at 20. The hit is
    // timed from the frame after which detectsAccidents() reads false.
    ASSERT_TRUE(until([&] { return !bike()->detectsAccidents(); }, 2));
    const double hitAt = now();
    seconds(1);
    world().time().timeScale = 0;
    const Vec3 pausedAt = bikeTransform().position();
    seconds(5);
    EXPECT_EQ(record.count("OnPlayerRespawn"), 0);
    EXPECT_EQ(bikeTransform().position(), pausedAt);
    world().time().timeScale = 1;
    ASSERT_TRUE(until([&] { return record.count("OnPlayerRespawn") > 0; }, 1.5));
    // One second before the pause and one after it make the 2; the 300 paused frames add nothing.
    // One frame of tolerance, since the condition is checked between frames.
    EXPECT_NEAR(now() - hitAt, 2, kFrame + 1e-6);
}
