/*
 * Captures the player's entry in the state dump while the ride is idle, after it has started and
 * completed, and once its checkpoint and tag are gone.
 */
#include "app/StateDump.h"
#include "game/Game.h"
#include "tests/game/ride/RideFixture.h"

using namespace engine;
using ride_test::RideFixture;

TEST_F(RideFixture, TheDumpShowsTheRideStateControllerAndCheckpoint) {
    level();
    steps(2);
    velk::StateDump dump;
    dump.addContributor(&game::fillDump);
    auto d = dump.capture(world());
    ASSERT_TRUE(d["player"].is_object());
    EXPECT_EQ(d["player"]["state"], "Idle");
    EXPECT_EQ(d["player"]["controllerEnabled"], true);
    EXPECT_EQ(d["player"]["checkpoint"], "StartPoint");

    body->setVelocity({2, 0.5f, 0});
    game::VelkEvents::OnGameStart.raise();
    // Completing the ride switches the controller off but leaves the state at Alive.
    game::VelkEvents::OnGameComplete.raise();
    d = dump.capture(world());
    EXPECT_EQ(d["player"]["state"], "Alive");
    EXPECT_EQ(d["player"]["controllerEnabled"], false);
    EXPECT_EQ(d["player"]["velocity"], (velk::StateDump::Json::array({2.0f, 0.5f, 0.0f})));

    bike->CurrentCheckPoint = nullptr;
    EXPECT_TRUE(dump.capture(world())["player"]["checkpoint"].is_null());
    // The entry depends on this tag: without it the bike is not reported.
    bikeObj->setTag("Untagged");
    EXPECT_TRUE(dump.capture(world())["player"].is_null());
}
