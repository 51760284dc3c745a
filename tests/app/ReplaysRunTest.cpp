// The player's own replays, headless: saved from the score card, listed in the menu, played back with the
// playback controls, and damaged files listed without harm.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "app/AutomationScript.h"
#include "tests/app/VelkmotoRun.h"

namespace fs = std::filesystem;
using velk_test::RunResult;

namespace {

class Replays : public velk_test::VelkmotoRun {
  protected:
    void SetUp() override { makeFolder("velk-replays-" + std::to_string(::getpid()) + "-"); }

    // A script line applied before the headless frame `frame` of a 60 fps run.
    static std::string at(int frame, const std::string& command) {
        std::ostringstream s;
        s.precision(10);
        s << "at " << (frame - 0.5) / 60.0 << " " << command << "\n";
        return s.str();
    }
    fs::path replayFolder() const { return dir / "save" / "replays"; }
};

nlohmann::json pose(const nlohmann::json& dump) {
    const auto& p = dump["player"];
    return {p["position"], p["euler"], p["velocity"]};
}

}  // namespace

TEST_F(Replays, ASavedReplayPlaysBackStepsAndRewindsToThePoseFirstSeen) {
    // The second rider's shipped ride, from a store holding that rider and some coins; the card's
    // "Save replay" pressed after the finish.
    auto ride = write("ride.txt",
                      "seed 24301\nfps 60\nscene AirportLevel1\npref PlayerIndex 1\npref TotalCurrency 500\n"
                      "at 0.1 tap 640 360\nat 0.3 tap 640 360\nat 0.5 key down UpArrow\n"
                      "at 34 dump\nat 34.1 click SaveReplay\nat 34.2 dump\nat 34.3 quit\n");
    RunResult saved = velkmoto("--headless --dump - --replay '" + ride.string() + "'");
    ASSERT_EQ(saved.status, 0) << saved.err;
    auto sd = saved.dumps();
    ASSERT_GE(sd.size(), 2u);
    EXPECT_EQ(sd[1]["ui"]["texts"]["SaveReplayLabel"], "Saved");
    auto files = std::vector<fs::path>(fs::directory_iterator(replayFolder()), fs::directory_iterator());
    ASSERT_EQ(files.size(), 1u);
    velk::AutomationScript file;
    std::string error;
    ASSERT_TRUE(velk::AutomationScript::load(files[0].string(), file, error)) << error;
    EXPECT_EQ(file.scene, "AirportLevel1");
    EXPECT_EQ(*file.note("rider"), "RiderBike2");
    EXPECT_EQ(*file.note("level"), "AirportLevel1");
    EXPECT_NEAR(std::stod(*file.note("time")),
                std::stod(sd[0]["ui"]["texts"]["TimeValue"].get<std::string>()), 0.005);
    EXPECT_EQ(file.seed, 24301u);
    bool rider = false, coins = false;
    for (const auto& p : file.prefs) {
        rider |= p.key == "PlayerIndex" && p.intValue == 1;
        coins |= p.key == "TotalCurrency" && p.intValue == 500;
    }
    EXPECT_TRUE(rider && coins) << "the saved values the ride started from";
    // The press on the card is not part of the ride.
    for (const auto& c : file.commands) EXPECT_NE(c.kind, velk::ScriptCommand::PointerDown);

    // Listed, chosen, sped up past 10 s, paused, stepped back, rewound to 10 s, slowed, restarted, left.
    std::string s = at(60, "click OpenReplayList") + at(62, "dump") + at(90, "click ReplayRow0") +
                    at(93, "dump") + at(100, "click ReplayFast");
    for (int f = 360; f <= 420; ++f) s += at(f, "dump");
    s += at(430, "key down Space") + at(431, "dump") + at(432, "key down LeftArrow") + at(433, "dump") +
         at(434, "seek 10") + at(434, "dump") + at(439, "key down DownArrow") +
         at(440, "click ReplayRestart") + at(440, "dump") + at(441, "dump") + at(450, "click ReplayExit") +
         at(452, "dump") + at(453, "quit");
    auto watch = write("watch.txt", s);
    RunResult r = velkmoto("--headless --scene MainMenu --dump - --script '" + watch.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    auto d = r.dumps();
    ASSERT_EQ(d.size(), 2u + 61 + 6 + 1);
    const std::string row = d[0]["ui"]["texts"]["ReplayRow0Label"];
    EXPECT_NE(row.find("AirportLevel1"), std::string::npos) << row;
    EXPECT_NE(row.find("RiderBike2"), std::string::npos) << row;
    char time[32];
    std::snprintf(time, sizeof time, "%.2f s",
                  std::stod(sd[0]["ui"]["texts"]["TimeValue"].get<std::string>()));
    EXPECT_NE(row.find(time), std::string::npos) << row;
    EXPECT_NE(row.find(*file.note("date")), std::string::npos) << row;

    const auto& first = d[1];
    ASSERT_TRUE(first["replay"]["watching"]) << first["replay"];
    EXPECT_EQ(first["scene"], "AirportLevel1");
    EXPECT_EQ(first["player"]["name"], "RiderBike2");

    // At double speed every shown frame is two frames of the replay.
    const nlohmann::json* atTen = nullptr;
    for (size_t i = 2; i < 2 + 61; ++i) {
        EXPECT_EQ(d[i]["replay"]["speed"], 2.0);
        if (i > 2) {
            EXPECT_EQ(d[i]["replay"]["frame"].get<int>() - d[i - 1]["replay"]["frame"].get<int>(), 2);
        }
        if (d[i]["replay"]["frame"] == 600) atTen = &d[i];
    }
    ASSERT_NE(atTen, nullptr) << "the 2x pass shows the replay's frame at 10 s";

    const auto& paused = d[63];
    const auto& back = d[64];
    EXPECT_TRUE(paused["replay"]["paused"]);
    EXPECT_EQ(back["replay"]["step"].get<int>(), paused["replay"]["step"].get<int>() - 1);
    EXPECT_TRUE(back["replay"]["paused"]);
    EXPECT_NE(pose(back), pose(paused));

    const auto& rewound = d[65];
    EXPECT_DOUBLE_EQ(rewound["replay"]["time"].get<double>(), 10.0);
    EXPECT_EQ(rewound["replay"]["step"], (*atTen)["replay"]["step"]);
    EXPECT_EQ(pose(rewound), pose(*atTen));
    // The re-simulations were silent, and the loops sounding are those of the moment reached.
    EXPECT_EQ(back["audio"]["shots"], nlohmann::json::array()) << back["audio"];
    EXPECT_EQ(rewound["audio"]["shots"], nlohmann::json::array()) << rewound["audio"];
    EXPECT_EQ(rewound["audio"]["loops"], (*atTen)["audio"]["loops"]);

    const auto& restarted = d[66];
    EXPECT_EQ(restarted["replay"]["frame"], 0);
    EXPECT_FALSE(restarted["replay"]["paused"]);
    EXPECT_EQ(restarted["replay"]["speed"], 1.0);
    EXPECT_EQ(d[67]["replay"]["frame"], first["replay"]["frame"]);
    EXPECT_EQ(pose(d[67]), pose(first));

    // Back in the menu on the player's own store, which the replay's saved values never touched.
    const auto& left = d[68];
    EXPECT_EQ(left["scene"], "MainMenu");
    EXPECT_FALSE(left["replay"]["watching"]);
    EXPECT_FALSE(left["prefs"].contains("PlayerIndex")) << left["prefs"];
    EXPECT_FALSE(left["prefs"].contains("AirportLevel1BestScore")) << left["prefs"];
}

TEST_F(Replays, DamagedFilesAreListedAsSuchAndNeverPlayed) {
    fs::create_directories(replayFolder());
    std::ofstream(replayFolder() / "AirportLevel1.RiderBike1.20261224-100000.replay")
        << "# replay level AirportLevel1\n# replay rider RiderBike1\n# replay time 36.55\n"
           "# replay date 2026-12-24 10:00\nseed 24301\nfps 60\nscene AirportLevel1\n"
           "at 0.5 key down UpArrow\nat 5 quit\n";
    std::ofstream(replayFolder() / "AirportLevel2.RiderBike1.20261225-100000.replay")
        << "scene AirportLevel2\nat 1 key down UpArrow\nat zero quit\n";  // cut off mid-write, say
    fs::create_directories(replayFolder() / "Folder.R.20261226-100000.replay");
    // A level this build no longer has.
    std::ofstream(replayFolder() / "Gone.R.20261201-100000.replay") << "scene Gone\nat 1 quit\n";

    auto watch = write("watch.txt", at(60, "click OpenReplayList") + at(62, "dump") +
                                        at(63, "key down Escape") + at(64, "key up Escape") + at(65, "dump") +
                                        // once the main menu has slid back in
                                        at(100, "click OpenReplayList") + at(110, "click ReplayRow0") +
                                        at(115, "dump") + at(120, "click ReplayRow1") + at(125, "dump") +
                                        at(126, "quit"));
    RunResult r = velkmoto("--headless --scene MainMenu --dump - --script '" + watch.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    auto d = r.dumps();
    ASSERT_EQ(d.size(), 5u);
    auto active = [](const nlohmann::json& dump, const char* name) {
        for (const auto& n : dump["ui"]["active"])
            if (n == name) return true;
        return false;
    };
    // Escape (a pad's B presses it too) goes back to the main menu.
    EXPECT_TRUE(active(d[0], "ReplayListHeader"));
    EXPECT_FALSE(active(d[1], "ReplayListHeader"));
    EXPECT_TRUE(active(d[1], "OpenReplayList"));
    d.erase(d.begin() + 1);
    EXPECT_EQ(d[0]["ui"]["texts"]["ReplayRow0Label"],
              "Damaged: AirportLevel2.RiderBike1.20261225-100000.replay");
    EXPECT_EQ(d[0]["ui"]["texts"]["ReplayRow1Label"],
              "AirportLevel1   RiderBike1   36.55 s   2026-12-24 10:00");
    EXPECT_EQ(d[0]["ui"]["texts"]["ReplayRow2Label"], "Damaged: Gone.R.20261201-100000.replay");
    EXPECT_FALSE(d[0]["ui"]["texts"].contains("ReplayRow3Label")) << "the folder is not listed";
    bool logged = false;
    for (const auto& line : d[0]["log"])
        logged |= line.get<std::string>().find(
                      "AirportLevel2.RiderBike1.20261225-100000.replay' is damaged") != std::string::npos;
    EXPECT_TRUE(logged) << d[0]["log"];
    EXPECT_FALSE(d[1]["replay"]["watching"]) << "a damaged row does not play";
    EXPECT_EQ(d[1]["scene"], "MainMenu");
    EXPECT_TRUE(d[2]["replay"]["watching"]);
    EXPECT_EQ(d[2]["scene"], "AirportLevel1");
}

TEST_F(Replays, AfterWatchingAReplayTheGameStillShowsAdverts) {
    // A short, valid replay; the run starts at the splash, which makes the one advert manager of the run.
    fs::create_directories(replayFolder());
    std::ofstream(replayFolder() / "AirportLevel1.RiderBike1.20261224-100000.replay")
        << "# replay level AirportLevel1\n# replay rider RiderBike1\n# replay time 36.55\n"
           "# replay date 2026-12-24 10:00\nseed 24301\nfps 60\nscene AirportLevel1\n"
           "at 0.5 key down UpArrow\nat 5 quit\n";
    const std::string toLevelAndPause =
        "at 10 click Play\nat 10.6 click Select\nat 11.2 click Airport\nat 11.8 click AirportLevel_1\n"
        "at 12.4 click TouchMode\nat 16 tap 640 360\nat 16.3 tap 640 360\nat 17 click Pause\n"
        "at 17.5 dump\nat 17.6 quit\n";
    struct Case {
        const char* name;
        bool watchesFirst;
        std::string script;
    } cases[] = {
        {"straight to the level", false, toLevelAndPause},
        {"after a replay", true,
         "at 4 click OpenReplayList\nat 5 click ReplayRow0\nat 6 dump\nat 8 click ReplayExit\n" +
             toLevelAndPause},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir / "save" / "prefs.db");
        auto script = write("ads.txt", c.script);
        RunResult r = velkmoto("--headless --dump - --script '" + script.string() + "'");
        ASSERT_EQ(r.status, 0) << r.err;
        auto d = r.dumps();
        ASSERT_FALSE(d.empty());
        if (c.watchesFirst) {
            EXPECT_TRUE(d.front()["replay"]["watching"]) << "the replay is being watched";
        }
        const auto& paused = d.back();
        EXPECT_EQ(paused["scene"], "AirportLevel1");
        // Pausing a level shows the interstitial.
        EXPECT_EQ(paused["ads"]["showing"], "bikeint1") << paused["ads"];
    }
}

TEST_F(Replays, ARideOnUnevenFramesPlaysBackOnTheSameStepsWhetherSavedOrRecorded) {
    // The second rider's throttle ride on frames of 1/60 s give or take 40 %, as a busy window gives them:
    // recorded with --record, and saved from the score card.
    auto ride = write("ride.txt",
                      "seed 24301\nfps 60\nscene AirportLevel1\npref PlayerIndex 1\n"
                      "at 0.1 tap 640 360\nat 0.3 tap 640 360\nat 0.5 key down UpArrow\nat 20 dump\n"
                      "at 34 dump\nat 34.1 click SaveReplay\nat 34.3 quit\n");
    const fs::path recorded = dir / "recorded.txt";
    RunResult ridden = velkmoto("--headless --frame-jitter 40 --dump - --replay '" + ride.string() +
                                "' --record '" + recorded.string() + "'");
    ASSERT_EQ(ridden.status, 0) << ridden.err;
    auto rd = ridden.dumps();
    ASSERT_GE(rd.size(), 2u);
    const std::string finish = rd[1]["ui"]["texts"]["TimeValue"];
    ASSERT_FALSE(finish.empty()) << "the ride finishes by 34 s";
    ASSERT_NE(rd[0]["time"], rd[0]["frame"].get<double>() / 60) << "the frames were uneven";

    // Watched from the list: the jumps to 20 s and 34 s show the poses the ride had then.
    RunResult watched = velkmoto(
        "--headless --scene MainMenu --dump - --script '" +
        write("watch.txt", at(60, "click OpenReplayList") + at(90, "click ReplayRow0") + at(93, "seek 20") +
                               at(93, "dump") + at(94, "seek 34") + at(94, "dump") + at(95, "quit"))
            .string() +
        "'");
    ASSERT_EQ(watched.status, 0) << watched.err;
    auto wd = watched.dumps();
    ASSERT_EQ(wd.size(), 3u);  // and the one at the end of the run
    ASSERT_TRUE(wd[0]["replay"]["watching"]);
    EXPECT_EQ(pose(wd[0]), pose(rd[0]));
    EXPECT_EQ(pose(wd[1]), pose(rd[1]));
    EXPECT_EQ(wd[1]["ui"]["texts"]["TimeValue"], finish);

    // The recording replayed headless, at no jitter of its own.
    RunResult replayed = velkmoto("--headless --dump - --replay '" + recorded.string() + "'");
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    auto pd = replayed.dumps();
    ASSERT_GE(pd.size(), 2u);
    EXPECT_EQ(pd[0]["frame"], rd[0]["frame"]);
    EXPECT_EQ(pose(pd[0]), pose(rd[0]));
    EXPECT_EQ(pose(pd[1]), pose(rd[1]));
    EXPECT_EQ(pd[1]["ui"]["texts"]["TimeValue"], finish);
}

// A shipped replay was recorded at a steady 1/60 s a frame: a window plays it on those frames, not on its
// own uneven ones, so the ride is the recorded one (uncapped here, as the window benchmark runs it).
TEST_F(Replays, AWindowPlaysASteadyRecordingOnItsRecordedSteps) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string replay = std::string(VELKMOTO_SOURCE_DIR) + "/content/replays/AirportLevel1.txt";
    const std::string args = "--scene AirportLevel1 --frames 400 --dump - --replay '" + replay + "'";
    RunResult headless = velkmoto("--headless " + args);
    ASSERT_EQ(headless.status, 0) << headless.err;
    RunResult window = velkmoto("--fps 0 " + args, windowPrefix());
    ASSERT_EQ(window.status, 0) << window.err;
    auto h = headless.dumps(), w = window.dumps();
    ASSERT_FALSE(h.empty());
    ASSERT_FALSE(w.empty());
    EXPECT_EQ(w.back()["frame"], h.back()["frame"]);
    EXPECT_EQ(w.back()["time"], h.back()["time"]);
    EXPECT_EQ(pose(w.back()), pose(h.back()));
}

