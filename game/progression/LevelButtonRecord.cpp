#include "game/progression/LevelButtonRecord.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiText.h"
#include "game/core/PrefKeys.h"
#include "game/progression/LevelStats.h"
#include "game/progression/MedalBadge.h"
#include "game/progression/Medals.h"

namespace game {

void LevelButtonRecord::onStart() {
    show();
}

void LevelButtonRecord::show() {
    // Run on the first frame, after the button creator has named its copy.
    const std::string& name = object()->name();
    const size_t cut = name.find('_');
    if (cut == std::string::npos) return;
    const std::string level = name.substr(0, cut) + name.substr(cut + 1);
    const LevelStats s = LevelStats::read(level);
    // Named after the button, so each button's figures can be told apart by name.
    if (auto* t = stats.get()) {
        t->text = s.text();
        t->object()->setName(name + "Stats");
    }
    const MedalTimes* times = Medals::lookup(level);
    const Medal best = times && s.finished() ? Medals::medalFor(*times, s.bestSeconds()) : Medal::None;
    if (auto* b = badge.get()) {
        b->show(best);
        b->object()->setName(name + "Medal");
    }
    // The button's stars (its own key, which the level unlocker shows) are at least the best medal's:
    // bronze one, silver two, gold three. Stars given another way are never taken back.
    const int stars = static_cast<int>(best);
    auto& store = engine::prefs();
    if (stars > store.getInt(name, PrefKeys::DefaultLevelStars)) store.setInt(name, stars);
}

VELK_REFLECT(LevelButtonRecord, engine::Behaviour) {
    t.field("badge", &LevelButtonRecord::badge).field("stats", &LevelButtonRecord::stats);
}

}  // namespace game
