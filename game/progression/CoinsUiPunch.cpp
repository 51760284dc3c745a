/*
 * Shows a running "+N" count of coins picked up in quick succession. A VelkTweenCall event whose
 * text contains "atomPunch" leads to playCoinsCount, which raises the count, plays the tween and
 * schedules a fade and a reset. Pickups count only after onStart has found the tweener on this
 * object.
 */
#include "game/progression/CoinsUiPunch.h"

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "game/core/VelkEvents.h"
#include "game/uikit/VelkTweener.h"

namespace game {

VELK_REFLECT(CoinsUiPunch, Velk) {
    t.field("ui", &CoinsUiPunch::ui)
        .field("count", &CoinsUiPunch::count)
        .op("playCoinsCount", &CoinsUiPunch::playCoinsCount)
        .op("LateFadeToZero", &CoinsUiPunch::LateFadeToZero)
        .op("ResetUI", &CoinsUiPunch::ResetUI);
}

void CoinsUiPunch::onEnable() {
    subscribe(VelkEvents::VelkTweenCall, &CoinsUiPunch::PunchCoinUI);
}

void CoinsUiPunch::onDisable() {
    cancelInvoke("ResetUI");
    unsubscribeAll();
}

void CoinsUiPunch::onStart() {
    tween = engine::Handle<VelkTweener>(getComponent<VelkTweener>());
    ResetUI();
}

void CoinsUiPunch::PunchCoinUI(const Sender& sender, const EventArgs&) {
    if (sender.text().find("atomPunch") != std::string::npos) playCoinsCount();
}

void CoinsUiPunch::playCoinsCount() {
    engine::UiText* label = ui.get();
    VelkTweener* t = tween.get();
    if (!label || !t) return;
    ++count;
    t->beginTween();
    label->crossFadeAlpha(1, 0.01f, true);
    label->text = "+" + std::to_string(count);
    // Each pickup puts the reset off: with coins at 0 s and 0.3 s the count reaches 2, and it goes
    // back to 0 at 0.8 s instead of 0.5 s.
    cancelInvoke("ResetUI");
    // The fade starts at 0.4 s and takes 0.1 s, so it ends just as ResetUI empties the text.
    invoke("LateFadeToZero", 0.4f);
    invoke("ResetUI", 0.5f);
}

void CoinsUiPunch::LateFadeToZero() {
    if (engine::UiText* label = ui.get()) label->crossFadeAlpha(0, 0.1f, true);
}

void CoinsUiPunch::ResetUI() {
    if (engine::UiText* label = ui.get()) label->text = " ";
    count = 0;
}

}  // namespace game