TEST_F(Replays, AtDoubleSpeedTheFramesBetweenThoseShownAreHeard) {
    fs::create_directories(replayFolder());
    std::ofstream(replayFolder() / "AirportLevel1.RiderBike2.20261224-100000.replay")
        << "seed 24301\nfps 60\nscene AirportLevel1\npref PlayerIndex 1\nat 0.1 tap 640 360\n"
           "at 0.3 tap 640 360\nat 0.5 key down UpArrow\nat 10 quit\n";
    // The sounds started in the replay's frames 200 to 600 (its coins), watched at 1x and at 2x.
    auto shots = [&](bool fast) {
        std::string s = at(60, "click OpenReplayList") + at(90, "click ReplayRow0");
        for (int f = 92; f < 92 + 610; ++f)
            s += (fast && f == 100 ? at(f, "click ReplayFast") : "") + at(f, "dump");
        RunResult r = velkmoto("--headless --scene MainMenu --dump - --script '" +
                               write(fast ? "fast.txt" : "normal.txt", s + at(702, "quit")).string() + "'");
        EXPECT_EQ(r.status, 0) << r.err;
        std::vector<std::string> out;
        bool from = false;
        for (const auto& d : r.dumps()) {
            const int frame = d["replay"].value("frame", -1);
            if (from && frame > 200 && frame <= 600)
                for (const auto& shot : d["audio"]["shots"]) out.push_back(shot);
            from |= frame == 200;
        }
        EXPECT_TRUE(from) << "a dump at the replay's frame 200";
        return out;
    };
    const auto normal = shots(false);
    EXPECT_FALSE(normal.empty());
    EXPECT_EQ(shots(true), normal);
}

