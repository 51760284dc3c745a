// Crashes, falls, checkpoints, the finish, respawns and game over on the fixture level, ridden with keys.
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/math/Scalar.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/ride/RagDollDataCopier.h"
#include "tests/content/RideScenario.h"

using namespace engine;
using game::followplayerState;
using game::PlayerStates;
using ride_scenario::RideScenario;

namespace {

constexpr float kRespawnBrakePerMass = 2200;

// Every scenario rides each of the game's riders (the saved "PlayerIndex").
class RideScenarioTest : public RideScenario, public testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        prefs().setInt(game::PrefKeys::PlayerIndex, GetParam());
        loadRiding();
        ASSERT_NE(bike(), nullptr) << "the level controller creates the rider";
        ASSERT_EQ(bike()->playerState, PlayerStates::Alive) << "the tutorial was skipped: the ride runs";
        seconds(0.5);  // the bike settles on its wheels
    }
    // Standing at the point, upright facing +x, still, braked for the respawn, the rider back in the saddle.
    void expectRespawnedAt(const Vec3& at) {
        EXPECT_NEAR(Vec3::distance(bikeTransform().position(), at), 0, 1e-4);
        const Vec3 e = bikeTransform().eulerAngles();
        EXPECT_NEAR(mathf::deltaAngle(e.x, 0), 0, 1e-3);
        EXPECT_NEAR(mathf::deltaAngle(e.y, 90), 0, 1e-3);
        EXPECT_NEAR(mathf::deltaAngle(e.z, 0), 0, 1e-3);
        EXPECT_EQ(body()->velocity(), Vec3{});
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(wheel(i)->motorTorque, 0) << "wheel " << i;
            EXPECT_EQ(wheel(i)->brakeTorque, body()->mass() * kRespawnBrakePerMass) << "wheel " << i;
        }
        EXPECT_TRUE(bike()->PlayerObject->activeSelf());
        EXPECT_FALSE(bike()->RagdollObject->activeSelf());
        EXPECT_EQ(bike()->RagdollObject->transform().parent(), &bikeTransform());
        EXPECT_EQ(bike()->playerState, PlayerStates::Alive);
        EXPECT_TRUE(bike()->detectsAccidents());
    }
    Vec3 backIntoThePit();
};

}  // namespace

TEST_P(RideScenarioTest, AnObstacleCrashRespawnsTwoSecondsLaterAtTheLastCheckpoint) {
    engine::Collider* crate = collider("Course/Crate");
    // Let go of the throttle just before the crate: the bike skids into it and stops there.
    ASSERT_TRUE(rideTo(17.5f));
    ASSERT_TRUE(until([&] { return !bike()->detectsAccidents(); }, 2))
        << "the bike stopped short of the crate";
    EXPECT_EQ(record.names(), (std::vector<std::string>{"OnGameStart", "ObstacleHit", "PlayerDeath"}));
    EXPECT_TRUE(logs.contains("Hit"));
    EXPECT_FALSE(crate->enabled()) << "the bike and the ragdoll pass through the crate now";
    EXPECT_FALSE(bike()->PlayerObject->activeSelf());
    EXPECT_TRUE(bike()->RagdollObject->activeSelf());
    EXPECT_EQ(body()->constraints(), RigidbodyConstraints::None);
    EXPECT_EQ(bike()->playerState, PlayerStates::Alive) << "the crashed bike is still driven";
    EXPECT_EQ(bike()->CurrentCheckPoint.get(), &obj("Course/CheckPoint1/RespawnPoint")->transform());

    const double hitAt = record.find("ObstacleHit")->time;
    const auto* copier = player()->getComponent<game::RagDollDataCopier>();
    ASSERT_NE(copier, nullptr);
    ASSERT_FALSE(copier->bodyParts.empty());
    auto farthestBone = [&] {
        float most = 0;
        for (const auto& bone : copier->bodyParts)
            most = std::max(most, Vec3::distance(bone.ReTarget->position(), bone.Target->position()));
        return most;
    };
    seconds(1.9);
    EXPECT_GT(farthestBone(), 0.2f) << "the crash sprawled the ragdoll";
    ASSERT_TRUE(until([&] { return record.count("OnPlayerRespawn") > 0; }, 0.6));
    EXPECT_NEAR(record.find("OnPlayerRespawn")->time - hitAt, 2, kFrame + 1e-6);
    expectRespawnedAt(respawnPoint("CheckPoint1"));
    EXPECT_EQ(body()->constraints(), RigidbodyConstraints::FreezePositionZ |
                                         RigidbodyConstraints::FreezeRotationY |
                                         RigidbodyConstraints::FreezeRotationZ);
    EXPECT_TRUE(crate->enabled()) << "the respawn re-arms the obstacle";
    // Back in the rider's pose, and moved with the bike (the rider's animation has run one frame since).
    EXPECT_LT(farthestBone(), 0.03f);
    EXPECT_EQ(game::Velk::RetryCountLeft, 1);
    EXPECT_EQ(record.count("ObstacleHit"), 1);

    // Armed again: riding on into the crate is a new crash.
    ASSERT_TRUE(rideTo(17.5f));
    EXPECT_TRUE(until([&] { return !bike()->detectsAccidents(); }, 2));
    EXPECT_EQ(record.count("ObstacleHit"), 2);
}

