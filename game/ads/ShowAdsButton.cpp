/*
 * While enabled, listens for clicks on the button of its own object, and takes its handler off
 * again when disabled. Each click looks up the live ad manager at that moment, so a click with no
 * manager does nothing.
 */
#include "game/ads/ShowAdsButton.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/ui/UiButton.h"
#include "game/ads/AdsManager.h"

namespace game {

void ShowAdsButton::onEnable() {
    engine::UiButton* b = getComponent<engine::UiButton>();
    if (!b) {
        engine::log::warning("ShowAdsButton on '" + object()->name() + "' has no button to hear");
        return;
    }
    button_ = b;
    handler_ = b->clickHandlers.add([] {
        if (AdsManager* ads = AdsManager::instacne.get()) ads->showIntertialAd();
    });
}

void ShowAdsButton::onDisable() {
    if (engine::UiButton* b = button_.get()) b->clickHandlers.remove(handler_);
    button_.reset();
    handler_ = 0;
}

VELK_REFLECT(ShowAdsButton, engine::Behaviour) {}

}  // namespace game
