#pragma once
// The coin wallet. The balance is the store's "TotalCurrency"; the wallet keeps a cache for its counter
// label. Every add and spend is committed to the store before the label changes, so a crash at any moment
// loses no coins that were shown.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/UiText.h"

namespace game {

class TotalCurrency : public engine::Behaviour {
  public:
    // The wallet that most recently ran its first frame; reads as empty once that wallet is gone, so use
    // grant()/spend() where a wallet may be missing.
    static inline engine::Handle<TotalCurrency> Static;

    engine::Handle<engine::UiText> TotalCurrencytext;
    std::int32_t totalCurrency = 0;

    void onStart() override;
    void onUpdate() override;

    void UpdateCurrency();
    void AddCurrency(std::int32_t AddingCurrency);
    void SubtractCurrency(std::int32_t SubtractingCurrency);
    // Erases the whole store (every key, not only the balance); the label is left as it is.
    void ClearCurrency();
    // The stored balance, read from the store each time.
    static std::int32_t getCurrencyCount();

    // Adds to (or takes from) the stored balance through the live wallet when there is one, so its label
    // follows; straight into the store when there is none. Returns the new balance.
    static std::int32_t grant(std::int32_t coins);
    static std::int32_t spend(std::int32_t coins) { return grant(coins == INT32_MIN ? INT32_MAX : -coins); }

  private:
    // stored := stored + delta, held within the 32-bit range rather than wrapping; committed on return.
    static std::int32_t addStored(std::int64_t delta);
};

}  // namespace game