// Rides past CheckPoint1, stops, then backs off the ledge into the pit. Returns the camera's position in
// the frame before the one in which the bike fell.
Vec3 RideScenarioTest::backIntoThePit() {
    EXPECT_TRUE(rideTo(7));
    seconds(1.5);  // braked to a stop before the crate
    press(Key::DownArrow);
    Vec3 cameraBefore;
    for (int i = 0; i < 600 && bike()->playerState != PlayerStates::none; ++i) {
        cameraBefore = camera()->transform().position();
        frame();
    }
    release(Key::DownArrow);
    EXPECT_EQ(bike()->playerState, PlayerStates::none) << "the bike never fell into the pit";
    return cameraBefore;
}

TEST_P(RideScenarioTest, AFallStopsTheCameraThrowsTheBikeAndRespawnsThreeSecondsLater) {
    const Vec3 cameraBefore = backIntoThePit();
    ASSERT_EQ(bike()->playerState, PlayerStates::none);
    const double fellAt = now();
    EXPECT_TRUE(logs.contains("FallZone"));
    // Stopped at once: in the frame of the fall the camera stays where it was. Still above its stop height,
    // it takes up following from the next frame and watches the bike drop until it is below that height.
    EXPECT_EQ(camera()->transform().position(), cameraBefore) << "the camera stops at once";
    EXPECT_NE(bike()->camTarget->position().x + camera()->offset.x, cameraBefore.x) << "while the bike moved";
    engine::Object* ragdoll = bike()->RagdollObject.get();
    EXPECT_EQ(ragdoll->transform().parent(), nullptr) << "the ragdoll is detached";
    EXPECT_TRUE(ragdoll->activeSelf());
    EXPECT_FALSE(bike()->PlayerObject->activeSelf());
    EXPECT_EQ(body()->constraints(), RigidbodyConstraints::None);
    const Vec3 ragdollAt = ragdoll->transform().position();

    // The throw: a blow of 1000 for a bike of the forces' reference mass (scaled to this one's) within 20
    // units, centred on the bike and shifted 0.2 down, pushes the stopped body away from that centre in the
    // next physics step.
    const Vec3 com = body()->worldCenterOfMass();
    const Vec3 centre = bikeTransform().position() - Vec3(0, 0.2f, 0);
    const float falloff = 1 - Vec3::distance(com, bikeTransform().position()) / 20;
    const float dt = Time::kFixedStep;
    const Vec3 push =
        (com - centre).normalized() * (1000 * falloff / game::bikeController::kForceReferenceMass);
    ASSERT_GT(push.y, 0) << "upwards";
    const auto step = world().time().fixedStepCount;
    ASSERT_TRUE(until([&] { return world().time().fixedStepCount > step; }, 0.1));
    const Vec3 expected = push + systems->physics().gravity() * dt;
    EXPECT_NEAR(Vec3::distance(body()->velocity(), expected), 0, 0.01)
        << "velocity " << body()->velocity().y << ", expected " << expected.y;

    // The camera watches the bike drop until it is below its stop height, then stays there.
    seconds(2);
    EXPECT_EQ(camera()->followPlayer, followplayerState::Stop);
    const Vec3 frozenAt = camera()->transform().position();
    EXPECT_LT(frozenAt.y, camera()->HeightToStop);
    EXPECT_LT(bikeTransform().position().y, -5) << "the bike went on down into the pit";
    EXPECT_EQ(ragdoll->transform().position(), ragdollAt) << "the ragdoll stays where it fell";
    EXPECT_EQ(record.count("OnPlayerRespawn"), 0);

    ASSERT_TRUE(until([&] { return record.count("OnPlayerRespawn") > 0; }, 1.5));
    EXPECT_NEAR(record.find("OnPlayerRespawn")->time - fellAt, 3, kFrame + 1e-6);
    EXPECT_EQ(camera()->transform().position(), frozenAt) << "frozen until the respawn";
    expectRespawnedAt(respawnPoint("CheckPoint1"));
    EXPECT_EQ(camera()->followPlayer, followplayerState::Follow);
    EXPECT_EQ(game::Velk::RetryCountLeft, 1);

    // Following again: from the next frame the camera is beside the bike at the checkpoint (where it is
    // drawn: between its last two steps).
    frame();
    const Vec3 target = engine::RigidBody::drawnPosition(*bike()->camTarget);
    const Vec3 offset = camera()->offset;
    EXPECT_NEAR(Vec3::distance(camera()->transform().position(), target + offset), 0, 1e-4);
    ASSERT_TRUE(rideTo(12));
    frame();
    EXPECT_EQ(camera()->followPlayer, followplayerState::Follow);
    EXPECT_NEAR(camera()->transform().position().x,
                engine::RigidBody::drawnPosition(*bike()->camTarget).x + offset.x, 1e-4);
}

