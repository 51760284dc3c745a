#include "game/progression/Wallet.h"

#include "engine/prefs/Prefs.h"
#include "game/core/PrefKeys.h"
#include "game/progression/TotalCurrency.h"

namespace game::Wallet {

int balance() {
    return engine::prefs().getInt(PrefKeys::TotalCurrency, PrefKeys::DefaultTotalCurrency);
}

Purchase spend(int price, const std::string& key, int value) {
    // What was checked when the dialog opened may be stale by the time it is confirmed: checked again here,
    // on the stored values, inside the transaction that spends.
    Purchase outcome = Purchase::Bought;
    const bool saved = engine::prefs().update([&](engine::Prefs::Transaction& t) {
        const int coins = t.getInt(PrefKeys::TotalCurrency, PrefKeys::DefaultTotalCurrency);
        if (t.getInt(key, 0) >= value) {
            outcome = Purchase::AlreadyOwned;
        } else if (coins < price) {
            outcome = Purchase::TooFewCoins;
        } else {
            t.setInt(PrefKeys::TotalCurrency, coins - price);
            t.setInt(key, value);
        }
    });
    if (TotalCurrency* wallet = TotalCurrency::Static.get()) wallet->UpdateCurrency();
    return outcome == Purchase::Bought && !saved ? Purchase::NotSaved : outcome;
}

}  // namespace game::Wallet
