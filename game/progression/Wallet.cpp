/*
 * Reads and spends the stored balance without needing a live wallet; if there is one, it is
 * refreshed after the store is written.
 */
#include "game/progression/Wallet.h"

#include "engine/prefs/Prefs.h"
#include "game/core/PrefKeys.h"
#include "game/progression/TotalCurrency.h"

namespace game::Wallet {

int balance() {
    return engine::prefs().getInt(PrefKeys::TotalCurrency, PrefKeys::DefaultTotalCurrency);
}

void spend(int price, const std::vector<std::pair<std::string, int>>& alongWith) {
    std::vector<std::pair<std::string, int>> values = alongWith;
    // Joins the caller's entries so that one setInts call writes them all.
    values.emplace_back(PrefKeys::TotalCurrency, balance() - price);
    engine::prefs().setInts(values);
    if (TotalCurrency* wallet = TotalCurrency::Static.get()) wallet->UpdateCurrency();
}

}  // namespace game::Wallet
