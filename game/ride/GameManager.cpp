#include "game/ride/GameManager.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/scenes/Template.h"
#include "game/core/PrefKeys.h"
#include "game/core/ReplayStart.h"
#include "game/core/VelkEvents.h"

namespace game {

void GameManager::onEnable() {
    subscriptions_.add(VelkEvents::OnGameStart, this, &GameManager::GameStart);
    subscriptions_.add(VelkEvents::OnGameEnd, this, &GameManager::GameEnd);
    if (engine::Object* existing = world().findWithTag("Player")) {
        Player = existing;
        return;
    }
    int i = ReplayStart::rider();
    auto usable = [this](int k) {
        return k >= 0 && k < static_cast<int>(playerTemplates.size()) && playerTemplates[k] &&
               playerTemplates[k]->root();
    };
    if (!usable(i)) {
        engine::log::error("GameManager has no rider template for \"PlayerIndex\" " + std::to_string(i) +
                           "; using the first");
        i = 0;
        if (!usable(i)) return;
    }
    // The template's own position and rotation.
    Player = world().instantiate(*playerTemplates[i]->root());
}

void GameManager::onDisable() {
    subscriptions_.clear();
}

VELK_REFLECT(GameManager, engine::Behaviour) {
    t.field("playerTemplates", &GameManager::playerTemplates).field("Player", &GameManager::Player);
}

}  // namespace game
