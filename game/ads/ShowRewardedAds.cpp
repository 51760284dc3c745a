/*
 * Forwards a scene-bound click to whichever ad manager is live at that moment; without one the
 * click does nothing.
 */
#include "game/ads/ShowRewardedAds.h"

#include "engine/core/Reflection.h"
#include "game/ads/AdsManager.h"

namespace game {

void ShowRewardedAds::showRewardAds() {
    if (AdsManager* ads = AdsManager::instacne.get()) ads->ShowVideoReward();
}

VELK_REFLECT(ShowRewardedAds, engine::Behaviour) {
    t.op("showRewardAds", &ShowRewardedAds::showRewardAds);
}

}  // namespace game
