// The level's panels wired by hand: the HUD with its clock and try counter, the pause menu, the score card
// on the level-complete panel and the game-over panel, driven by the ride's events and button releases.
#include <gtest/gtest.h>

#include "engine/ads/AdService.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiText.h"
#include "game/ads/AdsManager.h"
#include "game/controls/GameEnd.h"
#include "game/controls/GameOverScript.h"
#include "game/controls/INGameUI.h"
#include "game/controls/Tutorial.h"
#include "game/core/EventSubscriptions.h"
#include "game/core/PrefKeys.h"
#include "game/core/VelkButtonEvents.h"
#include "game/core/VelkEvents.h"

using namespace engine;
using game::GameEnd;
using game::INGameUI;
using game::VelkEvents;

namespace {

// What the panels asked of the hub: sounds as they are, loops stopped as "stop:NAME", the interstitial as
// "showAdd", the master volume as "playSound" and "MuteSound".
class HubRecord : public Component {
  public:
    // Kept in the order the events arrived; the tests ask how often a name occurs.
    std::vector<std::string> seen;
    HubRecord() {
        subscriptions.add(VelkEvents::PlaySingleShotSound, this, &HubRecord::Shot);
        subscriptions.add(VelkEvents::StopLoopSound, this, &HubRecord::Stop);
        subscriptions.add(VelkEvents::showAdd, this, &HubRecord::Ad);
        subscriptions.add(VelkEvents::playSound, this, &HubRecord::On);
        subscriptions.add(VelkEvents::MuteSound, this, &HubRecord::Mute);
    }
    game::EventSubscriptions subscriptions;
    int count(const std::string& what) const {
        return static_cast<int>(std::count(seen.begin(), seen.end(), what));
    }

  private:
    void Shot(const game::Sender& s, const game::EventArgs&) { seen.push_back(s.text()); }
    void Stop(const game::Sender& s, const game::EventArgs&) { seen.push_back("stop:" + s.text()); }
    void Ad(const game::Sender&, const game::EventArgs&) { seen.push_back("showAdd"); }
    void On(const game::Sender&, const game::EventArgs&) { seen.push_back("playSound"); }
    void Mute(const game::Sender&, const game::EventArgs&) { seen.push_back("MuteSound"); }
};

// Builds a level scene by hand in load(), then plays the ride's part by raising VelkEvents and the
// player's part by raising button releases. The results are read from panel visibility, texts,
// stored preferences, the hub record and the log. RetryCountLeft, GameRestart and currentRaceTime
// are static and not part of the scene, so a test that depends on one sets or clears it itself.
class LevelUi : public testing::Test {
  protected:
    static constexpr double kFrame = 1.0 / 60;

    // A level scene named `scene` with the level's own tutorial panel and the HUD built like the template.
    void load(const std::string& scene = "AirportLevel3") {
        World& w = engine.world();
        w.clearScene();
        w.sceneName = scene;
        engine.frame(kFrame);
        // The scene clock restarts after the old scene has been cleared and a frame has run, so
        // the time of the new level does not include that of an earlier load in the same test.
        engine.resetSceneClock();
        // Made outside the LevelUI tree and never assigned to hudUi, which has to find it by
        // itself.
        tutorial = w.createObject("TutorialPanel");
        tutorial->addComponent<game::Tutorial>();
        ui = w.createObject("LevelUI");
        // The whole tree stays inactive while it is wired. INGameUI must not wake before its
        // references below are set, which is why setActive(true) comes last.
        ui->setActive(false);
        hud = w.createObject("HUD", ui);
        clock = text("LevelTime", hud);
        tries = text("RetryCount", hud);
        speakerOn = w.createObject("SpeakerOn", ui);
        speakerOff = w.createObject("SpeakerOff", ui);
        pause = w.createObject("PauseMenu", ui);
        complete = w.createObject("LevelComplete", ui);
        // Inactive until the level is finished, so the score card inside does not have its first
        // frame, where it works out the score, before there is a time to score.
        complete->setActive(false);
        Object* cardObject = w.createObject("ScoreCard", complete);
        card = cardObject->addComponent<GameEnd>();
        card->LevelTime = text("CardTime", cardObject);
        card->Retrytext = text("CardRetries", cardObject);
        card->finalScore = text("CardScore", cardObject);
        card->bestScore = text("CardBest", cardObject);
        card->ErnedCurrencyText = text("CardCoins", cardObject);
        card->buttonGroup = w.createObject("Buttons", cardObject);
        card->newSticker = w.createObject("NewBest", cardObject);
        gameOver = w.createObject("GameOver", ui);
        gameOver->setActive(false);
        gameOver->addComponent<game::GameOverScript>();
        hudUi = ui->addComponent<INGameUI>();
        hudUi->HUD = hud;
        hudUi->ResumeMenu = pause;
        hudUi->LevelCompleteMenu = complete;
        hudUi->GameOverMenu = gameOver;
        hudUi->SpeakerOn = speakerOn;
        hudUi->SpeakerOff = speakerOff;
        hudUi->LevelTime = clock;
        hudUi->RetryCountText = tries;
        ui->setActive(true);
        engine.frame(kFrame);
    }
    UiText* text(const std::string& name, Object* parent) {
        return engine.world().createObject(name, parent)->addComponent<UiText>();
    }
    // Raises the release event with the button's name as sender. No pointer or real button is
    // involved, so a panel reacts to the name alone.
    void click(const std::string& button) { game::VelkButtonEvents::buttonUp.raise(game::Sender(button)); }
    // Adding 0.5 before the cast rounds to the nearest whole frame: 2 seconds are 120 frames, even
    // if the division comes out a hair below that.
    void seconds(double s) { engine.run(static_cast<int>(s / kFrame + 0.5), kFrame); }
    // Runs the level to its finish `rideSeconds` after the start and lets the card run its reveal.
    void finishAfter(double rideSeconds) {
        VelkEvents::OnGameStart.raise();
        seconds(rideSeconds);
        VelkEvents::OnGameComplete.raise();
        // The card needs five frames, its first one and four more reveal steps; the sixth is a
        // spare.
        engine.run(6, kFrame);
    }
    // The default of -1 stands for nothing stored, which the tests must tell apart from a stored
    // 0.
    int stored(const std::string& key, int def = -1) { return prefs().getInt(key, def); }

