/*
 * Applies the saved upgrade levels to the bike on the same object, once on start. The factors
 * multiply the values the bike already has, so running it twice on one bike would stack them.
 */
#include "game/progression/RideUpgrades.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/physics/WheelCollider.h"
#include "engine/prefs/Prefs.h"
#include "game/ride/bikeController.h"

namespace game {

int RideUpgrades::levelOf(const char* row) const {
    // std::clamp needs a lower bound no greater than the upper, hence the inner max for a negative
    // maxLevel. With maxLevel 5, a stored 9 counts as 5.
    return std::clamp(engine::prefs().getInt(row, 0), 0, std::max(maxLevel, 0));
}

void RideUpgrades::onStart() {
    auto* bike = object()->getComponent<bikeController>();
    if (!bike) {
        engine::log::warning("RideUpgrades on '" + object()->name() + "' finds no bikeController");
        return;
    }
    // Levels add up and do not compound: 0.1 per level at level 3 gives a factor of 1.3.
    bike->ForwardSpeed *= 1 + torquePerLevel * static_cast<float>(levelOf(EngineRow));
    bike->MaxMoveVel *= 1 + topSpeedPerLevel * static_cast<float>(levelOf(TopSpeedRow));
    const float grip = 1 + gripPerLevel * static_cast<float>(levelOf(GripRow));
    // Both friction values get the same factor, which keeps their ratio; only forward friction is
    // changed.
    for (auto& w : bike->wheelColliders)
        if (engine::WheelCollider* wheel = w.get()) {
            wheel->forwardFriction.extremumValue *= grip;
            wheel->forwardFriction.asymptoteValue *= grip;
        }
}

VELK_REFLECT(RideUpgrades, engine::Behaviour) {
    t.field("torquePerLevel", &RideUpgrades::torquePerLevel)
        .field("topSpeedPerLevel", &RideUpgrades::topSpeedPerLevel)
        .field("gripPerLevel", &RideUpgrades::gripPerLevel)
        .field("maxLevel", &RideUpgrades::maxLevel);
}

}  // namespace game