TEST_P(RideScenarioTest, TheSpikesHitWhileDisarmedAfterAFallScheduleNothing) {
    backIntoThePit();
    ASSERT_EQ(bike()->playerState, PlayerStates::none);
    engine::Collider* spikes = collider("Course/PitSpikes");
    // The bike lands on the spikes at the bottom of the pit, on its frame or its wheels (a stiff-sprung bike
    // bounces off them): an obstacle, but detection is disarmed.
    ASSERT_TRUE(until(
        [&] {
            const bool touching = bike()->onGround() || wheel(0)->isGrounded() || wheel(1)->isGrounded();
            return touching && bikeTransform().position().y < -9;
        },
        2.9))
        << "the bike never landed in the pit";
    EXPECT_LT(bikeTransform().position().y, -9);
    EXPECT_EQ(record.count("ObstacleHit"), 0);
    EXPECT_EQ(record.count("PlayerDeath"), 0);
    EXPECT_TRUE(spikes->enabled()) << "no crash was run";
    EXPECT_FALSE(logs.contains("Hit"));

    ASSERT_TRUE(until([&] { return record.count("OnPlayerRespawn") > 0; }, 3));
    seconds(4);
    EXPECT_EQ(record.count("OnPlayerRespawn"), 1) << "one accident, one respawn";
    EXPECT_EQ(game::Velk::RetryCountLeft, 1);
}

