#include "game/ads/AdHelper.h"

#include "engine/core/Reflection.h"
#include "game/ads/AdsManager.h"

namespace game {

VELK_REFLECT(AdHelper, engine::Behaviour) {
    t.field("hideBannerOnStart", &AdHelper::hideBannerOnStart).op("canShowAd", &AdHelper::canShowAd);
}

void AdHelper::onStart() {
    if (hideBannerOnStart) canShowAd(false);
}

void AdHelper::canShowAd(bool ads) {
    AdsManager* manager = AdsManager::instacne.get();
    if (!manager) return;
    if (ads)
        manager->showMenuBanners();
    else
        manager->destroyMenuBanners();
}

}  // namespace game