    Engine engine;
    HubRecord hub;
    log::Capture logs;
    Object *tutorial = nullptr, *ui = nullptr, *hud = nullptr, *pause = nullptr, *complete = nullptr,
           *gameOver = nullptr, *speakerOn = nullptr, *speakerOff = nullptr;
    UiText *clock = nullptr, *tries = nullptr;
    INGameUI* hudUi = nullptr;
    GameEnd* card = nullptr;
};

}  // namespace

TEST_F(LevelUi, PanelsFollowTheRide) {
    load();
    EXPECT_TRUE(tutorial->activeSelf()) << "the level's own tutorial panel is found and shown";
    EXPECT_EQ(hudUi->TutorialMenu.get(), tutorial);
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_FALSE(pause->activeSelf());
    EXPECT_FALSE(complete->activeSelf());

    VelkEvents::OnGameStart.raise();
    EXPECT_TRUE(hud->activeSelf());
    // Set after the start event and before the frame that refreshes the HUD text.
    game::Velk::RetryCountLeft = 2;
    engine.frame(kFrame);
    EXPECT_EQ(tries->text, "2 / 5");

    VelkEvents::OnGameEnd.raise();
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_TRUE(gameOver->activeSelf());
    EXPECT_EQ(hub.count("stop:EngineSound"), 1) << "the game-over panel silences the engine as it opens";
}

TEST_F(LevelUi, PauseStopsTheClockAndItsTimeIsNotCounted) {
    load();
    VelkEvents::OnGameStart.raise();
    seconds(2);
    const std::string before = clock->text;
    // rfind with position 0 is a test for the beginning of the text. The milliseconds are left
    // open, and the clock is still just short of two full seconds.
    EXPECT_EQ(before.rfind("0M:  1S:  ", 0), 0u) << before;

    click("Pause");
    EXPECT_EQ(engine.world().time().timeScale, 0);
    EXPECT_TRUE(pause->activeSelf());
    EXPECT_FALSE(hud->activeSelf());
    // The engine goes on running frames here, 300 of them, but with a time scale of 0. If they
    // counted, the race time below would be 8 instead of 3.
    seconds(5);
    EXPECT_EQ(clock->text, before) << "the clock text never runs while paused";

    click("Resume");
    EXPECT_EQ(engine.world().time().timeScale, 1);
    EXPECT_FALSE(pause->activeSelf());
    EXPECT_TRUE(hud->activeSelf());
    seconds(1);
    VelkEvents::OnGameComplete.raise();
    // The tolerance of 0.05 s is three frames, room for the frames at which the events fall.
    EXPECT_NEAR(INGameUI::currentRaceTime, 3, 0.05) << "two seconds before the pause and one after";
}

