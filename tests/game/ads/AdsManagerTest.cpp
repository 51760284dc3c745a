/*
 * Runs the ads manager against the engine's ad service, with the overlays loaded from the game's
 * own template files. A test waits until ads are ready, asks the manager for one, answers it on
 * the service with "finish", "skip" or "fail", or lets its time run out, and then checks the
 * coins, the ready flag, the log and the overlay. The manager and the service are shared by the
 * tests through the fixture, and the settings must be in place before the manager is added. Delays
 * are short and counted in frames.
 */
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/ads/AdService.h"
#include "engine/core/World.h"
#include "game/ads/AdHelper.h"
#include "game/ads/AdsManager.h"
#include "game/progression/TotalCurrency.h"
#include "tests/game/uikit/UiKitFixture.h"

namespace {

using engine::AdService;
using game::AdsManager;
using uikit_test::UiKitWorld;

class Ads : public UiKitWorld {
  public:
    // The order matters: the templates and settings come first, then the service, and the manager
    // last, so that it finds both when it starts.
    void SetUp() override {
        UiKitWorld::SetUp();
        // The game's own overlays, so the service builds what a player sees.
        for (const char* t : {"AdInterstitial", "AdRewarded", "AdBanner"}) {
            std::ifstream in(std::filesystem::path(VELKMOTO_SOURCE_DIR) / "content/templates" /
                             (std::string(t) + ".json"));
            std::stringstream text;
            text << in.rdbuf();
            content.templ(t, text.str());
        }
        engine::AdSettings s;
        s.gameId = "1234567";
        // At 60 frames a second these delays are 12, 30 and 60 frames, which the frame counts in
        // the tests are chosen to exceed.
        s.firstReadyDelay = 0.2f;
        s.reloadDelay = 0.5f;
        s.bannerReadyDelay = 1.0f;
        engine::ContentSettings settings = engine::Application::settings();
        settings.ads = s;  // the manager takes the game id from the settings
        engine::Application::setSettings(settings);
        service = std::make_unique<AdService>(engine, s);
        // The engine gets a plain pointer; the fixture keeps ownership through the unique_ptr.
        engine.addSystem(service.get());
        engine::Object* o = world().createObject("AdsManager");
        manager = o->addComponent<AdsManager>();
        // Sits on the manager's object, so destroying that object removes both.
        helper = o->addComponent<game::AdHelper>();
    }
    // Undoes SetUp backwards: the manager goes while the service still exists, then the service
    // goes before the base fixture takes down the rest.
    void TearDown() override {
        world().destroyImmediate(manager->object());
        service.reset();
        UiKitWorld::TearDown();
    }
    // Allows up to 120 frames, about two seconds, which covers the first load and a reload. The
    // manager's flag speaks for the video, so the interstitial is asked for at the service itself.
    // A failed ASSERT here leaves this helper but not the calling test.
    void waitReady() {
        for (int i = 0; i < 120 && !manager->isRewwardReady; ++i) frame();
        ASSERT_TRUE(manager->isRewwardReady);
        ASSERT_TRUE(service->isReady("bikeint1"));
    }
    // Finds inactive objects too, unlike World::find.
    static engine::Object* below(engine::Object* root, const std::string& name) {
        // Depth first, with the root itself as a candidate. A null root gives null, so a failed
        // lookup can be passed straight in.
        if (!root || root->name() == name) return root;
        for (auto* c : root->transform().children())
            if (engine::Object* o = below(c->object(), name)) return o;
        return nullptr;
    }
    int coins() { return game::TotalCurrency::getCurrencyCount(); }

