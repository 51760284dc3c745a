/*
 * Counts a coin once when the player enters it, announces the pickup by events and switches the
 * coin off. The HUD and the sound are reached only through VelkEvents, so the coin needs no handle
 * to either.
 */
#include "game/pickups/CoinPickup.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/core/VelkEvents.h"
#include "game/core/VelkHelper.h"

namespace game {

void CoinPickup::onTriggerEnter(engine::Collider& other) {
    // Two of the bike's colliders can enter in one step: the coin counts once.
    if (collected || !VelkHelper::isPlayer(other)) return;
    // Set before the events are raised, so that nothing they set off can count this coin again.
    collected = true;
    VelkEvents::VelkTweenCall.raise(Sender(ScriptName), EventArgs{});
    if (!Sound.empty()) VelkEvents::PlaySingleShotSound.raise(Sender(Sound), EventArgs{});
    object()->setActive(false);
}

void CoinPickup::fillDump(engine::DumpJson& dump, engine::World& world) {
    // Collected coins are inactive, so the search has to reach inactive objects or the count would
    // miss them.
    const auto coins = world.findObjectsOfType<CoinPickup>(true);
    if (coins.empty()) return;
    int collected = 0;
    for (auto* c : coins) collected += c->collected ? 1 : 0;
    dump["coins"] = {{"collected", collected}, {"total", static_cast<int>(coins.size())}};
}

VELK_REFLECT(CoinPickup, engine::Behaviour) {
    t.field("ScriptName", &CoinPickup::ScriptName)
        .field("Sound", &CoinPickup::Sound)
        .field("collected", &CoinPickup::collected);
}

}  // namespace game
