/*
 * Checks that upgrade levels in the prefs scale a bike's tuning once the bike starts. The levels
 * are stored first, the bike is assembled while inactive, and activating it and running one frame
 * applies them.
 */
#include "engine/physics/WheelCollider.h"
#include "game/progression/RideUpgrades.h"
#include "game/ride/bikeController.h"
#include "tests/game/menus/MenuFixture.h"

using game::RideUpgrades;

namespace {
using RideUpgradeLevels = menus_test::MenuFixture;
}

TEST_F(RideUpgradeLevels, StoreLevelsRaiseTheBikesTuningWithinTheirLimit) {
    engine::prefs().setInt(RideUpgrades::EngineRow, 2);
    engine::prefs().setInt(RideUpgrades::TopSpeedRow, 9);  // past the limit: counts as 4
    engine::prefs().setInt(RideUpgrades::GripRow, -3);     // below: counts as none
    auto* bikeObj = world().createObject("Bike");
    bikeObj->setActive(false);
    auto* wheel = world().createObject("Wheel", bikeObj)->addComponent<engine::WheelCollider>();
    wheel->forwardFriction.extremumValue = 1;
    auto* bike = bikeObj->addComponent<game::bikeController>();
    bike->wheelColliders = {wheel};
    bike->ForwardSpeed = 60;
    bike->MaxMoveVel = 12;
    bikeObj->addComponent<RideUpgrades>();
    bikeObj->setActive(true);
    frame();
    // Level 2 turns 60 into 67.2. The stored 9 is cut to 4, which turns 12 into 13.92, and the -3
    // leaves the wheel's friction at 1.
    EXPECT_FLOAT_EQ(bike->ForwardSpeed, 60 * 1.12f);
    EXPECT_FLOAT_EQ(bike->MaxMoveVel, 12 * 1.16f);
    EXPECT_FLOAT_EQ(wheel->forwardFriction.extremumValue, 1);
}