TEST_F(Replays, APausedReplayIsSilentAndPlayingOnSoundsWhatItsMomentHasSounding) {
    fs::create_directories(replayFolder());
    std::ofstream(replayFolder() / "AirportLevel1.RiderBike2.20261224-100000.replay")
        << "seed 24301\nfps 60\nscene AirportLevel1\npref PlayerIndex 1\nat 0.1 tap 640 360\n"
           "at 0.3 tap 640 360\nat 0.5 key down UpArrow\nat 10 quit\n";
    // Paused on the bar, stepped while paused, played on with a pad's A, paused with Space and left.
    std::string s = at(60, "click OpenReplayList") + at(90, "click ReplayRow0") + at(300, "dump") +
                    at(301, "click ReplayPause") + at(302, "dump") + at(340, "key down RightArrow") +
                    at(341, "dump") + at(350, "pad button a down") + at(351, "dump") +
                    at(360, "key down Space") + at(361, "click ReplayExit") + at(363, "dump") +
                    at(364, "quit");
    RunResult r =
        velkmoto("--headless --scene MainMenu --dump - --script '" + write("pause.txt", s).string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    auto d = r.dumps();
    ASSERT_GE(d.size(), 5u);
    const auto& playing = d[0]["audio"];
    ASSERT_NE(std::find(playing["loops"].begin(), playing["loops"].end(), "EngineSound"),
              playing["loops"].end())
        << "the engine's loop sounds at the replay's frame 208: " << playing;
    EXPECT_EQ(playing["silent"], false);
    for (int i : {1, 2}) {
        EXPECT_EQ(d[i]["replay"]["paused"], true);
        EXPECT_EQ(d[i]["audio"]["silent"], true) << "paused, no voice sounds (dump " << i << ")";
        // The sources keep the moment's state, which playing on sounds again.
        EXPECT_EQ(d[i]["audio"]["loops"], playing["loops"]);
    }
    EXPECT_EQ(d[3]["replay"]["paused"], false);
    EXPECT_EQ(d[3]["audio"]["silent"], false);
    EXPECT_EQ(d[3]["audio"]["loops"], playing["loops"]);
    EXPECT_FALSE(d[4]["replay"].value("watching", false));
    EXPECT_EQ(d[4]["audio"]["silent"], false) << "a replay left paused leaves the menu heard";
}
