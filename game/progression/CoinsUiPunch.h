#pragma once
// The "+N" label that pops on each coin pickup of a quick run and clears 0.5 s after the last one.
#include <cstdint>

#include "engine/core/Handle.h"
#include "engine/ui/UiText.h"
#include "game/core/Velk.h"

namespace game {

class VelkTweener;

class CoinsUiPunch : public Velk {
  public:
    engine::Handle<engine::UiText> ui;
    int32_t count = 0;

    void onEnable() override;
    void onDisable() override;
    void onStart() override;

    void PunchCoinUI(const Sender& sender, const EventArgs& args);
    void playCoinsCount();
    void LateFadeToZero();
    void ResetUI();

  private:
    engine::Handle<VelkTweener> tween;
};

}  // namespace game
