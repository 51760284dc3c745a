/*
 * Builds the store's offer cards at start by copying a template. SetUpData reads the template's
 * position, makes a card for each entry of Layouts, moves it into place and fills its labels by
 * looking for words in their object names. The template is hidden last, even when Layouts is
 * empty.
 */
#include "game/progression/InAppDesigner.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace game {

VELK_RECORD(InAppDataLayout) {
    t.field("Heading", &InAppDataLayout::Heading)
        .field("Price", &InAppDataLayout::Price)
        .field("CurrencyToGain", &InAppDataLayout::CurrencyToGain);
}

void InAppDesigner::onStart() {
    SetUpData();
}

void InAppDesigner::SetUpData() {
    engine::Object* layout = Layout.get();
    if (!layout) return;
    const engine::Vec3 at = layout->transform().position();
    const auto* layoutRect = layout->getComponent<engine::UiRect>();
    for (size_t i = 0; i < Layouts.size(); ++i) {
        const InAppDataLayout& offer = Layouts[i];
        engine::Object* card = world().instantiate(*layout, object());
        card->setName(offer.Heading);
        card->transform().setPosition(at);
        card->transform().setLocalScale({1, 1, 1});
        // With the template at {10, 50} and a spacing of {0, -120}, card 2 lands at {10, -190},
        // while card 0 sits on the template's own spot. A card without a UiRect keeps the position
        // set above.
        if (auto* rect = card->getComponent<engine::UiRect>(); rect && layoutRect)
            rect->anchoredPosition = layoutRect->anchoredPosition + spacing * static_cast<float>(i);
        // The three tests are independent: a label named for two of them ends with the later text.
        for (engine::UiText* label : card->getComponentsInChildren<engine::UiText>()) {
            // A label named "CurrencyPrice" gets Price first and ends with CurrencyToGain; one
            // with none of the three words keeps the template's text.
            const std::string& name = label->object()->name();
            if (name.find("Price") != std::string::npos) label->text = offer.Price;
            if (name.find("Heading") != std::string::npos) label->text = offer.Heading;
            if (name.find("Currency") != std::string::npos) label->text = offer.CurrencyToGain;
        }
    }
    layout->setActive(false);
}

VELK_REFLECT(InAppDesigner, engine::Behaviour) {
    t.field("Layouts", &InAppDesigner::Layouts)
        .field("Layout", &InAppDesigner::Layout)
        .field("spacing", &InAppDesigner::spacing)
        .op("SetUpData", &InAppDesigner::SetUpData);
}

}  // namespace game
