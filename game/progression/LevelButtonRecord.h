#pragma once
// A level button's record: the medal of the level's best time beside its stars, and its statistics.
// The button is named prefix "_" number ("AirportLevel_3" shows "AirportLevel3").
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine {
class UiText;
}

namespace game {

class MedalBadge;

class LevelButtonRecord : public engine::Behaviour {
  public:
    engine::Handle<MedalBadge> badge;
    engine::Handle<engine::UiText> stats;

    void onStart() override;
    void show();
};

}  // namespace game
