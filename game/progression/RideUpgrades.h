#pragma once
// Puts the store's upgrade levels on the bike it sits on, when the level starts: the engine row raises the
// motor torque, the top-speed row the speed cap, the grip row the tyres' forward friction. Each row counts
// at most maxLevel levels, so a bike never leaves the range its tuning was made for.
#include "engine/core/Behaviour.h"

namespace game {

class RideUpgrades : public engine::Behaviour {
  public:
    // The store rows' object names, under which their levels are stored.
    static constexpr char EngineRow[] = "EngineUpgrade";
    static constexpr char TopSpeedRow[] = "TopSpeedUpgrade";
    static constexpr char GripRow[] = "GripUpgrade";

    float torquePerLevel = 0.06f;    // fraction of the bike's own ForwardSpeed
    float topSpeedPerLevel = 0.04f;  // fraction of its MaxMoveVel
    float gripPerLevel = 0.04f;      // fraction of both wheels' forward friction
    int maxLevel = 4;

    void onStart() override;

    // A row's stored level, within 0 … maxLevel.
    int levelOf(const char* row) const;
};

}  // namespace game
