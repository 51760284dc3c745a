#pragma once
// The score card's medal: the one this run's time earns and the time that earns the next one.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {
class UiText;
}

namespace game {

class MedalBadge;

class ScoreCardMedal : public engine::Behaviour {
  public:
    engine::Handle<MedalBadge> badge;
    engine::Handle<engine::UiText> medalText;   // "Gold medal", "No medal", ...
    engine::Handle<engine::UiText> targetText;  // "Silver at 18.00 s", or the best medal won
    engine::Handle<engine::Object> row;         // hidden for a level without medal times

    // The level time is set by the time the card has its first frame.
    void onStart() override;
};

}  // namespace game
