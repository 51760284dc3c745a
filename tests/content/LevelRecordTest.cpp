// A level's saved record over three rides of AirportLevel1 in one save: a fall, a slow finish and a fast
// finish. Each ride counts a try; the fall a crash; each finish its time, the best kept; the score card
// shows the medal of the ride's time, and the level button in the menus the medal of the best.
#include <unistd.h>

#include <cmath>

#include "engine/prefs/Prefs.h"
#include "game/progression/Medals.h"
#include "tests/app/VelkmotoRun.h"

namespace fs = std::filesystem;
using nlohmann::json;
using velk_test::readAll;

namespace {

const fs::path kContent = fs::path(VELKMOTO_SOURCE_DIR) / "content";
const std::string kLevel = "AirportLevel1";

class LevelRecord : public velk_test::VelkmotoRun {
  protected:
    void SetUp() override { makeFolder("velk-level-record-" + std::to_string(::getpid()) + "-"); }
    // A ride of the level by the rider of `playerIndex`; the tutorial is offered again, as the replays
    // were recorded with it. Returns the last dump.
    json ride(int playerIndex, const std::string& script) {
        {
            auto store = engine::Prefs::open(dir / "save");
            store->setInt("PlayerIndex", playerIndex);
            store->setInt("AlreadyShownCount", 0);
        }
        const fs::path s = write("ride.txt", script);
        auto r = velkmoto("--headless --scene " + kLevel + " --dump - --script '" + s.string() + "'");
        EXPECT_EQ(r.status, 0) << r.err;
        auto d = r.dumps();
        return d.empty() ? json() : d.back();
    }
    static int stat(const json& dump, const char* what) {
        return dump["prefs"].value("LevelStats_" + kLevel + "_" + what, -1);
    }
    static std::string text(const json& dump, const std::string& name) {
        return dump["ui"]["texts"].value(name, std::string("(none)"));
    }
};

std::string medalText(game::Medal m) {
    if (m == game::Medal::None) return "No medal";
    std::string s = game::Medals::name(m);
    s[0] = static_cast<char>(std::toupper(s[0]));
    return s + " medal";
}

}  // namespace

TEST_F(LevelRecord, AFallASlowAndAFastFinishUpdateTheStatisticsAndTheMedals) {
    std::string error;
    const game::Medals medals = game::Medals::load(kContent / "medals.json", &error);
    ASSERT_NE(medals.times(kLevel), nullptr) << error;
    const game::MedalTimes times = *medals.times(kLevel);

    // Backwards off the start into the fall zone under the course: one fall, no finish.
    json fall = ride(0,
                     "at 0.1 tap 640 360\nat 0.3 tap 640 360\nat 0.5 key down DownArrow\n"
                     "at 8.0 key up DownArrow\nat 10 quit\n");
    EXPECT_EQ(stat(fall, "Tries"), 1);
    EXPECT_EQ(stat(fall, "Crashes"), 1);
    EXPECT_EQ(stat(fall, "Finishes"), -1) << "no finish stored";
    EXPECT_EQ(stat(fall, "BestTimeMs"), -1);

    // The heavy rider's replay: slower than gold.
    json slow = ride(2, readAll(kContent / "replays" / (kLevel + ".RiderBike3.txt")));
    EXPECT_EQ(stat(slow, "Tries"), 2);
    EXPECT_EQ(stat(slow, "Crashes"), 1);
    EXPECT_EQ(stat(slow, "Finishes"), 1);
    const int slowMs = stat(slow, "BestTimeMs");
    ASSERT_GT(slowMs, 0);
    const game::Medal slowMedal = game::Medals::medalFor(times, slowMs / 1000.f);
    EXPECT_NE(slowMedal, game::Medal::Gold) << slowMs << " ms";
    EXPECT_EQ(text(slow, "MedalValue"), medalText(slowMedal));
    EXPECT_NEAR(std::stod(text(slow, "TimeValue")), slowMs / 1000.0, 0.001)
        << "the card's time is the one kept";

    // The light rider's replay: gold, and the new best.
    json fast = ride(1, readAll(kContent / "replays" / (kLevel + ".RiderBike2.txt")));
    EXPECT_EQ(stat(fast, "Tries"), 3);
    EXPECT_EQ(stat(fast, "Crashes"), 1);
    EXPECT_EQ(stat(fast, "Finishes"), 2);
    const int fastMs = stat(fast, "BestTimeMs");
    EXPECT_LT(fastMs, slowMs);
    EXPECT_EQ(game::Medals::medalFor(times, fastMs / 1000.f), game::Medal::Gold) << fastMs << " ms";
    EXPECT_EQ(text(fast, "MedalValue"), "Gold medal");
    EXPECT_EQ(text(fast, "MedalTarget"), "The fastest medal");

    // The slow ride again: the best time stays.
    json again = ride(2, readAll(kContent / "replays" / (kLevel + ".RiderBike3.txt")));
    EXPECT_EQ(stat(again, "Finishes"), 3);
    EXPECT_EQ(stat(again, "BestTimeMs"), fastMs);
    EXPECT_EQ(text(again, "MedalValue"), medalText(slowMedal)) << "the card shows this ride's medal";

    // The menus' Airport list: the level button shows the best time's medal and the record.
    const fs::path menu = write("menu.txt",
                                "at 0.5 click Play\nat 1.0 click Select\nat 1.5 click Airport\n"
                                "at 2.0 dump\nat 2.1 quit\n");
    auto r = velkmoto("--headless --dump - --script '" + menu.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    const json list = r.dumps().front();
    char best[32];
    std::snprintf(best, sizeof best, "Best %.2f s", fastMs / 1000.0);
    EXPECT_EQ(text(list, "AirportLevel_1Stats"), std::string(best) + "\n4 tries, 3 finished\n1 crash");
    EXPECT_EQ(text(list, "AirportLevel_2Stats"), "Not ridden yet");
    std::set<std::string> active;
    for (auto& n : list["ui"]["active"]) active.insert(n.get<std::string>());
    EXPECT_TRUE(active.count("AirportLevel_1Medal"));
    EXPECT_FALSE(active.count("AirportLevel_2Medal"));
    EXPECT_EQ(text(list, "Letter"), "G");
}
