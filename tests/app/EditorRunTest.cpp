// A level made by the editor's script lines from start to end, as a player makes one: drawn with a gap, a
// checkpoint, an obstacle and a finish, ridden to the finish, saved, and ridden again in a new run with the
// best time and ghost it earned.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/app/VelkmotoRun.h"

namespace fs = std::filesystem;
using json = nlohmann::json;
using velk_test::RunResult;

namespace {

class EditorRun : public velk_test::VelkmotoRun {
  protected:
    void SetUp() override { makeFolder("velk-editor-" + std::to_string(::getpid()) + "-"); }
    fs::path levels() const { return dir / "save" / "levels"; }
};

// The course: flat run-up, a gap over a fall zone with its landing a little lower, a checkpoint, a sign
// hanging high over the line (an obstacle the bike rides under), and the finish.
const char* kBuild =
    "at 0.05 editor new Airport\n"
    "at 0.05 editor name Gap Test\n"
    "at 0.05 editor author Tester\n"
    "at 0.05 editor point -20 0\n"
    "at 0.05 editor point 70 0\n"
    "at 0.05 editor point 72.5 -0.3\n"
    "at 0.05 editor point 220 -0.3\n"
    "at 0.05 editor gap 1\n"
    "at 0.05 editor place Start 0 0\n"
    "at 0.05 editor place FallZone 71.25 -3\n"
    "at 0.05 editor place CheckPoint 110 0\n"
    "at 0.05 editor place Obstacle 140 5\n"
    "at 0.05 editor place Finish 190 0\n";

}  // namespace

TEST_F(EditorRun, ALevelBuiltByScriptIsRiddenSavedAndRiddenAgainWithItsBestAndGhost) {
    std::string script =
        std::string(kBuild) +
        "at 0.1 editor ride\n"
        "at 0.5 key down Space\nat 0.55 key up Space\nat 0.7 key down Space\nat 0.75 key up Space\n"
        "at 0.9 key down UpArrow\n"
        "at 40 dump\n"
        "at 40.1 editor save\n"
        "at 40.2 dump\nat 40.3 quit\n";
    RunResult first = velkmoto("--headless --scene MainMenu --dump - --script '" +
                               write("make.txt", script).string() + "'");
    ASSERT_EQ(first.status, 0) << first.err;
    auto d1 = first.dumps();
    ASSERT_GE(d1.size(), 2u);
    EXPECT_EQ(d1[0]["scene"], "My_Gap-Test");
    const fs::path file = levels() / "Gap-Test.json";
    ASSERT_TRUE(fs::exists(file));
    json saved = json::parse(velk_test::readAll(file));
    const json& info = saved["meta"]["level"];
    EXPECT_EQ(info["name"], "Gap Test");
    EXPECT_EQ(info["author"], "Tester");
    EXPECT_EQ(info["world"], "Airport");
    ASSERT_EQ(info["draft"], false) << info.dump();
    const float best = info["authorBest"].get<float>();
    EXPECT_GT(best, 5.f);
    EXPECT_LE(info["medals"]["gold"].get<float>(), best + 0.5f);
    EXPECT_TRUE(fs::exists(dir / "save" / "ghosts" / "My_Gap-Test.RiderBike1"));
    EXPECT_EQ(d1[0]["prefs"]["LevelStats_My_Gap-Test_Finishes"], 1);

    // Another player's file copied in, and one that is no level: both listed, neither stops the menu.
    fs::copy_file(file, levels() / "From-a-friend.json");
    std::ofstream(levels() / "Broken.json") << "{\"name\": \"Broken\", \"objects\": 7}";

    // A new run: the world list's "My levels" lists them; the level rides with its record and ghost.
    std::string menu =
        "at 0.5 click Play\nat 1.0 click Select\nat 1.5 click OpenMyLevels\nat 2.0 dump\n"
        "at 2.1 click MyLevelRow2\nat 3.0 dump\nat 3.1 quit\n";
    RunResult second =
        velkmoto("--headless --scene MainMenu --dump - --script '" + write("list.txt", menu).string() + "'");
    ASSERT_EQ(second.status, 0) << second.err;
    auto d2 = second.dumps();
    ASSERT_GE(d2.size(), 2u);
    const json& texts = d2[0]["ui"]["texts"];
    const std::string broken = texts["MyLevelRow0Label"], friendRow = texts["MyLevelRow1Label"],
                      own = texts["MyLevelRow2Label"];
    EXPECT_EQ(broken.rfind("Cannot load Broken.json: ", 0), 0u) << broken;
    EXPECT_NE(friendRow.find("Gap Test"), std::string::npos) << friendRow;
    EXPECT_NE(friendRow.find("Not ridden yet"), std::string::npos) << friendRow;
    EXPECT_NE(own.find("Gap Test   by Tester   Airport   Best "), std::string::npos) << own;
    EXPECT_NE(own.find("Gold"), std::string::npos) << own;
    EXPECT_EQ(own.find("Draft"), std::string::npos) << own;
    const json& ride = d2[1];
    EXPECT_EQ(ride["scene"], "My_Gap-Test");
    EXPECT_NEAR(ride["prefs"]["LevelStats_My_Gap-Test_BestTimeMs"].get<int>() / 1000.0, best, 0.002);
    ASSERT_FALSE(ride["ghost"]["finish"].is_null()) << ride["ghost"].dump();
    EXPECT_NEAR(ride["ghost"]["finish"].get<double>(), best, 0.1);
}

