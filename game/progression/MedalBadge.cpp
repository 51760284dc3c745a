/*
 * Shows a medal as a coloured disc with one letter, or hides the whole object when there is none.
 */
#include "game/progression/MedalBadge.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace game {

namespace {

engine::Color colorOf(Medal medal) {
    switch (medal) {
        case Medal::Gold:
            return {1.0f, 0.80f, 0.24f, 1};
        case Medal::Silver:
            return {0.80f, 0.83f, 0.88f, 1};
        case Medal::Bronze:
            return {0.80f, 0.50f, 0.26f, 1};
        case Medal::None:
            break;
    }
    return engine::Color::clear();
}

}  // namespace

void MedalBadge::show(Medal medal) {
    // Stored before the early return, so shown() also reports None after the badge is hidden.
    shown_ = medal;
    object()->setActive(medal != Medal::None);
    if (medal == Medal::None) return;
    if (auto* f = face.get()) f->color = colorOf(medal);
    // The medal names are lower case, so this makes a capital of the first letter: "gold" gives
    // "G".
    if (auto* l = letter.get())
        l->text = std::string(1, static_cast<char>(Medals::name(medal)[0] - 'a' + 'A'));
}

VELK_REFLECT(MedalBadge, engine::Behaviour) {
    t.field("face", &MedalBadge::face).field("letter", &MedalBadge::letter);
}

}  // namespace game
