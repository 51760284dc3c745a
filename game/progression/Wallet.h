#pragma once
// Spending from the coin balance together with what the coins buy, in one save-store transaction.
#include <string>
#include <utility>
#include <vector>

namespace game::Wallet {

// The stored balance.
int balance();
// Stores balance − price and the given entries in one transaction, then refreshes the wallet's label.
// The caller has checked that the price is affordable.
void spend(int price, const std::vector<std::pair<std::string, int>>& alongWith);

}  // namespace game::Wallet
