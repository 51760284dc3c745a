#include "game/progression/ScoreCardMedal.h"

#include <cstdio>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/ui/UiText.h"
#include "game/controls/INGameUI.h"
#include "game/progression/MedalBadge.h"
#include "game/progression/Medals.h"

namespace game {

namespace {

std::string capitalised(Medal m) {
    std::string s = Medals::name(m);
    // Moves the first letter by the distance from 'a' to 'A', so "gold" becomes "Gold"; the name
    // must start with a lower-case ASCII letter.
    s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

}  // namespace

void ScoreCardMedal::onStart() {
    const MedalTimes* times = Medals::lookup(world().sceneName);
    if (!times) {
        if (engine::Object* r = row.get()) r->setActive(false);
        return;
    }
    const Medal m = Medals::medalFor(*times, INGameUI::currentRaceTime);
    if (auto* b = badge.get()) b->show(m);
    if (auto* t = medalText.get()) t->text = m == Medal::None ? "No medal" : capitalised(m) + " medal";
    if (auto* t = targetText.get()) {
        const auto next = Medals::nextTarget(*times, m);
        if (!next) {
            t->text = "The fastest medal";
        } else {
            char buf[64];
            const Medal up = m == Medal::None     ? Medal::Bronze
                             : m == Medal::Bronze ? Medal::Silver
                                                  : Medal::Gold;
            std::snprintf(buf, sizeof buf, "%s at %.2f s", capitalised(up).c_str(), *next);
            t->text = buf;
        }
    }
}

VELK_REFLECT(ScoreCardMedal, engine::Behaviour) {
    t.field("badge", &ScoreCardMedal::badge)
        .field("medalText", &ScoreCardMedal::medalText)
        .field("targetText", &ScoreCardMedal::targetText)
        .field("row", &ScoreCardMedal::row);
}

}  // namespace game
