/*
 * Plays the tween groups that a PlayMenuTween event names. The event's text is searched for in
 * each group's MenuName, and each match has its tweeners reversed and started.
 */
#include "game/menus/MenusTweenHolder.h"

#include <utility>

#include "engine/core/World.h"
#include "game/core/VelkEvents.h"
#include "game/uikit/VelkTweener.h"

namespace game {

VELK_RECORD(MenuTween) {
    t.field("MenuName", &MenuTween::MenuName).field("tweens", &MenuTween::tweens);
}

void MenuTween::PlayTween() {
    for (auto& handle : tweens) {
        VelkTweener* tw = handle.get();
        if (!tw) continue;
        // Swapped even when the tweener refuses a start this soon after the last one.
        std::swap(tw->tweenBegin, tw->tweenFinish);
        // A delay set on a tweener is cleared for good at its first replay, so it can only hold
        // back the start motion.
        tw->delayTime = 0;
        tw->beginTween();
    }
}

void MenusTweenHolder::onEnable() {
    Velk::onEnable();
    subscribe(VelkEvents::PlayMenuTween, &MenusTweenHolder::PlayMenuTween);
    world().time().timeScale = 1;
}

void MenusTweenHolder::PlayMenuTween(const Sender& sender, const EventArgs&) {
    const std::string name = sender.text();
    // A substring is enough: "LevelSelection" would also play a group named "LevelSelectionTitle".
    for (MenuTween& group : MenuTweens)
        if (group.MenuName.find(name) != std::string::npos) group.PlayTween();
}

VELK_REFLECT(MenusTweenHolder, Velk) {
    t.field("MenuTweens", &MenusTweenHolder::MenuTweens);
}

}  // namespace game
