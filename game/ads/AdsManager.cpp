#include "game/ads/AdsManager.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "game/ads/WatchVideoToContinueGame.h"
#include "game/ads/WatchVideoToGetCoins.h"
#include "game/ads/videoUnlockLevel.h"
#include "game/core/VelkEvents.h"
#include "game/progression/TotalCurrency.h"

namespace game {

VELK_REFLECT(AdsManager, Velk) {
    t.field("adsAppID", &AdsManager::adsAppID)
        .field("ad1", &AdsManager::ad1)
        .field("rewardID1", &AdsManager::rewardID1)
        .field("bannerID", &AdsManager::bannerID)
        .field("isRewwardReady", &AdsManager::isRewwardReady)
        .op("showIntertialAd", &AdsManager::showIntertialAd)
        .op("ShowVideoReward", &AdsManager::ShowVideoReward)
        .op("showMenuBanners", &AdsManager::showMenuBanners)
        .op("destroyMenuBanners", &AdsManager::destroyMenuBanners);
}

engine::AdService* AdsManager::sdk() const {
    return object() ? world().service<engine::AdService>() : nullptr;
}

void AdsManager::onCreate() {
    // The screen never dims while the game runs (Screen::neverSleep): SDL keeps the screen saver off.
    isRewwardReady = false;
    // One manager for the whole run. A second one (its scene loaded again) hands its calls to the live one:
    // were it to listen as well, every finished ad would pay twice.
    if (AdsManager* live = instacne.get(); live && live != this) {
        engine::log::info("an advert manager is already live; this one passes its calls on");
        return;
    }
    instacne = engine::Handle<AdsManager>(this);
    world().dontDestroyOnLoad(object());
    // The settings only fill a gap: an id given in the scene wins.
    if (adsAppID.empty()) adsAppID = engine::Application::settings().ads.gameId;
    if (engine::AdService* ads = sdk()) {
        // Listening starts before initialize, so a callback made during initialisation is not
        // missed.
        ads->addListener(this);
        listeningTo_ = ads;
        ads->initialize(adsAppID);
    } else {
        engine::log::warning("no advert service in this run: adverts are off");
    }
}

void AdsManager::onEnable() {
    Velk::onEnable();
    if (instacne.get() != this) return;
    subscribe(VelkEvents::CheckIfVideoAvailable, &AdsManager::answerVideoCheck);
    subscribe(VelkEvents::showVideo, &AdsManager::showVideoFor);
}

void AdsManager::answerVideoCheck(const Sender& sender, const EventArgs&) {
    engine::AdService* ads = sdk();
    const bool ready = ads && ads->isReady(rewardID1) && ads->showing().empty();
    VelkEvents::isVideoAvailableToShow = ready;
    if (auto* asker = dynamic_cast<Velk*>(sender.behaviour())) asker->IsVideoAdAvailable(ready);
}

void AdsManager::showVideoFor(const Sender& sender, const EventArgs&) {
    engine::AdService* ads = sdk();
    if (!ads || !ads->isReady(rewardID1) || !ads->showing().empty()) return;
    offerWaiting_ = true;
    offerName_ = sender.textValue() ? *sender.textValue() : std::string();
    ads->show(rewardID1);
}

void AdsManager::rewardOffer() {
    const std::string name = std::exchange(offerName_, {});
    if (!offerWaiting_) return;
    offerWaiting_ = false;
    // The coins are paid for every finished video; an offer adds its own reward.
    if (!name.empty()) {
        for (auto* offer : world().findObjectsOfType<videoUnlockLevel>())
            if (offer->object()->name() == name) offer->OnVideoWatched();
        return;
    }
    for (auto* offer : world().findObjectsOfType<WatchVideoToContinueGame>()) offer->afterWatchedVideo();
    for (auto* offer : world().findObjectsOfType<WatchVideoToGetCoins>()) offer->afterWatchedVideo();
}

void AdsManager::onDestroy() {
    // The remembered pointer is used only while the world still offers that same service; one that
    // was replaced or removed may no longer exist.
    if (listeningTo_ && sdk() == listeningTo_) listeningTo_->removeListener(this);
    listeningTo_ = nullptr;
}

// Falls back to this manager when none is registered, so callers need no null test. Forwarding
// goes one step deep, because on the live manager live() returns itself.
AdsManager* AdsManager::live() {
    AdsManager* l = instacne.get();
    return l ? l : this;
}

void AdsManager::showIntertialAd() {
    if (live() != this) return live()->showIntertialAd();
    if (engine::AdService* ads = sdk(); ads && ads->isReady(ad1)) ads->show(ad1);
}

void AdsManager::ShowVideoReward() {
    if (live() != this) return live()->ShowVideoReward();
    if (engine::AdService* ads = sdk(); ads && isRewwardReady) ads->show(rewardID1);
}

// Asks every half second until the banner is ready, shows it and ends. Without a service it goes
// on waiting until its routine is stopped.
engine::Routine AdsManager::ShowBannerWhenReady() {
    while (true) {
        engine::AdService* ads = sdk();
        if (ads && ads->isReady(bannerID)) {
            ads->setBannerPosition(engine::BannerPosition::TopCenter);
            ads->showBanner(bannerID);
            co_return;
        }
        co_await engine::WaitSeconds{0.5f};
    }
}

void AdsManager::showMenuBanners() {
    if (live() != this) return live()->showMenuBanners();
    startRoutine(ShowBannerWhenReady());
}

void AdsManager::destroyMenuBanners() {
    if (live() != this) return live()->destroyMenuBanners();
    // The wait is stopped before hiding; otherwise a banner that became ready later would still
    // appear after it was dismissed.
    stopAllRoutines();
    if (engine::AdService* ads = sdk()) ads->hideBanner(false);
}

void AdsManager::onAdReady(const std::string& placement) {
    // Other placements become ready too, and they must not unlock the rewarded video.
    if (placement != rewardID1) return;
    engine::log::info("Rewarded video is ready");
    isRewwardReady = true;
}

void AdsManager::onAdStarted(const std::string&) {}

void AdsManager::onAdError(const std::string&) {}

void AdsManager::onAdFinished(const std::string&, engine::AdResult result) {
    switch (result) {
        case engine::AdResult::Failed:
            engine::log::warning("The ad did not finish due to an error.");
            break;
        case engine::AdResult::Skipped:
            isRewwardReady = false;
            break;
        case engine::AdResult::Finished:
            isRewwardReady = false;
            // Through the wallet when one is up, so its counter follows; straight into the store if not.
            TotalCurrency::grant(kRewardCoins);
            rewardOffer();
            break;
    }
}

}  // namespace game
