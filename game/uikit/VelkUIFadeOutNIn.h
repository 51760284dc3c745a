#pragma once
// Fades every image and text under its object in, out, or in and out again, on real time (so it runs
// while the game is paused).
#include <cstdint>

#include "engine/core/Behaviour.h"

namespace game {

enum class FadeType : int32_t { FadeIn = 0, FadeOut = 1, Fade0To1to0 = 2 };

class VelkUIFadeOutNIn : public engine::Behaviour {
  public:
    FadeType fadeType = FadeType::FadeIn;
    float TimeDuration = 4;
    float TimeStayAt1 = 4;
    float Delay = 0;
    bool SetAlphaToZeroOnEnable = true;

    void onEnable() override;
    void SetAlphaToZero();
    void BeginAlpha();
    void changeImageNText(float alpha, float TimeDuration);
};

}  // namespace game