TEST_P(RideScenarioTest, ACheckpointAndTheFinishPassedWhileCrashedStillCount) {
    // Full throttle into the crate: the crashed bike slides on through CheckPoint2 and the finish.
    press(Key::UpArrow);
    ASSERT_TRUE(until([&] { return !bike()->detectsAccidents(); }, 5)) << "the bike never reached the crate";
    const double hitAt = now();
    ASSERT_TRUE(until([&] { return record.count("OnGameComplete") > 0; }, 1.9)) << "the slide stopped short";
    release(Key::UpArrow);
    EXPECT_FALSE(bike()->detectsAccidents()) << "still crashed: no respawn yet";

    EXPECT_EQ(bike()->CurrentCheckPoint.get(), &obj("Course/CheckPoint2/RespawnPoint")->transform())
        << "the respawn point moved while crashed";
    EXPECT_EQ(record.names(), (std::vector<std::string>{"OnGameStart", "ObstacleHit", "PlayerDeath",
                                                        "GameComplete", "OnGameComplete"}));
    EXPECT_TRUE(logs.contains("Done"));
    EXPECT_FALSE(collider("Course/LevelComplete")->enabled()) << "the finish fires once";
    EXPECT_FALSE(bike()->enabled()) << "the bike controller is off";

    // The level winds down: the bike slides on for one second, then its velocity is zero.
    const double doneAt = record.find("OnGameComplete")->time;
    const Vec3 finishedAt = bikeTransform().position();
    ASSERT_TRUE(until([&] { return body()->velocity() == Vec3{}; }, 1.5));
    EXPECT_NEAR(now() - doneAt, 1, kFrame + 1e-6);
    EXPECT_GT(bikeTransform().position().x, finishedAt.x + 1) << "it rolled on past the finish";
    EXPECT_NEAR(camera()->transform().position().x,
                engine::RigidBody::drawnPosition(*bike()->camTarget).x + camera()->offset.x, 1e-3)
        << "the camera kept the finished bike in view";

    // The respawn the crash scheduled does not pull the finished bike back to the checkpoint.
    seconds(hitAt + 2.5 - now());
    EXPECT_EQ(record.count("OnPlayerRespawn"), 0);
    EXPECT_EQ(game::Velk::RetryCountLeft, 0);
    EXPECT_GT(bikeTransform().position().x, finishedAt.x + 1);
    EXPECT_EQ(record.count("OnGameComplete"), 1);
}

TEST_P(RideScenarioTest, FiveRespawnsThenGameOverAtTheNextPhysicsStep) {
    for (int i = 1; i <= 5; ++i) {
        ASSERT_TRUE(rideTo(17.5f)) << "crash " << i;
        ASSERT_TRUE(until([&] { return !bike()->detectsAccidents(); }, 2)) << "crash " << i;
        ASSERT_TRUE(until([&] { return record.count("OnPlayerRespawn") == i; }, 2.1)) << "crash " << i;
        ASSERT_EQ(game::Velk::RetryCountLeft, i);
        expectRespawnedAt(respawnPoint("CheckPoint1"));
        if (i < 5) {
            seconds(0.3);
            ASSERT_TRUE(bike()->enabled());
        }
    }
    EXPECT_EQ(record.count("OnGameEnd"), 0) << "the fifth respawn still shows";
    const auto respawnStep = record.find("OnPlayerRespawn", 5)->step;

    ASSERT_TRUE(until([&] { return record.count("OnGameEnd") > 0; }, 0.1));
    EXPECT_EQ(record.find("OnGameEnd")->step, respawnStep + 1) << "ended at the next physics step";
    EXPECT_EQ(record.find("GameOver")->step, respawnStep + 1);
    EXPECT_EQ(bike()->playerState, PlayerStates::GameOver);
    EXPECT_TRUE(bike()->isGameOver());
    EXPECT_FALSE(bike()->enabled()) << "the bike controller is off";

    // Switched off, the bike neither rides nor ends the run again.
    const float stoppedAt = bikeTransform().position().x;
    press(Key::UpArrow);
    seconds(2);
    EXPECT_NEAR(bikeTransform().position().x, stoppedAt, 0.05);
    // The last respawn moved the bike back just before the run ended: the camera went with it.
    EXPECT_NEAR(camera()->transform().position().x,
                engine::RigidBody::drawnPosition(*bike()->camTarget).x + camera()->offset.x, 1e-3)
        << "the camera keeps the bike in view after the run ends";
    EXPECT_EQ(record.count("OnGameEnd"), 1);
    EXPECT_EQ(record.count("GameOver"), 1);
    EXPECT_EQ(wheel(0)->motorTorque, 0);
}

