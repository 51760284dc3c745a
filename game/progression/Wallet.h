#pragma once
// Spending from the coin balance together with what the coins buy, in one save-store transaction.
#include <string>

namespace game::Wallet {

// The stored balance.
int balance();

enum class Purchase { Bought, AlreadyOwned, TooFewCoins, NotSaved };

// Buys `key` = `value` for `price`: in one read-modify-write of the stored values, and only when at that
// moment the key holds less than `value` (not owned yet, the row not that far) and the balance covers the
// price. Refreshes the wallet's label. NotSaved: bought, but the file could not take it yet (kept pending).
Purchase spend(int price, const std::string& key, int value);

}  // namespace game::Wallet
