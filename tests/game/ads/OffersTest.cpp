// The rewarded-video offers on their own, with nothing answering their video requests (the advert manager
// answers them in the game), and with a stand-in answerer where the request's shape matters.
#include <gtest/gtest.h>

#include "engine/ads/AdService.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/LinkOpener.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/ads/AdsManager.h"
#include "game/ads/OpenURL.h"
#include "game/ads/ShowAdsButton.h"
#include "game/ads/ShowRewardedAds.h"
#include "game/ads/WatchVideoToContinueGame.h"
#include "game/ads/WatchVideoToGetCoins.h"
#include "game/ads/videoUnlockLevel.h"
#include "game/core/EventSubscriptions.h"
#include "game/core/VelkButtonEvents.h"
#include "game/core/VelkEvents.h"

using namespace engine;
using game::VelkEvents;

namespace {

// Writes down the requests that the offers raise. The sender's text follows the colon, so a
// request without a sender is stored as plain "showVideo:".
class Requests : public Component {
  public:
    std::vector<std::string> seen;
    bool answerAvailable = false;
    Requests() {
        subscriptions.add(VelkEvents::showVideo, this, &Requests::Video);
        subscriptions.add(VelkEvents::OnPlayerRespawn, this, &Requests::Respawn);
    }
    game::EventSubscriptions subscriptions;
    void Video(const game::Sender& s, const game::EventArgs&) { seen.push_back("showVideo:" + s.text()); }
    void Respawn(const game::Sender&, const game::EventArgs&) { seen.push_back("OnPlayerRespawn"); }
};

class Offers : public testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60;
    // Raises the shared button event under the given name, so no button object is needed and
    // whoever subscribes compares the name itself.
    void click(const std::string& button) { game::VelkButtonEvents::buttonUp.raise(game::Sender(button)); }
    // Adding 0.5 rounds to the nearest frame. Without it, a quotient such as 149.9999 for 2.5 s
    // would be cut to 149 frames.
    void seconds(double s) { engine.run(static_cast<int>(s / kFrame + 0.5), kFrame); }
    World& w() { return engine.world(); }

    // Declared first, so it is built before the recorder and destroyed after it.
    Engine engine;
    Requests requests;
};

}  // namespace

TEST_F(Offers, TheContinueOfferCountsDownForTenSecondsThenGivesWayToTheGameOverCard) {
    Object* gameOver = w().createObject("GameOverCard");
    gameOver->setActive(false);
    Object* hud = w().createObject("HUD");
    hud->setActive(false);
    Object* panel = w().createObject("ContinueOffer");
    // Kept inactive until its fields are set, because the offer prepares its display when the
    // panel is switched on. The other offer tests do the same.
    panel->setActive(false);
    auto* offer = panel->addComponent<game::WatchVideoToContinueGame>();
    offer->fillmage = w().createObject("Ring", panel)->addComponent<UiImage>();
    offer->counter = w().createObject("Count", panel)->addComponent<UiText>();
    offer->gameEnd = gameOver;
    offer->Watchvediomenu = panel;
    offer->HUD = hud;
    // A fill other than zero, so the check after activation proves that the offer resets it.
    offer->fillmage->setFillAmount(0.7f);
    panel->setActive(true);
    EXPECT_EQ(offer->fillmage->fillAmount(), 0) << "the ring starts empty";
    engine.frame(kFrame);
    EXPECT_EQ(offer->counter->text, "20");
    // The counter drops by one every half second: from 20, 2.5 s take off five, and ten seconds
    // bring it to 0.
    seconds(2.5);
    EXPECT_EQ(offer->counter->text, "15");

    // With the time scale at 0 the frames still run, so this shows that the countdown uses game
    // time.
    engine.world().time().timeScale = 0;
    seconds(5);
    EXPECT_EQ(offer->counter->text, "15") << "it stands still while the game clock is stopped";
    engine.world().time().timeScale = 1;

    click("WatchVideo");
    EXPECT_EQ(requests.seen, std::vector<std::string>{"showVideo:"}) << "asked with no sender";
    click("WatchVideoNow");
    EXPECT_EQ(requests.seen.size(), 1u) << "the whole name is compared";

    // 2.5 + 7.6 s is just past the ten seconds. The five paused seconds do not count, and neither
    // does the earlier click, which left the countdown running.
    seconds(7.6);
    EXPECT_EQ(offer->counter->text, "0");
    EXPECT_TRUE(gameOver->activeSelf());
    EXPECT_FALSE(panel->activeSelf());

    // Works although the panel is already closed: it raises the respawn event and brings back the
    // HUD.
    offer->afterWatchedVideo();
    EXPECT_EQ(requests.seen.back(), "OnPlayerRespawn");
    EXPECT_TRUE(hud->activeSelf());
}

