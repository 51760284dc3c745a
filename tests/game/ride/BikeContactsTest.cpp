// Crashes, falls, checkpoints, the finish, respawns and game over, on a code-built level with real physics.
#include "engine/core/Log.h"
#include "engine/math/Scalar.h"
#include "engine/physics/Collider.h"
#include "game/ride/GameController.h"
#include "tests/game/ride/RideFixture.h"

using namespace engine;
using game::PlayerStates;
using ride_test::RideEvents;
using ride_test::RideFixture;

namespace {

// Each test here starts from a started ride: the level puts the bike at the origin at rest height,
// 30 steps let it settle with the game controller already present, and then the ride begins.
class RideContacts : public RideFixture {
  protected:
    void SetUp() override {
        level({0, ride_test::kRestHeight, 0});
        controller = world().createObject("GameController")->addComponent<game::GameController>();
        steps(30);
        startRide();
    }
    // Runs frames until `done` or `limit` seconds; returns the seconds it took.
    template <class F>
    float until(F done, float limit) {
        float t = 0;
        // The condition is tested before each step, so one that already holds returns 0, and a run
        // that times out returns at least `limit`. Results are whole physics steps, which is why
        // callers allow 0.021: one step of 0.02 plus rounding.
        while (!done() && t < limit) {
            steps(1);
            t += Time::kFixedStep;
        }
        return t;
    }
    void expectRespawnedAt(const Vec3& at) {
        EXPECT_NEAR(Vec3::distance(bikeObj->transform().position(), at), 0, 1e-4);
        const Vec3 e = bikeObj->transform().eulerAngles();
        // deltaAngle wraps, so a pitch read back as 359.9999 still counts as 0.
        EXPECT_NEAR(mathf::deltaAngle(e.x, 0), 0, 1e-3);
        EXPECT_NEAR(mathf::deltaAngle(e.y, 90), 0, 1e-3);
        EXPECT_NEAR(mathf::deltaAngle(e.z, 0), 0, 1e-3);
        EXPECT_EQ(body->velocity(), Vec3{});
        for (auto* w : {front, rear}) {
            EXPECT_EQ(w->motorTorque, 0);
            EXPECT_EQ(w->brakeTorque, body->mass() * 2200);
        }
        EXPECT_EQ(bike->horizontal, 0);
        EXPECT_EQ(bike->Vertical, 0);
        EXPECT_TRUE(rider->activeSelf());
        EXPECT_FALSE(ragdoll->activeSelf());
        EXPECT_EQ(ragdoll->transform().parent(), &bikeObj->transform());
        EXPECT_EQ(bike->playerState, PlayerStates::Alive);
        EXPECT_TRUE(bike->detectsAccidents());
        // An obstacle crash clears the constraints to None, so a respawn that did not restore them
        // would let the bike leave its plane.
        EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezePositionZ |
                                           RigidbodyConstraints::FreezeRotationY |
                                           RigidbodyConstraints::FreezeRotationZ);
    }
    // Moves the bike into a trigger volume; the enter is reported after the next step.
    void teleport(const Vec3& at) {
        bikeObj->transform().setPosition(at);
        steps(1);
    }

    game::GameController* controller = nullptr;
    RideEvents events;
};

}  // namespace

TEST_F(RideContacts, AnObstacleCrashSwapsInTheRagdollAndRespawnsTwoSecondsLaterAtTheCheckpoint) {
    // The near face is at x 5.5 (6 minus half the width) and the crate stands on the ground, so a
    // bike driven from x 0 has to run into it.
    Object* obstacle = box("Crate", {6, 0.75f, 0}, {1, 1.5f, 4});
    obstacle->setTag("Obstacle");
    auto* crate = obstacle->getComponent<Collider>();
    controller->Obstacles = {obstacle};
    log::Capture logs;
    input->OnUpwardKeyPress();
    // Waits for accident detection to switch off, because playerState cannot tell: an obstacle
    // crash leaves it Alive.
    const float hitAfter = until([&] { return !bike->detectsAccidents(); }, 5);
    ASSERT_LT(hitAfter, 5) << "the bike never reached the obstacle";
    input->OnUpwardAndDownwardKeyRelease();

    EXPECT_EQ(events.seen, (std::vector<std::string>{"ObstacleHit", "PlayerDeath"}));
    EXPECT_TRUE(logs.contains("Hit"));
    EXPECT_FALSE(crate->enabled());
    EXPECT_FALSE(rider->activeSelf());
    EXPECT_TRUE(ragdoll->activeSelf());
    EXPECT_EQ(body->constraints(), RigidbodyConstraints::None);
    EXPECT_EQ(bike->playerState, PlayerStates::Alive) << "the crashed bike is still driven";
    EXPECT_EQ(camera->followPlayer, game::followplayerState::Follow);

    const float respawnAfter = until([&] { return events.count("OnPlayerRespawn") > 0; }, 3);
    EXPECT_NEAR(respawnAfter, 2, 0.021);
    expectRespawnedAt({0, ride_test::kRestHeight, 0});
    // Counts up despite its name: 1 after the first respawn, and the run ends once it reaches 5.
    EXPECT_EQ(game::Velk::RetryCountLeft, 1);
    EXPECT_TRUE(crate->enabled()) << "the level controller re-arms the obstacle";
    EXPECT_EQ(events.count("ObstacleHit"), 1);
}