    std::unique_ptr<AdService> service;
    AdsManager* manager = nullptr;
    game::AdHelper* helper = nullptr;
};

// Finishing pays 250 coins, while skipping or failing pays nothing. Finishing and skipping clear
// the ready flag, but after a failure it stays set.
TEST_F(Ads, EachOutcomeOfAVideoHasItsEffect) {
    struct Case {
        const char* answer;
        int coins;
        bool readyAfter;
        const char* logged;
    };
    const Case cases[] = {{"finish", 250, false, "adverts: 'rewardedVideo' finished"},
                          {"skip", 0, false, "adverts: 'rewardedVideo' skipped"},
                          {"fail", 0, true, "The ad did not finish due to an error."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Payments add up, so the count goes back to zero before each outcome.
        engine::prefs().setInt("TotalCurrency", 0);
        waitReady();
        // Opened after the wait so that messages from loading do not count.
        engine::log::Capture log;
        manager->ShowVideoReward();
        EXPECT_EQ(service->showing(), "rewardedVideo");
        EXPECT_NE(world().find("AdRewarded"), nullptr) << "the overlay is up";
        frame();
        EXPECT_TRUE(service->answer(c.answer));
        frame();
        EXPECT_EQ(service->showing(), "");
        EXPECT_EQ(coins(), c.coins);
        EXPECT_EQ(manager->isRewwardReady, c.readyAfter);
        EXPECT_TRUE(log.contains(c.logged));
        EXPECT_EQ(world().find("AdRewarded"), nullptr) << "the overlay is gone";
        // One second, twice the reload delay, so the next case does not start in the middle of a
        // reload.
        for (int i = 0; i < 60; ++i) frame();
    }
}

TEST_F(Ads, AnInterstitialPaysToo_ASkippedOneClearsTheVideoUntilItIsReadyAgain) {
    waitReady();
    manager->showIntertialAd();
    EXPECT_EQ(service->showing(), "bikeint1");
    // The payment is made inside answer, as the coins are read on the next line without a frame.
    service->answer("finish");
    EXPECT_EQ(coins(), 250) << "any ad watched to the end pays";

    waitReady();
    manager->showIntertialAd();
    service->answer("skip");
    // The skipped ad was the interstitial, yet the flag for the video is cleared as well.
    EXPECT_FALSE(manager->isRewwardReady);
    manager->ShowVideoReward();
    EXPECT_EQ(service->showing(), "") << "no video until the service says it is ready again";
    waitReady();
    manager->ShowVideoReward();
    EXPECT_EQ(service->showing(), "rewardedVideo");
}

TEST_F(Ads, UnansweredAdsFinishWhenTheirTimeRunsOutInRealTimeAndTheSkipComesAfterTwoSeconds) {
    waitReady();
    world().time().timeScale = 0;  // the HUD paused the game; the ad's clock is real time
    manager->showIntertialAd();
    // The skip button starts inactive and World::find would miss it, so the search goes down from
    // the overlay.
    engine::Object* skip = below(world().find("AdInterstitial"), "AdSkip");
    ASSERT_NE(skip, nullptr);
    EXPECT_FALSE(skip->activeSelf());
    for (int i = 0; i < 150; ++i) frame();  // 2.5 s
    EXPECT_TRUE(skip->activeSelf());
    // After 2.5 of about five seconds the remaining time is shown rounded up to whole seconds.
    EXPECT_EQ(world().find("AdCountdown")->getComponent<engine::UiText>()->text, "Closes in 3");
    // 310 frames in all are about 5.17 s. Running out of time counts as watching to the end, so it
    // pays the same 250 coins.
    for (int i = 0; i < 160; ++i) frame();
    EXPECT_EQ(service->showing(), "");
    EXPECT_EQ(coins(), 250);
    EXPECT_EQ(world().time().timeScale, 0) << "the service leaves the time scale alone";
}

TEST_F(Ads, TwoBannerRoutinesShowOneBannerAndStoppingThemKeepsItDown) {
    // Two calls start two polls for the same banner; the canvas count below proves that they end
    // up showing a single one.
    manager->showMenuBanners();
    manager->showMenuBanners();
    EXPECT_FALSE(service->bannerUp());
    for (int i = 0; i < 90; ++i) frame();  // the banner is ready after 1 s; the polls see it
    EXPECT_TRUE(service->bannerUp());
    EXPECT_EQ(world().findObjectsOfType<engine::Canvas>().size(), 2u) << "the scene's canvas and one banner";

    helper->canShowAd(false);
    EXPECT_FALSE(service->bannerUp());
    EXPECT_FALSE(world().find("AdBannerStrip")) << "hidden";

    // Stopped before the banner is ready, neither poll shows it later.
    manager->showMenuBanners();
    helper->canShowAd(true);
    manager->destroyMenuBanners();
    // Runs for 1.5 s, longer than the banner's one-second delay, so a poll left running would have
    // had time to show it.
    for (int i = 0; i < 90; ++i) frame();
    EXPECT_FALSE(service->bannerUp());
}

TEST_F(Ads, TheBannerAndTheManagerSurviveASceneLoad) {
    manager->showMenuBanners();
    for (int i = 0; i < 90; ++i) frame();
    ASSERT_TRUE(service->bannerUp());
    ASSERT_TRUE(scenes->loadSceneNow("Beta"));
    frame();
    EXPECT_NE(world().find("BetaRoot"), nullptr);
    EXPECT_EQ(world().find("Canvas"), nullptr) << "the old scene is gone";
    engine::Object* strip = world().find("AdBannerStrip");
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->activeInHierarchy());
    EXPECT_TRUE(service->bannerUp());
    // The shared pointer still leads to the same manager, not to one made again by the new scene.
    EXPECT_EQ(AdsManager::instacne.get(), manager);
}

TEST_F(Ads, ABadGameIdShowsNothing) {
    // The manager read its game id when it was set up, so both it and the service are built again
    // with the bad one. They go in the same order as in TearDown.
    world().destroyImmediate(manager->object());
    engine::ContentSettings settings = engine::Application::settings();
    settings.ads.gameId = "12ab";
    engine::Application::setSettings(settings);
    service.reset();
    service = std::make_unique<AdService>(engine, settings.ads);
    engine.addSystem(service.get());
    engine::log::Capture log;
    // Stored in the fixture's member so that TearDown destroys this manager and not the one
    // already gone.
    manager = world().createObject("AdsManager")->addComponent<AdsManager>();
    // One second is five times the first ready delay, so an accepted id would have made placements
    // ready by now.
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_TRUE(log.contains("is not seven decimal digits"));
    EXPECT_TRUE(service->readyPlacements().empty());
}

}  // namespace

namespace {

TEST_F(Ads, ASecondManagerPassesItsCallsToTheLiveOneSoAnAdPaysOnce) {
    waitReady();
    engine::Object* again = world().createObject("AdsManagerAgain");
    auto* second = again->addComponent<AdsManager>();
    // A later manager does not take over the shared pointer. If both handled the result, the coins
    // below would be 500.
    EXPECT_EQ(AdsManager::instacne.get(), manager);
    second->ShowVideoReward();
    EXPECT_EQ(service->showing(), "rewardedVideo");
    service->answer("finish");
    EXPECT_EQ(coins(), 250);
    world().destroyImmediate(again);
}

}  // namespace