INSTANTIATE_TEST_SUITE_P(Riders, RideScenarioTest, testing::Values(0, 1, 2),
                         [](const testing::TestParamInfo<int>& i) {
                             return "RiderBike" + std::to_string(i.param + 1);
                         });

// The fixture level with a barrier on the ledge: backing off it, the bike crashes first and drops into the
// pit while crashed.
TEST_P(RideScenarioTest, AFallZoneEnteredWithinTwoSecondsOfACrashSchedulesNothing) {
    nlohmann::json level =
        nlohmann::json::parse(std::ifstream(content.contentDir() / "scenes" / "RideFixtureLevel.json"));
    level["name"] = "RideFixtureBarrier";
    for (auto& o : level["objects"])
        if (o["name"] == "Course")
            o["children"].push_back(nlohmann::json::parse(R"({"name": "Barrier", "tag": "Obstacle",
                "transform": {"position": [-5.3, 0.4, 0]}, "components": [{"type": "BoxCollider", "size": [0.4, 0.8, 4]}]})"));
    content.scene("RideFixtureBarrier", level.dump());
    record.entries.clear();
    loadRiding("RideFixtureBarrier");
    seconds(0.5);

    press(Key::DownArrow);
    ASSERT_TRUE(until([&] { return !bike()->detectsAccidents(); }, 4))
        << "the bike never backed into the barrier";
    const double hitAt = now();
    EXPECT_EQ(record.count("ObstacleHit"), 1);
    logs.clear();
    ASSERT_TRUE(until([&] { return logs.contains("FallZone"); }, 1.9))
        << "the bike never reached the fall zone";
    release(Key::DownArrow);
    EXPECT_EQ(bike()->playerState, PlayerStates::Alive) << "the fall was not taken";
    EXPECT_EQ(camera()->followPlayer, followplayerState::Follow);
    EXPECT_EQ(bike()->RagdollObject->transform().parent(), &bikeTransform())
        << "the ragdoll was not detached";

    ASSERT_TRUE(until([&] { return record.count("OnPlayerRespawn") > 0; }, 2.1));
    EXPECT_NEAR(record.find("OnPlayerRespawn")->time - hitAt, 2, kFrame + 1e-6) << "the crash's respawn";
    seconds(4);
    EXPECT_EQ(record.count("OnPlayerRespawn"), 1);
    EXPECT_EQ(record.count("ObstacleHit"), 1);
    EXPECT_EQ(game::Velk::RetryCountLeft, 1);
}

// Held at full throttle against a wall taller than the bike, the rider rears up against it but is never
// pushed up it or into the air.
TEST_P(RideScenarioTest, FullThrottleAgainstATallWallNeverClimbsIt) {
    engine::Object* wall = world().createObject("Wall");
    wall->transform().setPosition({12, 2, 0});
    wall->addComponent<engine::BoxCollider>()->setSize({1, 4, 10});
    press(Key::UpArrow);
    float highest = -100;
    for (int i = 0; i < 20 * 60; ++i) {
        frame();
        highest = std::max(highest, bikeTransform().position().y);
    }
    EXPECT_GT(bikeTransform().position().x, 9) << "rode up to the wall";
    EXPECT_LT(bikeTransform().position().x, 11.6f);
    EXPECT_LT(highest, 3) << "below the top of the 4-unit wall";
}

