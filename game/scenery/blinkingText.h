#pragma once
// Blinks texts on and off along a sine, from a random phase.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/UiText.h"

namespace game {

class blinkingText : public engine::Behaviour {
  public:
    std::vector<engine::Handle<engine::UiText>> targettext;
    float modulationMul = 3;
    float timeCounter = 0;

    void onStart() override;
    void onUpdate() override;
};

}  // namespace game
