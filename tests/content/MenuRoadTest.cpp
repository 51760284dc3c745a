// The game as a player meets it, run by the velkmoto executable from a fresh save: the whole road from the
// splash through the menus, a level ridden to its finish and back to the menus; buying a rider; the back
// key on the splash.
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "engine/prefs/Prefs.h"
#include "tests/app/VelkmotoRun.h"

namespace fs = std::filesystem;
using nlohmann::json;
using velk_test::readAll;
using velk_test::RunResult;

namespace {

const fs::path kRoad = fs::path(VELKMOTO_SOURCE_DIR) / "tests" / "content" / "menu_road";

class MenuRoad : public velk_test::VelkmotoRun {
  protected:
    void SetUp() override { makeFolder("velk-menu-road-"); }
    // The save the run starts from, made before it.
    void seedSave(std::initializer_list<std::pair<const char*, int>> values) {
        auto store = engine::Prefs::open(dir / "save");
        for (auto& [k, v] : values) store->setInt(k, v);
    }
    // A script with its pictures written into the test's folder.
    fs::path script(const std::string& name, const std::string& text) {
        return write(name, std::regex_replace(text, std::regex("screenshot (\\S+)"),
                                              "screenshot " + dir.string() + "/$1"));
    }
    RunResult run(const fs::path& s) {
        return velkmoto("--headless --width 1280 --height 720 --dump - --script '" + s.string() + "'");
    }
};

// Every key the expected dump names must be in the run's dump with that value; a null prefs value means
// the key is absent. Other keys of the dump are not compared.
void expectDump(const json& got, const json& want, size_t i) {
    SCOPED_TRACE("dump " + std::to_string(i) + " at frame " + got["frame"].dump());
    if (want.contains("scene")) {
        EXPECT_EQ(got["scene"], want["scene"]);
    }
    if (want.contains("menu")) {
        if (want["menu"].is_null()) {
            EXPECT_TRUE(got["menu"].is_null());
        } else {
            for (auto& [k, v] : want["menu"].items()) {
                if (k != "levels") {
                    EXPECT_EQ(got["menu"][k], v) << "menu." << k;
                }
            }
            // The level buttons named; a build with more levels lists more.
            if (want["menu"].contains("levels")) {
                for (auto& [k, v] : want["menu"]["levels"].items())
                    EXPECT_EQ(got["menu"]["levels"][k], v) << k;
            }
        }
    }
    const json& texts = got["ui"]["texts"];
    if (want.contains("texts")) {
        for (auto& [k, v] : want["texts"].items())
            EXPECT_EQ(texts.contains(k) ? texts[k] : json(), v) << "text of " << k;
    }
    const json& prefs = got["prefs"];
    if (want.contains("prefs")) {
        for (auto& [k, v] : want["prefs"].items())
            EXPECT_EQ(prefs.contains(k) ? prefs[k] : json(), v) << "prefs " << k;
    }
    if (want.contains("active")) {
        std::set<std::string> active;
        for (auto& n : got["ui"]["active"]) active.insert(n.get<std::string>());
        for (auto& n : want["active"])
            EXPECT_TRUE(active.count(n.get<std::string>())) << n << " is not active";
    }
}

}  // namespace

TEST_F(MenuRoad, FromTheSplashThroughALevelAndBackToTheNextLevelOpen) {
    RunResult r = run(script("road.txt", readAll(kRoad / "road.txt")));
    ASSERT_EQ(r.status, 0) << r.err;
    auto dumps = r.dumps();
    std::vector<json> expected;
    std::istringstream lines(readAll(kRoad / "expected.jsonl"));
    for (std::string l; std::getline(lines, l);)
        if (!l.empty()) expected.push_back(json::parse(l));
    // One dump for each command and one at the end.
    ASSERT_EQ(dumps.size(), expected.size() + 1) << r.err;
    for (size_t i = 0; i < expected.size(); ++i) expectDump(dumps[i], expected[i], i);

    // Back in the Airport list: levels 1 and 2 open, the rest of the build's Airport levels locked.
    const json build = json::parse(readAll(fs::path(VELKMOTO_SOURCE_DIR) / "content" / "build.json"));
    const json& levels = dumps[expected.size() - 1]["menu"]["levels"];
    for (int k = 1; k < 100; ++k) {
        const std::string scene = "AirportLevel" + std::to_string(k);
        if (std::find(build["scenes"].begin(), build["scenes"].end(), scene) == build["scenes"].end()) break;
        EXPECT_EQ(levels.value("AirportLevel_" + std::to_string(k), json()), json(k <= 2)) << scene;
    }
    for (const char* shot :
         {"splash", "main_menu", "rider_selection", "world_list", "airport_levels", "control_mode", "loading",
          "score_card", "main_menu_again", "airport_levels_after"})
        EXPECT_GT(fs::file_size(dir / (std::string(shot) + ".png")), 10000u) << shot;

    // Standard error holds what a player or maintainer needs, not the game's debugging traces.
    std::istringstream err(r.err);
    for (std::string line; std::getline(err, line);) {
        const std::string text = line.substr(line.find("] ") == std::string::npos ? 0 : line.find("] ") + 2);
        for (const char* trace : {"Play", "select", "0", "yeah", "Done", "Switched to Hard objects",
                                  "CheckPoint1", "Watch video"})
            EXPECT_NE(text, trace) << "standard error: " << line;
    }
}

