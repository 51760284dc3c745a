// The level's end as a player meets it, run by the velkmoto executable from a fresh save: the shipped replay
// of each level finishes it and the score card shows, credits and stores what that run's time earns; a run
// that uses up its respawns ends on the game-over screen.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>

#include "tests/app/VelkmotoRun.h"

namespace fs = std::filesystem;
using nlohmann::json;
using velk_test::readAll;
using velk_test::RunResult;

namespace {

struct Level {
    const char* scene;
    const char* worldKey;
    const char* ambience;
};
const Level kLevels[] = {{"AirportLevel1", "AirportLevels", "AirportLevel"},
                         {"ForestLevel1", "JungleLevels", "ForestLevel"},
                         {"WaterLevel1", "WaterLevels", "WaterLevel"}};

fs::path sourceContent() {
    return fs::path(VELKMOTO_SOURCE_DIR) / "content";
}

bool has(const json& list, const std::string& what) {
    return std::find(list.begin(), list.end(), what) != list.end();
}

// The replay with every command after the tutorial's taps moved `delay` seconds later: the bike waits at the
// start, so the same ride ends that much slower on the clock.
std::string delayedReplay(const std::string& replay, double delay) {
    std::istringstream in(replay);
    std::string line, out;
    const std::regex timed(R"(at ([0-9.]+) (.*))");
    std::smatch m;
    while (std::getline(in, line)) {
        if (std::regex_match(line, m, timed) && std::stod(m[1]) > 0.35) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "at %.3f ", std::stod(m[1]) + delay);
            line = buf + m[2].str();
        }
        out += line + "\n";
    }
    return out;
}

struct Card {
    float time = 0;
    int score = -1, best = -1, coins = -1, retries = -1;
    bool sticker = false, buttons = false;
};

class LevelEnd : public velk_test::VelkmotoRun, public testing::WithParamInterface<Level> {
  protected:
    void SetUp() override { makeFolder(std::string("velk-levelend-") + GetParam().scene + "-"); }

    // The last dump of a run of the level's replay, delayed by `delay` seconds.
    json ride(double delay) {
        const std::string replay =
            readAll(sourceContent() / "replays" / (std::string(GetParam().scene) + ".txt"));
        auto file = write("replay" + std::to_string(runs++) + ".txt", delayedReplay(replay, delay));
        RunResult r = velkmoto(std::string("--headless --scene ") + GetParam().scene +
                               " --dump - --replay '" + file.string() + "'");
        EXPECT_EQ(r.status, 0) << r.err;
        auto d = r.dumps();
        return d.empty() ? json() : d.back();
    }
    static Card card(const json& dump) {
        Card c;
        const json& t = dump["ui"]["texts"];
        const json& active = dump["ui"]["active"];
        if (!t.contains("TimeValue")) return c;
        c.time = std::stof(t["TimeValue"].get<std::string>());
        c.score = std::stoi(t["ScoreValue"].get<std::string>());
        c.best = std::stoi(t["BestValue"].get<std::string>());
        c.coins = std::stoi(t["CoinsValue"].get<std::string>());
        c.retries = std::stoi(t["RetriesValue"].get<std::string>());
        c.sticker = has(active, "NewBestBadge");
        c.buttons = has(active, "PlayAgain") && has(active, "MainMenu");
        return c;
    }
    int runs = 0;
};

}  // namespace

TEST_P(LevelEnd, AFinishShowsTheCardCreditsItsCoinsAndKeepsTheBestScore) {
    const Level& level = GetParam();
    const json first = ride(0);
    ASSERT_TRUE(first.is_object());
    const Card a = card(first);
    ASSERT_GT(a.time, 20) << first["ui"].dump();
    EXPECT_TRUE(has(first["ui"]["active"], "ScoreCardBody")) << "the level-complete panel";
    EXPECT_FALSE(has(first["ui"]["active"], "Pause")) << "the riding HUD is gone";
    // Score and coins from the time the card shows, rounding halves to even.
    EXPECT_EQ(a.score, std::nearbyint(1000.0f / a.time));
    EXPECT_EQ(a.coins, std::nearbyint(static_cast<float>(a.score) / a.time));
    EXPECT_EQ(a.best, a.score);
    EXPECT_EQ(a.retries, 0);
    EXPECT_TRUE(a.sticker) << "the first finish is a new best";
    EXPECT_TRUE(a.buttons);

    const json& prefs = first["prefs"];
    EXPECT_EQ(prefs.value("TotalCurrency", -1), a.coins) << "raised by exactly the coins shown";
    EXPECT_EQ(prefs.value(std::string(level.scene) + "BestScore", -1), a.score);
    EXPECT_EQ(prefs.value(level.worldKey, -1), 2) << "the next level of the world opens";

    // The engine falls silent, the jingle plays, the world's sound goes on.
    const json& audio = first["audio"];
    EXPECT_FALSE(has(audio["loops"], "EngineSound"));
    EXPECT_TRUE(has(audio["loops"], level.ambience));
    EXPECT_TRUE(has(audio["shots"], "GameEnd"));
    EXPECT_TRUE(has(first["log"], "[info] yeah"));

    // The same ride three seconds slower scores less and leaves the best score where it was.
    const json second = ride(3);
    const Card b = card(second);
    ASSERT_GT(b.time, a.time + 2.9f) << second["ui"].dump();
    EXPECT_LT(b.score, a.score);
    EXPECT_EQ(b.best, a.score);
    EXPECT_FALSE(b.sticker);
    EXPECT_EQ(second["prefs"].value(std::string(level.scene) + "BestScore", -1), a.score);
    EXPECT_EQ(second["prefs"].value("TotalCurrency", -1), a.coins + b.coins);
    EXPECT_EQ(second["prefs"].value(level.worldKey, -1), 2);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelEnd, testing::ValuesIn(kLevels),
                         [](const testing::TestParamInfo<Level>& i) { return std::string(i.param.scene); });

namespace {

class LevelLost : public velk_test::VelkmotoRun {
  protected:
    void SetUp() override { makeFolder("velk-levellost-"); }
};

// Reversing off the start drops the bike behind the course again and again.
constexpr const char* kFiveFalls =
    "at 0.1 tap 640 360\n"
    "at 0.3 tap 640 360\n"
    "at 0.5 key down DownArrow\n";

}  // namespace

TEST_F(LevelLost, FiveFallsEndOnTheGameOverScreen) {
    auto script = write("s.txt", std::string(kFiveFalls) +
                                     "at 80 dump\n"
                                     "at 80.1 quit\n");
    RunResult r = velkmoto("--headless --scene AirportLevel1 --dump - --script '" + script.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    auto d = r.dumps();
    ASSERT_FALSE(d.empty());
    const json& end = d.front();
    ASSERT_EQ(end["player"]["state"], "GameOver");
    EXPECT_TRUE(has(end["ui"]["active"], "GameOverShade"));
    EXPECT_TRUE(has(end["ui"]["active"], "GameOverTitle")) << "the continue offer gave way after ten seconds";
    EXPECT_FALSE(has(end["ui"]["active"], "ContinueOfferBody"));
    EXPECT_FALSE(has(end["ui"]["active"], "Pause"));
    EXPECT_FALSE(has(end["audio"]["loops"], "EngineSound"));
    EXPECT_TRUE(has(end["audio"]["loops"], "AirportLevel"));
    EXPECT_EQ(end["prefs"].value("TotalCurrency", 0), 0);
    EXPECT_FALSE(end["prefs"].contains("AirportLevels"));
}