TEST_F(Offers, TheCoinOfferShowsWhetherAVideoIsAvailable) {
    Object* panel = w().createObject("FreeCoins");
    panel->setActive(false);
    auto* offer = panel->addComponent<game::WatchVideoToGetCoins>();
    offer->VideoAvailable = w().createObject("Available", panel);
    offer->NoAvailable = w().createObject("NotAvailable", panel);
    panel->setActive(true);
    EXPECT_FALSE(offer->VideoAvailable->activeSelf()) << "nothing says a video is there";
    EXPECT_TRUE(offer->NoAvailable->activeSelf());

    click("Watch");
    EXPECT_EQ(requests.seen, std::vector<std::string>{"showVideo:"}) << "the button asks for a video";
    requests.seen.clear();

    // An answerer that sets the hub's flag turns the display round on the next ask.
    VelkEvents::isVideoAvailableToShow = true;
    offer->ShowVideo();
    EXPECT_EQ(requests.seen, std::vector<std::string>{"showVideo:"});
    EXPECT_TRUE(offer->VideoAvailable->activeSelf());
    EXPECT_FALSE(offer->NoAvailable->activeSelf());
}

TEST_F(Offers, TheLevelOfferFillsItsTextAndMovesOnOneLevelPerVideo) {
    Object* levels = w().createObject("LevelSelection");
    levels->setActive(false);
    Object* panel = w().createObject("UnlockOffer");
    panel->setActive(false);
    auto* offer = panel->addComponent<game::videoUnlockLevel>();
    offer->infoText = w().createObject("Info", panel)->addComponent<UiText>();
    offer->buttonText = w().createObject("ButtonLabel", panel)->addComponent<UiText>();
    offer->LevelSelMenu = levels;
    // The placeholder stands in the text twice, which checks that both are replaced and not just
    // the first.
    offer->infoText->text = "Watch a video to finish ##### with three stars (#####)";

    panel->setActive(true);
    EXPECT_EQ(offer->offeredLevel(), "Level_2") << "a player who never watched is offered level 2";
    EXPECT_EQ(offer->infoText->text, "Watch a video to finish Level_2 with three stars (Level_2)");
    EXPECT_EQ(offer->buttonText->text, "Not Available NOW");

    click("xwatchVideo_backToLevelSelectionx");
    // This offer sends its panel's name along, unlike the continue offer, whose request has no
    // sender.
    EXPECT_EQ(requests.seen, std::vector<std::string>{"showVideo:UnlockOffer"})
        << "both are substring tests: the video is asked for and the panel closes";
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(levels->activeSelf());
    // Closing puts the placeholders back. Without that, the next opening would find nothing to
    // replace and would keep showing the old level.
    EXPECT_EQ(offer->infoText->text, "Watch a video to finish ##### with three stars (#####)");

    panel->setActive(true);
    // Stores three stars under the offered level, moves nextLevel from Level_2 to Level_3 and
    // closes the panel. The default of -1 in the next check tells a missing entry from a stored
    // one.
    offer->OnVideoWatched();
    EXPECT_EQ(prefs().getInt("Level_2", -1), 3);
    EXPECT_EQ(prefs().getString("nextLevel"), "Level_3");
    EXPECT_FALSE(panel->activeSelf());
    panel->setActive(true);
    EXPECT_EQ(offer->infoText->text, "Watch a video to finish Level_3 with three stars (Level_3)");
}

