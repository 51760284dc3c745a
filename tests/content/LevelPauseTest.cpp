// The level's buttons as a player presses them, run by the velkmoto executable: the pause freezes the ride
// and its clock, the main menu is asked for without losing the level, and the level plays again from the
// pause menu and from the game-over screen.
#include <algorithm>
#include <cstdio>

#include "tests/app/VelkmotoRun.h"

using nlohmann::json;
using velk_test::RunResult;

namespace {

bool has(const json& list, const std::string& what) {
    return std::find(list.begin(), list.end(), what) != list.end();
}

double playerX(const json& d) {
    return d["player"]["position"][0].get<double>();
}

// The clock's text ("1M:  2S:  345Ms") in seconds; -1 when the clock is not on screen.
double clock(const json& d) {
    const json& t = d["ui"]["texts"];
    if (!t.contains("LevelClock")) return -1;
    int m = 0, s = 0, ms = 0;
    if (std::sscanf(t["LevelClock"].get<std::string>().c_str(), "%dM:  %dS:  %dMs", &m, &s, &ms) != 3)
        return -1;
    return m * 60 + s + ms / 1000.0;
}

int loads(const std::vector<json>& dumps, const std::string& scene) {
    int n = 0;
    for (auto& d : dumps)
        n += static_cast<int>(
            std::count(d["log"].begin(), d["log"].end(), "[info] scene '" + scene + "' loaded"));
    return n;
}

class LevelButtons : public velk_test::VelkmotoRun {
  protected:
    void SetUp() override { makeFolder("velk-levelbuttons-"); }
    std::vector<json> run(const std::string& script) {
        auto file = write("s.txt", "at 0.1 tap 640 360\nat 0.3 tap 640 360\n" + script);
        RunResult r = velkmoto("--headless --scene AirportLevel1 --dump - --script '" + file.string() + "'");
        EXPECT_EQ(r.status, 0) << r.err;
        return r.dumps();
    }
};

}  // namespace

TEST_F(LevelButtons, PauseFreezesTheBikeAndTheClockAndResumeGoesOn) {
    auto d =
        run("at 0.5 key down UpArrow\n"
            "at 2.9 dump\n"
            "at 3.0 click Pause\n"
            "at 3.2 dump\n"
            "at 4.2 dump\n"
            "at 4.3 click Resume\n"
            "at 5.3 dump\n"
            "at 5.4 quit\n");
    ASSERT_EQ(d.size(), 5u);
    const json &before = d[0], &paused = d[1], &later = d[2], &resumed = d[3];
    ASSERT_GT(clock(before), 2);
    for (const json* p : {&paused, &later}) {
        EXPECT_EQ((*p)["timeScale"], 0);
        EXPECT_TRUE(has((*p)["ui"]["active"], "PauseCardBody"));
        EXPECT_FALSE(has((*p)["ui"]["active"], "ClockPanel"));
    }
    EXPECT_EQ(paused["player"]["position"], later["player"]["position"]) << "the bike stands still";
    EXPECT_EQ(paused["player"]["velocity"], later["player"]["velocity"]);

    EXPECT_EQ(resumed["timeScale"], 1);
    EXPECT_FALSE(has(resumed["ui"]["active"], "PauseCardBody"));
    EXPECT_GT(playerX(resumed), playerX(later) + 1) << "the ride goes on";
    // From 2.9 to 3.0 and from 4.3 to 5.3 the clock ran; the 1.3 seconds paused are not on it.
    EXPECT_NEAR(clock(resumed) - clock(before), 1.1, 0.12);
}

TEST_F(LevelButtons, MainmenuAsksForTheMenuSceneAndTheLevelSurvivesItsAbsence) {
    auto d =
        run("at 1.0 click Pause\n"
            "at 1.1 click Mainmenu\n"
            "at 6.0 dump\n"
            "at 6.1 quit\n");
    ASSERT_FALSE(d.empty());
    const json& end = d.front();
    if (end["scene"] == "MainMenu") return;  // the menu scene exists and was loaded
    EXPECT_EQ(end["scene"], "AirportLevel1");
    EXPECT_TRUE(std::any_of(end["log"].begin(), end["log"].end(), [](const json& l) {
        return l.get<std::string>().rfind("[error] no scene 'MainMenu' in the build", 0) == 0;
    })) << end["log"].dump();
    EXPECT_TRUE(has(end["ui"]["active"], "PauseCardBody")) << "the level waits in its pause menu";
}

TEST_F(LevelButtons, RetryFromThePauseMenuAndPlayAgainAfterTheGameOverReloadTheLevel) {
    // Retry; after the reload, five falls backwards; the game-over card, then play again.
    auto d =
        run("at 1.0 click Pause\n"
            "at 1.1 click Retry\n"
            "at 6.0 dump\n"
            "at 6.1 tap 640 360\n"
            "at 6.3 tap 640 360\n"
            "at 6.5 key down DownArrow\n"
            "at 90 dump\n"
            "at 90.1 click PlayAgain\n"
            "at 95 dump\n"
            "at 95.1 quit\n");
    ASSERT_EQ(d.size(), 4u);
    const json &retried = d[0], &lost = d[1], &again = d[2];
    EXPECT_EQ(loads({retried}, "AirportLevel1"), 2) << "loaded at the start and once more";
    EXPECT_EQ(retried["timeScale"], 1) << "the new level runs again";
    EXPECT_TRUE(has(retried["ui"]["active"], "TutorialBack")) << "the second load still shows the tutorial";
    EXPECT_EQ(retried["prefs"].value("AlreadyShownCount", 0), 2);

    EXPECT_EQ(lost["player"]["state"], "GameOver");
    EXPECT_TRUE(has(lost["ui"]["active"], "GameOverCardBody"));
    EXPECT_EQ(loads({again}, "AirportLevel1"), 1);
    EXPECT_EQ(again["player"]["state"], "Alive") << "the third load starts the ride at once";
    EXPECT_FALSE(has(again["ui"]["active"], "GameOverCardBody"));
    EXPECT_TRUE(has(again["ui"]["active"], "ClockPanel"));
    EXPECT_EQ(again["prefs"].value("AlreadyShownCount", 0), 3);
}