TEST_F(LevelUi, CompletionUnlocksTheNextLevelOfTheWorldAndNeverLowersIt) {
    // Finishing level N stores N + 1 under the key of its world, unless a higher number is there:
    // level 3 raises 2 to 4 but leaves 6 alone. SkyLevel1 belongs to no known world and
    // AirportLevel has no number, so neither stores anything.
    struct Case {
        const char* scene;
        const char* key;
        int before;  // -1: nothing stored
        int after;   // -1: nothing stored
    } cases[] = {
        {"AirportLevel3", "AirportLevels", 2, 4},  {"AirportLevel3", "AirportLevels", 6, 6},
        {"AirportLevel3", "AirportLevels", -1, 4}, {"ForestLevel1", "JungleLevels", -1, 2},
        {"WaterLevel12", "WaterLevels", 5, 13},    {"SkyLevel1", "SkyLevels", -1, -1},
        {"AirportLevel", "AirportLevels", -1, -1},
    };
    for (const Case& c : cases) {
        // Every case starts from an empty store. Otherwise the 6 left by the second case would
        // still be there in the third, which expects 4.
        setPrefs(nullptr);
        if (c.before >= 0) prefs().setInt(c.key, c.before);
        load(c.scene);
        finishAfter(1);
        EXPECT_EQ(stored(c.key), c.after) << c.scene << " from " << c.before;
        EXPECT_TRUE(complete->activeSelf()) << c.scene;
        EXPECT_FALSE(hud->activeSelf()) << c.scene;
        EXPECT_NEAR(INGameUI::currentRaceTime, 1, 0.02) << c.scene;
    }
    EXPECT_EQ(stored("ForestLevels"), -1) << "the forest world keeps its jungle key";
}

TEST_F(LevelUi, TheScoreCardRevealsOneFigurePerFrameAndCreditsTheCoinsOnce) {
    prefs().setInt(game::PrefKeys::TotalCurrency, 300);
    load();
    game::Velk::RetryCountLeft = 7;
    VelkEvents::OnGameComplete.raise();
    INGameUI::currentRaceTime = 8;  // the clock of this test started at load; the card reads this

    engine.frame(kFrame);  // the card's first frame: score, best score, jingle, engine off
    EXPECT_EQ(card->raceScore(), 125);
    EXPECT_EQ(card->earnedCurrency(), 16);
    EXPECT_EQ(hub.count("GameEnd"), 1);
    EXPECT_EQ(hub.count("stop:EngineSound"), 1);
    EXPECT_FALSE(card->buttonGroup->activeSelf());
    EXPECT_EQ(card->LevelTime->text, "8") << "the first step runs in the first frame's update";

    struct Step {
        const char* what;
        std::function<bool()> shown;
    } steps[] = {
        {"respawns", [&] { return card->Retrytext->text == "5"; }},
        {"score", [&] { return card->finalScore->text == "125" && card->bestScore->text == "125"; }},
        {"coins", [&] { return card->ErnedCurrencyText->text == "16"; }},
        {"buttons", [&] { return card->buttonGroup->activeSelf(); }},
    };
    // The finish is stored in one piece with the coins: until they are credited, none of it is.
    const char* finishKeys[] = {"AirportLevels", "AirportLevel3BestScore",
                                "LevelStats_AirportLevel3_Finishes", "LevelStats_AirportLevel3_BestTimeMs"};
    for (const Step& s : steps) {
        EXPECT_FALSE(s.shown()) << s.what << " before its frame";
        for (const char* key : finishKeys) EXPECT_EQ(stored(key), -1) << key << " before " << s.what;
        EXPECT_EQ(stored("TotalCurrency"), 300) << "before " << s.what;
        engine.frame(kFrame);
        EXPECT_TRUE(s.shown()) << s.what;
    }
    EXPECT_EQ(game::Velk::RetryCountLeft, 5);
    EXPECT_EQ(stored("TotalCurrency"), 316);
    EXPECT_EQ(stored("AirportLevels"), 4);
    EXPECT_EQ(stored("AirportLevel3BestScore"), 125);
    EXPECT_EQ(stored("LevelStats_AirportLevel3_Finishes"), 1);
    EXPECT_EQ(stored("LevelStats_AirportLevel3_BestTimeMs"), 8000);
    EXPECT_TRUE(card->newSticker->activeSelf()) << "a first finish beats the stored nothing";
    EXPECT_EQ(hub.count("showAdd"), 1);
    engine.run(30, kFrame);
    EXPECT_EQ(stored("TotalCurrency"), 316) << "credited once per card";
}