TEST_F(RideContacts, AFallStopsTheCameraThrowsTheBikeUpAndLeavesTheRagdollWhereItFell) {
    Object* zone = trigger("FallZone", {40, -5, 0}, {10, 2, 4});
    zone->setTag("FallDownCollider");
    // Taken before the teleport, so that a camera movement in the step of the fall shows up.
    const Vec3 cameraAt = camera->transform().position();
    teleport({40, -5, 0});
    // A fall sets the state to none, unlike an obstacle crash, which keeps Alive.
    ASSERT_EQ(bike->playerState, PlayerStates::none);
    // Stopped at once: the camera does not move in the frame of the fall. Above its stop height it would
    // follow again from the next frame; here it follows the bike down until it is below that height.
    EXPECT_EQ(camera->transform().position(), cameraAt);
    EXPECT_EQ(ragdoll->transform().parent(), nullptr);
    EXPECT_TRUE(ragdoll->activeSelf());
    EXPECT_FALSE(rider->activeSelf());
    const Vec3 ragdollAt = ragdoll->transform().position();

    steps(1);
    // A visible throw at any rider's mass: 5 units a second up, less one step of gravity.
    EXPECT_NEAR(body->velocity().y, 1000 / game::bikeController::kForceReferenceMass * 0.995f - 9.81f * 0.02f,
                0.05f)
        << "thrown upwards";
    seconds(2.5f);
    EXPECT_EQ(ragdoll->transform().position(), ragdollAt) << "the ragdoll does not travel with the bike";
    EXPECT_EQ(camera->followPlayer, game::followplayerState::Stop);
    EXPECT_LT(camera->transform().position().y, camera->HeightToStop);
    // At 2.52 s there is still no respawn, so a fall waits longer than the 2 s of an obstacle
    // crash.
    EXPECT_EQ(events.count("OnPlayerRespawn"), 0);

    const float respawnAfter = until([&] { return events.count("OnPlayerRespawn") > 0; }, 1);
    // The fall was reported in the teleport's step; one more step and 2.5 s make 2.52 s, so about
    // 0.48 s of the 3 s should remain.
    EXPECT_NEAR(2.52f + respawnAfter, 3, 0.021);
    expectRespawnedAt({0, ride_test::kRestHeight, 0});
    EXPECT_EQ(camera->followPlayer, game::followplayerState::Follow);
    steps(1);
    // Within a centimetre: the bike settles into its springs in the first step back at the checkpoint.
    EXPECT_NEAR(camera->transform().position().x, 0, 1e-2) << "following again from the checkpoint";
}

TEST_F(RideContacts, ANonFiniteBodyIsLoggedAndPutBackAtTheCheckpoint) {
    input->OnUpwardKeyPress();
    // Half a second of throttle takes the bike more than 0.1 from the checkpoint; without that
    // distance the final position check would pass with no move back.
    steps(25);
    ASSERT_TRUE(bike->CurrentCheckPoint.get());
    const Vec3 checkpoint = bike->CurrentCheckPoint.get()->position();
    ASSERT_GT(Vec3::distance(bikeObj->transform().position(), checkpoint), 0.1f);
    log::Capture logs;
    body->setVelocity({std::nanf(""), 0, 0});
    steps(3);
    // One report in three steps: the body is finite again after it, not reset over and over.
    EXPECT_EQ(logs.count("physics state is not finite"), 1);
    const Vec3 at = bikeObj->transform().position();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z)) << at.x << " " << at.y;
    // Not exact, since the throttle is still held and the bike may drive on in the steps after the
    // reset.
    EXPECT_LT(Vec3::distance(at, checkpoint), 0.1f);
    EXPECT_EQ(bike->playerState, PlayerStates::Alive);
}

TEST_F(RideContacts, ASecondAccidentWhileDisarmedSchedulesNothing) {
    Object* zone = trigger("FallZone", {40, -5, 0}, {10, 2, 4});
    zone->setTag("FallDownCollider");
    Object* cp = trigger("CheckPoint1", {60, 1, 0}, {2, 2, 4});
    // The respawn point is the child object, not the trigger itself; it sits at rest height while
    // the volume is centred at y 1.
    Object* point = world().createObject("Point1", cp);
    point->transform().setPosition({60, ride_test::kRestHeight, 0});

    teleport({40, -5, 0});  // the first accident
    ASSERT_FALSE(bike->detectsAccidents());
    // Out of the zone first, so that coming back is a new enter.
    teleport({0, 10, 0});
    teleport({40, -5, 0});  // into the zone again while disarmed
    // A checkpoint passed while crashed still moves the respawn point.
    teleport({60, 1, 0});
    EXPECT_EQ(bike->CurrentCheckPoint.get(), &point->transform());
    // Reaches past both 3 s delays: a respawn scheduled by the second accident, two steps after
    // the first, would be counted here as well.
    seconds(3.5f);
    EXPECT_EQ(events.count("OnPlayerRespawn"), 1);
    seconds(3);
    EXPECT_EQ(events.count("OnPlayerRespawn"), 1);
    EXPECT_EQ(game::Velk::RetryCountLeft, 1);
    EXPECT_NEAR(bikeObj->transform().position().x, 60, 0.5) << "respawned at the new checkpoint";
}