TEST_F(Offers, ADamagedNextLevelIsReportedAndKept) {
    // None of these ends in a number after the underscore, so no following level can be worked out
    // from them.
    for (const char* stored : {"Level_x", "Level", "Level_", "Level_-"}) {
        setPrefs(nullptr);
        prefs().setString("nextLevel", stored);
        Object* panel = w().createObject("UnlockOffer");
        panel->setActive(false);
        auto* offer = panel->addComponent<game::videoUnlockLevel>();
        offer->infoText = w().createObject("Info", panel)->addComponent<UiText>();
        offer->infoText->text = "Finish #####";
        panel->setActive(true);
        // Starts after the panel is opened, so the message checked below comes from
        // OnVideoWatched.
        log::Capture logs;
        offer->OnVideoWatched();
        // The stored text stays as it was, with no first level written over it.
        EXPECT_EQ(prefs().getString("nextLevel"), stored);
        EXPECT_TRUE(logs.contains("videoUnlockLevel")) << stored;
        // Opens and closes once more to show that even an unreadable level leaves the text ready
        // to be filled again.
        panel->setActive(true);
        panel->setActive(false);
        EXPECT_EQ(offer->infoText->text, "Finish #####") << "'" << stored << "' puts the placeholder back";
    }
}

TEST_F(Offers, TheAdButtonsAskTheLiveManagerAndDoNothingWithoutOne) {
    Object* buttonObject = w().createObject("AdButton");
    auto* button = buttonObject->addComponent<UiButton>();
    buttonObject->addComponent<game::ShowAdsButton>();
    auto* rewarded = buttonObject->addComponent<game::ShowRewardedAds>();
    // The shared pointer outlives a single test, so this makes sure that no manager is left before
    // the case without one is tried.
    ASSERT_FALSE(game::AdsManager::instacne);
    button->click();
    rewarded->showRewardAds();  // no manager: nothing to ask, nothing breaks

    AdSettings settings;
    settings.gameId = "1234567";
    AdService service(engine, settings);
    engine.addSystem(&service);
    Object* managerObject = w().createObject("AdsManager");
    // Inactive while adsAppID is filled in, so the manager has its id when it starts.
    managerObject->setActive(false);
    managerObject->addComponent<game::AdsManager>()->adsAppID = settings.gameId;
    managerObject->setActive(true);
    // One second more than the delay leaves room for the manager to see that the ads are ready.
    seconds(settings.firstReadyDelay + 1);

    button->click();
    EXPECT_EQ(service.showing(), "bikeint1");
    service.answer("skip");
    // The skip also clears the manager's flag for the video, so the rewarded request has to wait
    // for the reload.
    seconds(settings.reloadDelay + 1);
    rewarded->showRewardAds();
    EXPECT_EQ(service.showing(), "rewardedVideo");
    service.answer("skip");

    // Off, the button's clicks no longer reach the manager.
    buttonObject->setActive(false);
    buttonObject->setActive(true);
    buttonObject->getComponent<game::ShowAdsButton>()->setEnabled(false);
    // Gives the ads time to be ready again, so that an empty showing below is due to the disabled
    // component and not to a missing ad.
    seconds(settings.reloadDelay + 1);
    button->click();
    EXPECT_EQ(service.showing(), "");
    // Removed by hand because the service is local to this test and the manager must go before it.
    w().destroyImmediate(managerObject);
}

TEST_F(Offers, TheLinkButtonOpensOnlyWebAndStoreLinks) {
    // Taking the requests also empties the list, so leftovers from earlier code do not count
    // toward the two expected below.
    LinkOpener::takeRequests();
    auto* link = w().createObject("Link")->addComponent<game::OpenURL>();
    link->openURL("https://example.org/velkmoto");
    link->openURL("file:///etc/passwd");
    const auto asked = LinkOpener::takeRequests();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].asked, "https://example.org/velkmoto");
    EXPECT_EQ(asked[1].asked, "file:///etc/passwd");
    // A refused link is still recorded with the text that was asked for, but its opened field
    // stays empty because nothing was passed on.
    EXPECT_TRUE(asked[1].refused);
    EXPECT_TRUE(asked[1].opened.empty());
}
