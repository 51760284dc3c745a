// Crashes, falls, checkpoints, the finish, respawns and game over on the fixture level, ridden with keys.
#include "engine/math/Scalar.h"
#include "tests/scenes/RideScenario.h"

using namespace engine;
using game::followplayerState;
using game::PlayerStates;
using ride_scenario::RideScenario;

namespace {

constexpr float kFrontRespawnBrakePerMass = 2200;

class RideScenarioTest : public RideScenario {
  protected:
    void SetUp() override {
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
            EXPECT_EQ(wheel(i)->brakeTorque, body()->mass() * kFrontRespawnBrakePerMass) << "wheel " << i;
        }
        EXPECT_TRUE(bike()->PlayerObject->activeSelf());
        EXPECT_FALSE(bike()->RagdollObject->activeSelf());
        EXPECT_EQ(bike()->RagdollObject->transform().parent(), &bikeTransform());
        EXPECT_EQ(bike()->playerState, PlayerStates::Alive);
        EXPECT_TRUE(bike()->detectsAccidents());
    }
};

}  // namespace

TEST_F(RideScenarioTest, AnObstacleCrashRespawnsTwoSecondsLaterAtTheLastCheckpoint) {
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
    ASSERT_TRUE(until([&] { return record.count("OnPlayerRespawn") > 0; }, 2.5));
    EXPECT_NEAR(record.find("OnPlayerRespawn")->time - hitAt, 2, kFrame + 1e-6);
    expectRespawnedAt(respawnPoint("CheckPoint1"));
    EXPECT_EQ(body()->constraints(), RigidbodyConstraints::FreezePositionZ |
                                         RigidbodyConstraints::FreezeRotationY |
                                         RigidbodyConstraints::FreezeRotationZ);
    EXPECT_TRUE(crate->enabled()) << "the respawn re-arms the obstacle";
    EXPECT_EQ(game::Velk::RetryCountLeft, 1);
    EXPECT_EQ(record.count("ObstacleHit"), 1);

    // Armed again: riding on into the crate is a new crash.
    ASSERT_TRUE(rideTo(17.5f));
    EXPECT_TRUE(until([&] { return !bike()->detectsAccidents(); }, 2));
    EXPECT_EQ(record.count("ObstacleHit"), 2);
}
