#pragma once
// The game's one link to the advertising service: initialises it, hears its callbacks, shows
// interstitials and rewarded videos on request, keeps the menu banner up, and pays 250 coins for any ad
// watched to the end. One manager lives for the whole run, reached through `instacne`.
#include <string>

#include "engine/ads/AdService.h"
#include "engine/core/Handle.h"
#include "game/core/Velk.h"

namespace game {

class AdsManager : public Velk, public engine::AdListener {
  public:
    static constexpr int kRewardCoins = 250;
    // The live manager; empty before the first one is created.
    static inline engine::Handle<AdsManager> instacne;

    std::string adsAppID;  // from the content settings when the scene leaves it empty
    std::string ad1 = "bikeint1";
    std::string rewardID1 = "rewardedVideo";
    std::string bannerID = "baner";
    bool isRewwardReady = false;

    void onCreate() override;
    void onEnable() override;
    void onDestroy() override;

    void showIntertialAd();
    void ShowVideoReward();
    engine::Routine ShowBannerWhenReady();
    void showMenuBanners();
    void destroyMenuBanners();

    void onAdReady(const std::string& placement) override;
    void onAdStarted(const std::string& placement) override;
    void onAdError(const std::string& message) override;
    void onAdFinished(const std::string& placement, engine::AdResult result) override;

    // The offers' questions on the hub: whether a rewarded video is ready (the answer goes to the asking
    // behaviour and to VelkEvents::isVideoAvailableToShow), and please show one; the offer that asked is
    // rewarded when the video is watched to the end.
    void answerVideoCheck(const Sender& sender, const EventArgs& args);
    void showVideoFor(const Sender& sender, const EventArgs& args);

  private:
    engine::AdService* sdk() const;
    void rewardOffer();
    bool offerWaiting_ = false;
    std::string offerName_;  // the level offer that asked, by its object's name; empty: the page's offer
    // The manager that serves calls: the live one, or this one while there is none.
    AdsManager* live();
    engine::AdService* listeningTo_ = nullptr;
};

}  // namespace game