// Every respawn puts the whole rider back on the bike: each of his bones (and what hangs on them) sits where
// it sat before the first crash, through five crashes.
TEST_P(RideScenarioTest, TheRiderIsWholeAfterEachOfFiveRespawns) {
    engine::Object* rider = bike()->PlayerObject.get();
    std::vector<engine::Transform*> parts;
    std::vector<Vec3> before;
    auto inBike = [&](engine::Transform* t) { return bikeTransform().inverseTransformPoint(t->position()); };
    auto onALeg = [](engine::Transform* t) {
        for (; t; t = t->parent())
            if (t->object()->name().find("Leg") != std::string::npos) return true;
        return false;
    };
    // The legs are left out: a bike standing still puts a foot down.
    for (engine::Transform* t : rider->getComponentsInChildren<engine::Transform>()) {
        if (onALeg(t)) continue;
        parts.push_back(t);
        before.push_back(inBike(t));
    }
    ASSERT_GT(parts.size(), 12u);
    for (int crash = 1; crash <= 5; ++crash) {
        press(Key::UpArrow);
        ASSERT_TRUE(until([&] { return !bike()->detectsAccidents(); }, 8)) << "crash " << crash;
        release(Key::UpArrow);
        ASSERT_TRUE(until([&] { return record.count("OnPlayerRespawn") == crash; }, 3)) << "crash " << crash;
        seconds(0.5);
        float worst = 0;
        std::string which;
        for (size_t i = 0; i < parts.size(); ++i) {
            const float d =
                parts[i]->object()->activeInHierarchy() ? Vec3::distance(inBike(parts[i]), before[i]) : 99;
            if (d > worst) {
                worst = d;
                which = parts[i]->object()->name();
            }
        }
        EXPECT_LT(worst, 0.05f) << "after respawn " << crash << ": " << which;
        // And drawn: every part of the rider model is among the renderers of the frame.
        const auto drawn = engine::MeshRenderer::enabledIn(world());
        for (engine::MeshRenderer* m : rider->getComponentsInChildren<engine::MeshRenderer>())
            EXPECT_TRUE(std::find(drawn.begin(), drawn.end(), m) != drawn.end())
                << "after respawn " << crash << ": " << m->object()->name() << " is not drawn";
    }
}

// At top speed, 60 frames a second over 50 physics steps a second: the bike is drawn (and the camera follows
// it) the same distance further every frame, within 10 %. Drawn where the last step left it, one frame in
// six would show no motion.
TEST_P(RideScenarioTest, AtTopSpeedTheBikeIsDrawnMovingEvenlyEveryFrame) {
    obj("Course/Crate")->setActive(false);
    obj("Course/LevelComplete")->setActive(false);
    engine::Object* road = world().createObject("LongRoad");
    road->transform().setPosition({200, -0.5f, 0});
    road->addComponent<engine::BoxCollider>()->setSize({400, 1, 10});
    press(Key::UpArrow);
    seconds(6);
    ASSERT_NEAR(body()->velocity().x, bike()->MaxMoveVel, 0.3f) << "at top speed (held by the speed limit)";
    auto perFrame = [&](auto&& where) {
        std::vector<float> moves;
        float last = where();
        for (int i = 0; i < 60; ++i) {
            frame();
            const float now = where();
            moves.push_back(now - last);
            last = now;
        }
        return moves;
    };
    auto spread = [](const std::vector<float>& v) {
        const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
        float mean = 0;
        for (float x : v) mean += x / v.size();
        return (*hi - *lo) / mean;
    };
    const auto drawn = perFrame([&] { return engine::RigidBody::drawnPosition(*bike()->camTarget).x; });
    const auto cameraMoves = perFrame([&] { return camera()->transform().position().x; });
    EXPECT_LT(spread(drawn), 0.1f);
    EXPECT_LT(spread(cameraMoves), 0.1f);
    EXPECT_NEAR(drawn[0], bike()->MaxMoveVel * kFrame, 0.1f * bike()->MaxMoveVel * kFrame);

    body()->setInterpolation(engine::RigidbodyInterpolation::None);
    const auto plain = perFrame([&] { return camera()->transform().position().x; });
    EXPECT_EQ(*std::min_element(plain.begin(), plain.end()), 0) << "frames without a step stand still";
}
