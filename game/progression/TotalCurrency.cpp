#include "game/progression/TotalCurrency.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Prefs.h"
#include "game/core/PrefKeys.h"

namespace game {

VELK_REFLECT(TotalCurrency, engine::Behaviour) {
    t.field("TotalCurrencytext", &TotalCurrency::TotalCurrencytext)
        .field("totalCurrency", &TotalCurrency::totalCurrency)
        .op("UpdateCurrency", &TotalCurrency::UpdateCurrency)
        .op("AddCurrency", &TotalCurrency::AddCurrency)
        .op("SubtractCurrency", &TotalCurrency::SubtractCurrency)
        .op("ClearCurrency", &TotalCurrency::ClearCurrency);
}

std::int32_t TotalCurrency::getCurrencyCount() {
    return engine::prefs().getInt(PrefKeys::TotalCurrency, PrefKeys::DefaultTotalCurrency);
}

std::int32_t TotalCurrency::addStored(std::int64_t delta) {
    std::int64_t sum = 0;
    std::int32_t balance = 0;
    // Read and written in one transaction: another writer's change in between is added to, not lost.
    engine::prefs().update([&](engine::Prefs::Transaction& t) {
        sum = std::int64_t{t.getInt(PrefKeys::TotalCurrency, PrefKeys::DefaultTotalCurrency)} + delta;
        balance = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
        t.setInt(PrefKeys::TotalCurrency, balance);
    });
    if (balance != sum) engine::log::warning("coin balance held at " + std::to_string(balance));
    return balance;
}

void TotalCurrency::UpdateCurrency() {
    // The cache follows the store only through this call, so code that writes the balance by
    // another route must call it afterwards.
    totalCurrency = getCurrencyCount();
    if (engine::UiText* label = TotalCurrencytext.get()) label->text = std::to_string(totalCurrency);
}

void TotalCurrency::AddCurrency(std::int32_t AddingCurrency) {
    addStored(AddingCurrency);
    UpdateCurrency();
}

void TotalCurrency::SubtractCurrency(std::int32_t SubtractingCurrency) {
    // Widened before the minus sign, because the lowest 32-bit value has no positive 32-bit
    // counterpart.
    addStored(-std::int64_t{SubtractingCurrency});
    UpdateCurrency();
}

void TotalCurrency::ClearCurrency() {
    engine::prefs().deleteAll();
}

std::int32_t TotalCurrency::grant(std::int32_t coins) {
    if (TotalCurrency* wallet = Static.get()) {
        wallet->AddCurrency(coins);
        // AddCurrency has just refreshed the cache from the store, so this is the clamped balance
        // and not merely the old one plus coins.
        return wallet->totalCurrency;
    }
    return addStored(coins);
}

void TotalCurrency::onStart() {
    UpdateCurrency();
    Static = engine::Handle<TotalCurrency>(this);
    // A starting wallet also returns the world to normal speed, whatever time scale was set
    // before.
    world().time().timeScale = 1;
}

void TotalCurrency::onUpdate() {
    // Every desktop player has a keyboard: these keys would be a trap outside a developer's run.
    if (!engine::Application::isDeveloper()) return;
    auto* input = world().service<engine::Input>();
    if (!input) return;
    if (input->getKeyDown(engine::Key::P)) AddCurrency(100000);
    if (input->getKeyDown(engine::Key::Q)) {
        engine::log::warning("developer key Q: the whole save store is erased");
        ClearCurrency();
    }
}

}  // namespace game
