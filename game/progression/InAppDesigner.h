#pragma once
// The store's offer cards: one copy of a card template per offer record, its labels filled from the record.
// The cards only show the offers; nothing on them can be bought.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/math/Vec.h"

namespace game {

// One offer card's texts.
struct InAppDataLayout {
    std::string Heading;
    std::string Price;
    std::string CurrencyToGain;
};

class InAppDesigner : public engine::Behaviour {
  public:
    std::vector<InAppDataLayout> Layouts;
    engine::Handle<engine::Object> Layout;  // the card template, hidden once the cards are made
    // Card i sits this far times i from the template (zero stacks them on the template, for a layout of
    // the scene's own).
    engine::Vec2 spacing{0, 0};

    void onStart() override;
    void SetUpData();
};

}  // namespace game

VELK_DECLARE_RECORD(game::InAppDataLayout)
