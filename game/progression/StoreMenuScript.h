#pragma once
#include "game/core/Velk.h"

namespace game {

// The store's insufficient-funds dialog: "ok" sends the dialog away and brings the store back.
class StoreMenuScript : public Velk {
  public:
    void OnButtonClick(const Sender& sender, const EventArgs& args) override;
};

}  // namespace game