TEST_F(MenuRoad, ARiderBoughtWithExactlyEnoughCoinsRidesTheNextLevelAndOneCoinShortIsRefused) {
    const std::string toRider2 =
        "at 0.5 click Play\n"
        "at 1.0 click Next\n"
        "at 1.5 click Select\n"
        "at 2.0 dump\n"
        "at 2.0 screenshot buy.png\n";
    // One coin short: the insufficient-funds dialog, and nothing changes.
    seedSave({{"TotalCurrency", 49}});
    RunResult poor = run(script("poor.txt", toRider2 + "at 2.1 quit\n"));
    ASSERT_EQ(poor.status, 0) << poor.err;
    auto p = poor.dumps();
    ASSERT_GE(p.size(), 1u);
    expectDump(p[0], json::parse(R"({"active": ["NoCoinsPopUp", "NoCoinsText"],
        "prefs": {"TotalCurrency": 49, "Player_Pucharse_status_of_1": null, "PlayerIndex": 0}})"),
               0);
    for (auto& n : p[0]["ui"]["active"]) EXPECT_NE(n, "BuyPopUp");

    // Exactly enough: the purchase dialog, "Yes", and the level spawns the bought rider.
    makeFolder("velk-menu-road-rich-");
    seedSave({{"TotalCurrency", 50}});
    RunResult rich = run(script("rich.txt", toRider2 + "at 2.1 click PYes\n"
                                                       "at 2.6 dump\n"
                                                       "at 2.7 click Select\n"
                                                       "at 3.2 click Airport\n"
                                                       "at 3.7 click AirportLevel_1\n"
                                                       "at 4.2 click TiltMode\n"
                                                       "at 5.6 dump\n"
                                                       "at 5.7 quit\n"));
    ASSERT_EQ(rich.status, 0) << rich.err;
    auto d = rich.dumps();
    ASSERT_EQ(d.size(), 4u);
    expectDump(d[0], json::parse(R"({"active": ["BuyPopUp", "BuyQuestion"],
        "texts": {"BuyQuestion": "Do you want to purchace this for 50?"}})"),
               0);
    expectDump(d[1], json::parse(R"({"prefs": {"TotalCurrency": 0, "Player_Pucharse_status_of_1": 1},
        "texts": {"SelectLabel": "select", "RiderPrice": "Purchased", "TotalCurrencyText": "0"}})"),
               1);
    expectDump(d[2],
               json::parse(R"({"scene": "AirportLevel1", "prefs": {"PlayerIndex": 1, "Controller": 0}})"), 2);
    ASSERT_TRUE(d[2]["player"].is_object());
    EXPECT_EQ(d[2]["player"].value("name", ""), "RiderBike2");
}

TEST_F(MenuRoad, TheBackKeyOnTheSplashQuits) {
    RunResult r = run(script("back.txt", "at 0.0 key down Escape\nat 5 quit\n"));
    EXPECT_EQ(r.status, 0) << r.err;
    auto d = r.dumps();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]["scene"], "Splash");
    EXPECT_LT(d[0]["frame"].get<int>(), 5);
}

TEST_F(MenuRoad, TheExitDialogsYesEndsTheRunWithTheSaveClosed) {
    RunResult r = run(script("exit.txt",
                             "at 0.5 click Play\n"
                             "at 1.0 click PlayerSelectionBack\n"
                             "at 1.5 click Exit\n"
                             "at 2.0 screenshot exit.png\n"
                             "at 2.0 click Yes\n"
                             "at 9 quit\n"));
    EXPECT_EQ(r.status, 0) << r.err;
    auto d = r.dumps();
    ASSERT_EQ(d.size(), 1u) << "the run ends at Yes, long before its quit";
    EXPECT_LT(d[0]["time"].get<double>(), 2.1);
    EXPECT_EQ(d[0]["menu"]["current"], "Exit");
    // Closed cleanly: the write-ahead log was folded into the file, and the file holds the run's writes.
    const fs::path wal = dir / "save" / "prefs.db-wal";
    EXPECT_TRUE(!fs::exists(wal) || fs::file_size(wal) == 0);
    auto store = engine::Prefs::open(dir / "save");
    EXPECT_EQ(store->getInt("Player_Pucharse_status_of_0", -1), 1);
}
