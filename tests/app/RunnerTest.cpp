// Runs the velkmoto executable headless, as a player's bot or a level author would.
#include <filesystem>

#include "tests/app/VelkmotoRun.h"

namespace fs = std::filesystem;
using velk_test::readAll;
using velk_test::RunResult;

namespace {

class AppRunner : public velk_test::VelkmotoRun {
  protected:
    void SetUp() override { makeFolder("velk-runner-"); }
};

}  // namespace

TEST_F(AppRunner, ScriptedKeysAndClicksShowInTheDumps) {
    auto script = write("s.txt",
                        "at 0.1 key down RightArrow\n"
                        "at 0.2 dump\n"
                        "at 0.3 key up RightArrow\n"
                        "at 0.3 click PressMe\n"
                        "at 0.5 dump\n"
                        "at 0.6 quit\n");
    RunResult r = velkmoto("--headless --scene Sandbox --dump - --script '" + script.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    auto d = r.dumps();
    ASSERT_EQ(d.size(), 3u) << "two dump commands and one at the end";
    EXPECT_EQ(d[0]["scene"], "Sandbox");
    EXPECT_EQ(d[0]["frame"], 12);
    EXPECT_EQ(d[0]["ui"]["texts"]["KeysLabel"], "Keys: RightArrow");
    EXPECT_EQ(d[1]["ui"]["texts"]["KeysLabel"], "Keys: | clicked");
    EXPECT_EQ(d[2]["frame"], 36);
    for (auto key : {"frame", "time", "scene", "timeScale", "player", "menu", "ui", "audio", "prefs", "log"})
        EXPECT_TRUE(d[0].contains(key)) << key;
}

TEST_F(AppRunner, ARecordedRunReplaysToTheSameDumps) {
    auto script = write("s.txt",
                        "at 0.05 key down Space\n"
                        "at 0.25 tap 640 360\n"
                        "at 0.3 dump\n"
                        "at 0.4 key up Space\n"
                        "at 0.7 dump\n");
    fs::path rec = dir / "rec.txt";
    RunResult first = velkmoto("--headless --scene Sandbox --seed 99 --frames 60 --dump - --script '" +
                               script.string() + "' --record '" + rec.string() + "'");
    ASSERT_EQ(first.status, 0) << first.err;
    std::string recorded = readAll(rec);
    EXPECT_NE(recorded.find("seed 99"), std::string::npos);
    EXPECT_NE(recorded.find("at 0.05 key down Space"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("quit"), std::string::npos);

    RunResult second = velkmoto("--headless --scene Sandbox --dump - --replay '" + rec.string() + "'");
    ASSERT_EQ(second.status, 0) << second.err;
    auto a = first.dumps(), b = second.dumps();
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        // The log mentions nothing run-specific but the save directory is the same folder here.
        EXPECT_EQ(a[i].dump(), b[i].dump()) << "dump " << i;
    }
}

// A recording carries its scene and the saved values it started from, so the replay alone plays the same
// level from the same saves, on a store of its own that leaves the player's saves as they are.
TEST_F(AppRunner, ARecordingCarriesItsSceneAndSavedValues) {
    ASSERT_EQ(velkmoto("--headless --scene Sandbox --frames 2").status, 0);
    fs::path rec = dir / "rec.txt";
    // Sandbox is the last scene of the build: without its line the replay would start in the first.
    auto script = write("s.txt", "at 0.1 dump\n");
    RunResult first = velkmoto("--headless --scene Sandbox --frames 20 --dump - --script '" +
                               script.string() + "' --record '" + rec.string() + "'");
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string recorded = readAll(rec);
    EXPECT_NE(recorded.find("scene Sandbox\n"), std::string::npos) << recorded;

    // The recording gets a saved rider and progress of its own; the replay in an empty save folder
    // starts from them.
    std::string text = recorded;
    text.insert(text.find("scene Sandbox\n"), "pref PlayerIndex 2\npref LevelName ForestLevel1\n");
    auto edited = write("edited.txt", text);
    fs::remove_all(dir / "save");
    RunResult replay = velkmoto("--headless --dump - --replay '" + edited.string() + "'");
    ASSERT_EQ(replay.status, 0) << replay.err;
    auto d = replay.dumps();
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(d[0]["scene"], "Sandbox");
    EXPECT_EQ(d[0]["prefs"]["PlayerIndex"], 2) << d[0]["prefs"].dump();
    EXPECT_EQ(d[0]["prefs"]["LevelName"], "ForestLevel1");
    RunResult after = velkmoto("--headless --scene Sandbox --frames 2 --dump -");
    ASSERT_FALSE(after.dumps().empty());
    EXPECT_FALSE(after.dumps().back()["prefs"].contains("PlayerIndex")) << "the player's saves are untouched";
}

TEST_F(AppRunner, BadInputEndsTheRunWithAClearMessageAndStatus) {
    auto bad = write("bad.txt", "at 0 dump\nat 0.5 key wiggle A\n");
    auto ghost = write("ghost.txt", "at 0.1 click NoSuchButton\n");
    struct Case {
        std::string args;
        int status;
        std::string message;
    } cases[] = {
        {"--headless --script '" + bad.string() + "'", 2,
         "script:2: expected 'key down NAME' or 'key up NAME'"},
        {"--headless", 2, "needs --script, --replay or --frames"},
        {"--headless --frames 5 --fps zero", 2, "bad value for --fps"},
        {"--frobnicate", 2, "unknown option '--frobnicate'"},
        {"--headless --frames 5 --scene NoSuchScene", 1, "no scene 'NoSuchScene'"},
        {"--headless --scene Sandbox --script '" + ghost.string() + "'", 1,
         "script:1: no active UI rectangle named 'NoSuchButton'"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.args);
        RunResult r = velkmoto(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // An unknown scene is said once, with the build's scenes to choose from.
    RunResult unknown = velkmoto("--headless --frames 5 --scene NoSuchScene");
    const auto first = unknown.err.find("no scene 'NoSuchScene'");
    ASSERT_NE(first, std::string::npos) << unknown.err;
    EXPECT_EQ(unknown.err.find("no scene 'NoSuchScene'", first + 1), std::string::npos) << unknown.err;
    EXPECT_NE(unknown.err.find("AirportLevel1"), std::string::npos) << unknown.err;
    EXPECT_NE(unknown.err.find("Sandbox"), std::string::npos) << unknown.err;
    // Without a home there is nowhere to keep the saves: a clear error, not a folder in the working
    // directory.
    RunResult homeless =
        velkmoto("--headless --frames 2",
                 "cd '" + dir.string() + "' && env -u HOME -u XDG_DATA_HOME -u VELKMOTO_SAVE_DIR",
                 /*saveDir=*/false);
    EXPECT_EQ(homeless.status, 1);
    EXPECT_NE(homeless.err.find("no save directory"), std::string::npos) << homeless.err;
    EXPECT_FALSE(fs::exists(dir / ".local")) << "nothing written where the game was started";

    RunResult help = velkmoto("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: velkmoto"), std::string::npos);
}

TEST_F(AppRunner, TheLogAndTheStoreLiveInTheSaveDirectory) {
    RunResult r = velkmoto("--headless --scene Sandbox --frames 2");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir / "save" / "prefs.db"));
    EXPECT_NE(readAll(dir / "save" / "velkmoto.log").find("scene 'Sandbox' loaded"), std::string::npos);
}
