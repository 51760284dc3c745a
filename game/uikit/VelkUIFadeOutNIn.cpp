/*
 * Enabling the component first hides the images and texts under its object, if so configured, and
 * starts the chosen fade after Delay. Both steps go through changeImageNText, which hands the
 * children a target alpha and a duration; the UI components do the fading.
 */
#include "game/uikit/VelkUIFadeOutNIn.h"

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace game {

VELK_ENUM(FadeType, "FadeIn", "FadeOut", "Fade0To1to0")

VELK_REFLECT(VelkUIFadeOutNIn, engine::Behaviour) {
    t.field("fadeType", &VelkUIFadeOutNIn::fadeType)
        .field("TimeDuration", &VelkUIFadeOutNIn::TimeDuration)
        .field("TimeStayAt1", &VelkUIFadeOutNIn::TimeStayAt1)
        .field("Delay", &VelkUIFadeOutNIn::Delay)
        .field("SetAlphaToZeroOnEnable", &VelkUIFadeOutNIn::SetAlphaToZeroOnEnable)
        .op("SetAlphaToZero", &VelkUIFadeOutNIn::SetAlphaToZero)
        .op("BeginAlpha", &VelkUIFadeOutNIn::BeginAlpha);
}

void VelkUIFadeOutNIn::onEnable() {
    if (SetAlphaToZeroOnEnable) SetAlphaToZero();
    engine::Handle<VelkUIFadeOutNIn> self(this);
    // The handle is resolved when the delay is over, so a component that is gone by then is
    // skipped.
    schedule(
        [self] {
            if (auto* f = self.get()) f->BeginAlpha();
        },
        Delay);
}

void VelkUIFadeOutNIn::SetAlphaToZero() {
    // Almost transparent rather than exactly 0, and reached in a hundredth of a second.
    changeImageNText(0.01f, 0.01f);
}

void VelkUIFadeOutNIn::changeImageNText(float alpha, float duration) {
    for (auto* im : object()->getComponentsInChildren<engine::UiImage>())
        im->crossFadeAlpha(alpha, duration, true);
    for (auto* tx : object()->getComponentsInChildren<engine::UiText>())
        tx->crossFadeAlpha(alpha, duration, true);
}

void VelkUIFadeOutNIn::BeginAlpha() {
    switch (fadeType) {
        case FadeType::FadeIn:
            changeImageNText(1, TimeDuration);
            break;
        case FadeType::FadeOut:
            changeImageNText(0, TimeDuration);
            break;
        case FadeType::Fade0To1to0: {
            SetAlphaToZero();
            changeImageNText(1, TimeDuration);
            engine::Handle<VelkUIFadeOutNIn> self(this);
            // TimeStayAt1 counts from the start of the rise, not from its end: with the default 4
            // and 4 the drop is due just as the rise finishes. The drop takes 0.01 seconds, not
            // TimeDuration.
            schedule(
                [self] {
                    if (auto* f = self.get()) f->SetAlphaToZero();
                },
                TimeStayAt1);
            break;
        }
    }
}

}  // namespace game