// Three built-in levels, one of each world, opened as copies, changed (the finish brought before their first
// hazard, a sign hung over the line, a string of coins) and ridden to the finish, then saved as proven levels
// that keep their world's look.
TEST_F(EditorRun, BuiltInLevelsOpenAsCopiesAreChangedAndRidden) {
    for (const char* level : {"AirportLevel1", "ForestLevel1", "WaterLevel1"}) {
        SCOPED_TRACE(level);
        const json scene = json::parse(velk_test::readAll(fs::path(VELKMOTO_SOURCE_DIR) / "content" /
                                                          "scenes" / (std::string(level) + ".json")));
        float hazard = 1e9f;
        for (const auto& o : scene["objects"]) {
            if (o.value("tag", "") == "FallDownCollider" && o["name"] != "FallZoneBelow")
                hazard = std::min(hazard, o["transform"]["position"][0].get<float>());
            if (o["name"] == "Obstacles")
                for (const auto& c : o["children"])
                    hazard = std::min(hazard, c["transform"]["position"][0].get<float>());
        }
        const float finish = std::max(40.f, hazard - 15);
        const std::string x = std::to_string(finish);
        std::string script =
            "at 0.05 editor open " + std::string(level) + "\nat 0.05 editor name Copy of " + level +
            "\nat 0.05 editor place Finish " + x + " 0\nat 0.05 editor place Obstacle " +
            std::to_string(finish / 2) +
            " 6\nat 0.05 editor place Coins 20 1.2\n"
            "at 0.1 editor ride\n"
            "at 0.5 key down Space\nat 0.55 key up Space\nat 0.7 key down Space\nat 0.75 key up Space\n"
            "at 0.9 key down UpArrow\nat 30 editor save\nat 30.1 dump\nat 30.2 quit\n";
        RunResult run = velkmoto("--headless --scene MainMenu --dump - --script '" +
                                 write(std::string(level) + ".txt", script).string() + "'");
        ASSERT_EQ(run.status, 0) << run.err;
        const fs::path file = levels() / ("Copy-of-" + std::string(level) + ".json");
        ASSERT_TRUE(fs::exists(file));
        const json saved = json::parse(velk_test::readAll(file));
        EXPECT_EQ(saved["meta"]["level"]["draft"], false) << saved["meta"]["level"].dump();
        bool scenery = false;
        for (const auto& o : saved["objects"]) scenery |= o["name"] == "Scenery";
        EXPECT_TRUE(scenery);
        auto d = run.dumps();
        ASSERT_FALSE(d.empty());
        EXPECT_GE(d.back()["prefs"]["LevelStats_My_Copy-of-" + std::string(level) + "_Finishes"].get<int>(),
                  1);
    }
}

// The editor as a player works it: clicks draw the ground, Z undoes, the palette's first item is placed with
// the place tool, Return rides the level and Escape comes back to it as it was.
TEST_F(EditorRun, ClicksDrawKeysEditAndARideComesBackToTheEditor) {
    const std::string script =
        "at 0.2 tap 500 300\nat 0.4 tap 640 300\nat 0.6 tap 780 300\n"
        "at 0.8 key down Z\nat 0.85 key up Z\nat 1.0 dump\n"
        "at 1.1 key down 2\nat 1.15 key up 2\nat 1.3 tap 560 320\nat 1.5 dump\n"
        "at 1.6 key down Return\nat 1.65 key up Return\nat 2.0 dump\n"
        "at 2.1 key down Escape\nat 2.15 key up Escape\nat 2.6 dump\nat 2.7 quit\n";
    RunResult run = velkmoto("--headless --scene Editor --dump - --script '" +
                             write("clicks.txt", script).string() + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    auto d = run.dumps();
    ASSERT_GE(d.size(), 4u);
    auto info = [&](size_t i) { return d[i]["ui"]["texts"]["EditorInfoText"].get<std::string>(); };
    EXPECT_NE(info(0).find("2 points, 0 items"), std::string::npos) << info(0);
    EXPECT_NE(d[0]["ui"]["texts"]["EditorStatusText"].get<std::string>().find("Undo: Add point"),
              std::string::npos);
    EXPECT_NE(info(1).find("2 points, 1 items"), std::string::npos) << info(1);
    EXPECT_EQ(d[2]["scene"], "My_New-Airport-level");
    EXPECT_EQ(d[3]["scene"], "Editor");
    EXPECT_EQ(info(3), info(1));
}