TEST_F(RideContacts, TheFinishCompletesTheLevelOnceEvenWhileCrashed) {
    Object* zone = trigger("FallZone", {40, -5, 0}, {10, 2, 4});
    zone->setTag("FallDownCollider");
    Object* finish = trigger("LevelComplete", {80, 1, 0}, {2, 2, 4});
    log::Capture logs;
    teleport({40, -5, 0});
    teleport({80, 1, 0});
    EXPECT_EQ(events.count("GameComplete"), 1);
    EXPECT_EQ(events.count("OnGameComplete"), 1);
    EXPECT_FALSE(finish->getComponent<Collider>()->enabled()) << "the finish fires once";
    EXPECT_FALSE(bike->enabled());
    EXPECT_TRUE(logs.contains("LevelComplete")) << "the trigger's name is logged";
    EXPECT_TRUE(logs.contains("Done"));
    // The controller winds down: the bike keeps moving for one second, then its velocity is zero.
    body->setVelocity({5, 0, 0});
    // Waits for an exact zero. The bike's own component is already off, so the stop has to come
    // from the controller.
    const float stoppedAfter = until([&] { return body->velocity() == Vec3{}; }, 1.5f);
    EXPECT_NEAR(stoppedAfter, 1, 0.021);
}

TEST_F(RideContacts, OneTriggerNamedBothWaysMovesTheCheckpointAndFinishes) {
    // The name holds both CheckPoint and LevelComplete, so handling that stopped at the first
    // match would miss one of the two results.
    Object* both = trigger("CheckPointLevelComplete", {80, 1, 0}, {2, 2, 4});
    Object* point = world().createObject("FinishPoint", both);
    teleport({80, 1, 0});
    EXPECT_EQ(bike->CurrentCheckPoint.get(), &point->transform());
    EXPECT_EQ(events.count("OnGameComplete"), 1);
}

TEST_F(RideContacts, TheFifthRespawnEndsTheRunAtTheNextPhysicsStep) {
    Object* zone = trigger("FallZone", {40, -5, 0}, {10, 2, 4});
    zone->setTag("FallDownCollider");
    for (int i = 1; i <= 5; ++i) {
        teleport({40, -5, 0});
        ASSERT_EQ(bike->playerState, PlayerStates::none) << "accident " << i;
        // The limit of 3.1 s just covers the 3 s fall delay, and the wait stops in the very step
        // of the respawn.
        until([&] { return events.count("OnPlayerRespawn") == i; }, 3.1f);
        ASSERT_EQ(game::Velk::RetryCountLeft, i);
        // After the fifth respawn this step is left out: it is the one that ends the run, and the
        // checks below look at both sides of it.
        if (i < 5) {
            steps(1);
            ASSERT_TRUE(bike->enabled());
        }
    }
    EXPECT_EQ(events.count("OnGameEnd"), 0) << "the fifth respawn still shows";
    body->setVelocity({3, 0, 0});
    steps(1);
    EXPECT_EQ(events.count("OnGameEnd"), 1);
    EXPECT_EQ(events.count("GameOver"), 1);
    EXPECT_EQ(bike->playerState, PlayerStates::GameOver);
    EXPECT_FALSE(bike->enabled());
    EXPECT_TRUE(bike->isGameOver());
    steps(50);
    EXPECT_EQ(events.count("OnGameEnd"), 1) << "the branch runs once";
}

TEST_F(RideContacts, ARespawnDueAfterTheRunIsLostDoesNothing) {
    Object* zone = trigger("FallZone", {40, -5, 0}, {10, 2, 4});
    zone->setTag("FallDownCollider");
    teleport({40, -5, 0});
    ASSERT_EQ(bike->playerState, PlayerStates::none);
    // Uses up the respawns while the fall's own respawn is still pending, so the next step ends
    // the run first.
    game::Velk::RetryCountLeft = game::Velk::TotalRetryCount;
    steps(1);
    EXPECT_EQ(events.count("OnGameEnd"), 1);
    seconds(4);
    EXPECT_EQ(events.count("OnPlayerRespawn"), 0);
}

// Runs on the plain fixture: this test adds no GameController and starts no ride, so the bike is
// still Idle when the count is used up.
TEST_F(RideFixture, UsedUpRespawnsEndTheRunInAnyStateWhileTheControllerIsOn) {
    level();
    steps(5);
    RideEvents events;
    ASSERT_EQ(bike->playerState, PlayerStates::Idle);
    game::Velk::RetryCountLeft = 5;
    steps(1);
    EXPECT_EQ(events.seen, (std::vector<std::string>{"OnGameEnd", "GameOver"}));
    EXPECT_EQ(bike->playerState, PlayerStates::GameOver);
}