TEST_F(LevelUi, ASlowerRunKeepsTheBestScoreAndShowsNoSticker) {
    prefs().setInt("AirportLevel3BestScore", 40);
    load();
    // 1000 / 40 = 25 points, below the stored 40. The coins are 25 / 40 = 0.625, rounded to 1, and
    // are credited although the best score was not beaten.
    finishAfter(40);  // score 25
    EXPECT_EQ(card->finalScore->text, "25");
    EXPECT_EQ(card->bestScore->text, "40");
    EXPECT_EQ(stored("AirportLevel3BestScore"), 40);
    EXPECT_FALSE(card->newSticker->activeSelf());
    EXPECT_EQ(stored("TotalCurrency"), 1);
}

TEST_F(LevelUi, ButtonsLeaveTheLevelAsTheyShould) {
    load();
    click("Retry");
    EXPECT_TRUE(game::Velk::GameRestart);
    // The test has no such scene to load, so the refusal in the log shows which scene the button
    // asked for.
    EXPECT_TRUE(logs.contains("cannot load scene 'AirportLevel3'"));
    logs.clear();
    // Cleared by hand, so that the check after Mainmenu shows whether that button sets the flag.
    game::Velk::GameRestart = false;
    click("Mainmenu");
    EXPECT_TRUE(logs.contains("cannot load scene 'MainMenu'"));
    EXPECT_FALSE(game::Velk::GameRestart);

    // The game-over panel plays again without setting the restart flag.
    logs.clear();
    // The game-over panel has to be open before its PlayAgain button is released.
    VelkEvents::OnGameEnd.raise();
    click("PlayAgain");
    // An exact count, since INGameUI hears the same button release and must not ask for the scene
    // a second time.
    EXPECT_EQ(logs.count("cannot load scene 'AirportLevel3'"), 1);
    EXPECT_FALSE(game::Velk::GameRestart);

    click("Something");
    click("pause");
    // Had "pause" in lower case been taken for Pause, the time scale would be 0 here.
    EXPECT_EQ(engine.world().time().timeScale, 1) << "names are exact and case-sensitive";
}

TEST_F(LevelUi, TheSoundSwitchShowsTheOtherFace) {
    load();
    // SpeakerOn is the face that turns the sound on, so it is hidden while sound is playing and
    // shown once it is muted.
    EXPECT_FALSE(speakerOn->activeSelf());
    EXPECT_TRUE(speakerOff->activeSelf());
    click("SoundOFF");
    EXPECT_TRUE(speakerOn->activeSelf());
    EXPECT_FALSE(speakerOff->activeSelf());
    EXPECT_EQ(hub.count("MuteSound"), 1);
    click("SoundON");
    EXPECT_FALSE(speakerOn->activeSelf());
    EXPECT_EQ(hub.count("playSound"), 1);

    // A level loaded while muted starts with the face that turns the sound back on.
    AudioListener::setVolume(0);
    load();
    EXPECT_TRUE(speakerOn->activeSelf());
    EXPECT_FALSE(speakerOff->activeSelf());
}

TEST_F(LevelUi, PauseRetryRestartAndMainmenuShowAnInterstitialAndPlayAgainDoesNot) {
    AdSettings settings;
    settings.gameId = "1234567";
    AdService service(engine, settings);
    engine.addSystem(&service);
    Object* managerObject = engine.world().createObject("AdsManager");
    // Inactive until the app id is set, so the manager does not wake up without it.
    managerObject->setActive(false);
    managerObject->addComponent<game::AdsManager>()->adsAppID = settings.gameId;
    managerObject->setActive(true);
    ASSERT_TRUE(game::AdsManager::instacne);
    load();
    auto shows = [&](const std::string& button) {
        // An advert that has been shown is used up. Waiting one second longer than the reload
        // delay makes the next one ready, so a false result means the button asked for none.
        seconds(settings.reloadDelay + 1);  // the interstitial has an ad again
        EXPECT_TRUE(service.isReady("bikeint1")) << button;
        click(button);
        const bool shown = service.showing() == "bikeint1";
        // Closes the advert, so that it is not still showing when the next button is tried.
        if (shown) service.answer("skip");
        // Pause leaves the time scale at 0; each button should start from a running game.
        engine.world().time().timeScale = 1;
        return shown;
    };
    EXPECT_TRUE(shows("Pause"));
    EXPECT_TRUE(shows("Retry"));
    EXPECT_TRUE(shows("Restart"));
    EXPECT_TRUE(shows("Mainmenu"));
    EXPECT_FALSE(shows("Resume"));
    VelkEvents::OnGameEnd.raise();
    EXPECT_FALSE(shows("PlayAgain")) << "the game-over panel plays again without an advert";
    // The manager outlives the scene clearing in load(), so it is removed by hand while `service`,
    // a local of this test, still exists. The engine belongs to the fixture and lasts longer than
    // both.
    engine.world().destroyImmediate(managerObject);
}
