// What a new player met on the first road through the menus and levels, one case each: the rider in use,
// rewarded videos that pay, offer cards, menu sounds, the pop tweens, stars from medals, R, the touch pads.
#include <algorithm>
#include <string>

#include "engine/ads/AdService.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/DumpJson.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/core/VelkEvents.h"
#include "game/progression/LevelStats.h"
#include "game/progression/Medals.h"
#include "tests/content/MenuWalk.h"

namespace {

class MenuFaults : public menu_walk::MenuWalk {
  protected:
    std::string text(const std::string& name) {
        engine::Object* o = active(name);
        auto* t = o ? o->getComponent<engine::UiText>() : nullptr;
        return t ? t->text : "(none)";
    }
    engine::AdService& ads() { return *world().service<engine::AdService>(); }
    void waitForVideo() {
        for (int i = 0; i < 60 * 30 && !ads().isReady("rewardedVideo"); ++i) frames(1);
        ASSERT_TRUE(ads().isReady("rewardedVideo"));
    }
    int audioShots(const std::string& clip) {
        const auto shots = systems->audio().takeShots();
        return static_cast<int>(std::count(shots.begin(), shots.end(), clip));
    }
};

TEST_F(MenuFaults, TheRiderPageOpensOnTheRiderInUseAndBrowsingNeverChangesIt) {
    engine::prefs().setInt("TotalCurrency", 50);
    open("MainMenu");
    click("Play");
    click("Next");
    EXPECT_EQ(engine::prefs().getInt("PlayerIndex", 0), 0) << "showing a rider not owned changes nothing";
    click("Select");
    click("PYes");
    ASSERT_EQ(engine::prefs().getInt("Player_Pucharse_status_of_1", 0), 1);
    EXPECT_EQ(engine::prefs().getInt("PlayerIndex", 0), 1) << "the bought rider is the one ridden";
    click("Next");
    EXPECT_EQ(engine::prefs().getInt("PlayerIndex", 0), 1) << "browsing past an unowned rider";
    click("Previous");
    click("PlayerSelectionBack");
    // Out of the menus and in again: the page shows the rider in use.
    open("MainMenu");
    click("Play");
    EXPECT_EQ(text("RiderName"), "Blue Arrow");
    EXPECT_EQ(engine::prefs().getInt("PlayerIndex", 0), 1);
}

TEST_F(MenuFaults, FreeCoinsPlaysARewardedVideoAndPaysForIt) {
    startFromSplash();
    waitForVideo();
    click("FreeCoins");
    EXPECT_TRUE(sees("Watch")) << "a video is ready";
    EXPECT_FALSE(sees("NoAvailable"));
    click("Watch");
    ASSERT_EQ(ads().showing(), "rewardedVideo");
    ASSERT_TRUE(ads().answer("finish"));
    settle();
    EXPECT_EQ(engine::prefs().getInt("TotalCurrency", 0), 250);
    EXPECT_TRUE(sees("FreeCoinsHeader")) << "back on the page";
}

TEST_F(MenuFaults, WatchingAVideoOnTheGameOverScreenRidesOn) {
    startFromSplash();
    waitForVideo();
    startLevel();
    game::VelkEvents::OnGameEnd.raise();
    settle();
    ASSERT_TRUE(sees("WatchVideo"));
    click("WatchVideo");
    ASSERT_EQ(ads().showing(), "rewardedVideo");
    frames(60 * 4);
    EXPECT_TRUE(active("ContinueOffer")) << "the offer waits for its video";
    ASSERT_TRUE(ads().answer("finish"));
    settle();
    EXPECT_TRUE(sees("ClockPanel")) << "the HUD is back";
    EXPECT_FALSE(active("ContinueOffer"));
    EXPECT_FALSE(sees("GameOverCardBody"));
}

TEST_F(MenuFaults, TheStoresOfferCardsDoNotLookLikeButtons) {
    open("MainMenu");
    click("Store");
    int cards = 0;
    for (const char* card : {"Watch a video", "Ride under 44 s", "Ride under 26 s"}) {
        engine::Object* o = active(card);
        ASSERT_TRUE(o) << card;
        ++cards;
        // A face to press is a button's; these cards only tell.
        EXPECT_FALSE(o->getComponent<engine::UiImage>() && !o->getComponent<engine::UiButton>()) << card;
    }
    EXPECT_EQ(cards, 3);
}

TEST_F(MenuFaults, TheMenusPlayTheirMusicAndClicksSound) {
    for (const char* scene : {"Splash", "MainMenu"}) {
        SCOPED_TRACE(scene);
        open(scene);
        engine::DumpJson d;
        systems->audio().fillDump(d, world());
        const auto& loops = d["audio"]["loops"];
        EXPECT_NE(std::find(loops.begin(), loops.end(), "MenuMusic"), loops.end()) << d.dump();
    }
    audioShots("Click");
    click("Play");
    EXPECT_EQ(audioShots("Click"), 1);
}

TEST_F(MenuFaults, TheScoreCardPopsFromItsOwnTween) {
    open("MainMenu");
    startLevel();
    game::VelkEvents::OnGameComplete.raise();
    float largest = 0, smallest = 10;
    engine::Object* card = nullptr;
    for (int i = 0; i < 60; ++i) {
        frames(1);
        if (!card) card = active("ScoreCard");
        if (!card) continue;
        const float s = card->transform().localScale().x;
        largest = std::max(largest, s), smallest = std::min(smallest, s);
    }
    ASSERT_TRUE(card);
    EXPECT_LT(smallest, 0.8f) << "it starts small";
    EXPECT_NEAR(card->transform().localScale().x, 1, 1e-3) << "and ends at its size";
    EXPECT_GT(largest, 1.0f) << "overshooting on the way (EaseOutBack)";
}

TEST_F(MenuFaults, ALevelButtonShowsTheStarsOfTheBestMedal) {
    const game::MedalTimes* times = game::Medals::forContent().times("AirportLevel1");
    ASSERT_TRUE(times);
    struct Case {
        float seconds;
        int stars;
    };
    for (const Case c : {Case{times->gold, 3}, Case{times->silver, 2}, Case{times->bronze, 1},
                         Case{times->bronze + 30, 0}}) {
        SCOPED_TRACE(std::to_string(c.seconds) + " s");
        engine::prefs().deleteAll();
        engine::prefs().setInt("AirportLevels", 2);
        engine::prefs().setInt(game::LevelStats::key("AirportLevel1", "Finishes"), 1);
        engine::prefs().setInt(game::LevelStats::key("AirportLevel1", "BestTimeMs"),
                               static_cast<int>(c.seconds * 1000));
        open("MainMenu");
        click("Play");
        click("Select");
        click("Airport");
        engine::Object* button = active("AirportLevel_1");
        ASSERT_TRUE(button);
        int shown = 0;
        for (auto* t : button->transform().children())
            if (t->object()->name().rfind("Star", 0) == 0 && t->object()->activeSelf()) ++shown;
        EXPECT_EQ(shown, c.stars);
        EXPECT_EQ(engine::prefs().getInt("AirportLevel_1", 0), c.stars);
    }
}

TEST_F(MenuFaults, RRestartsALevelOnlyForADeveloper) {
    open("MainMenu");
    startLevel();
    const std::string tries = game::LevelStats::key("AirportLevel1", "Tries");
    const int before = engine::prefs().getInt(tries, 0);
    key(engine::Key::R);
    frames(60);
    EXPECT_EQ(engine::prefs().getInt(tries, 0), before) << "no restart, no try counted";
    engine::Application::setDeveloper(true);
    key(engine::Key::R);
    ASSERT_TRUE(waitForScene("AirportLevel1"));
    frames(60);
    EXPECT_EQ(engine::prefs().getInt(tries, 0), before + 1);
}

TEST_F(MenuFaults, TheTouchPadsShowAfterATouchAndHideAfterAKey) {
    open("MainMenu");
    startLevel();
    key(engine::Key::UpArrow);
    EXPECT_FALSE(sees("LeanBack")) << "a keyboard player's bike stays in view";
    in().touchDown(0, 640, 360);
    frames(2);
    in().touchUp(0, 640, 360);
    frames(2);
    EXPECT_TRUE(sees("LeanBack")) << "a finger brings the pads";
    EXPECT_TRUE(sees("Throttle"));
    key(engine::Key::UpArrow);
    EXPECT_FALSE(sees("LeanBack")) << "a key takes them away";
    pad(engine::PadButton::A);
    EXPECT_FALSE(sees("Throttle"));
}

}  // namespace
