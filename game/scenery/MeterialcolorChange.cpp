#include "game/scenery/MeterialcolorChange.h"

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"

namespace game {

void MeterialcolorChange::onStart() {
    if (Colors.empty()) return;
    const int n = static_cast<int>(Colors.size());
    for (auto& m : materials) {
        // The draw's upper bound is excluded: the last colour is never picked.
        const int i = engine::random().range(0, n - 1);
        if (m) m->material().setColor("_TintColor", Colors[static_cast<size_t>(i)]);
    }
}

VELK_REFLECT(MeterialcolorChange, engine::Behaviour) {
    t.field("materials", &MeterialcolorChange::materials).field("Colors", &MeterialcolorChange::Colors);
}

}  // namespace game
