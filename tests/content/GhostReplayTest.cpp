// The ghost seeded from a shipped replay, as a level author would do it: the replay ridden headless keeps its
// ride as the level's ghost, the same replay ridden again has the ghost exactly where the bike is at every
// dump, and a damaged ghost file is set aside while the level rides on.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/app/VelkmotoRun.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using velk_test::RunResult;

const fs::path kReplay = fs::path(VELKMOTO_SOURCE_DIR) / "content" / "replays" / "AirportLevel1.txt";

// The shipped replay with a dump every half second (a hair early, so rounding never moves one into the next
// frame) and `tail` after its last command instead of its quit.
std::string watched(const std::string& tail) {
    std::ifstream in(kReplay);
    std::string line, head, out;
    std::vector<std::pair<double, std::string>> timed;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string at;
        double t = 0;
        if (!(s >> at >> t) || at != "at") {
            head += line + "\n";
        } else if (line.find("quit") == std::string::npos) {
            timed.emplace_back(t, line);
        }
    }
    for (int i = 1; i <= 77; ++i)
        timed.emplace_back(i * 0.5 - 1e-7, "at " + std::to_string(i * 0.5 - 1e-7) + " dump");
    std::stable_sort(timed.begin(), timed.end(), [](auto& a, auto& b) { return a.first < b.first; });
    out = head;
    for (auto& [t, l] : timed) out += l + "\n";
    return out + tail;
}

bool logHas(const json& dump, const std::string& fragment) {
    for (auto& l : dump["log"])
        if (l.get<std::string>().find(fragment) != std::string::npos) return true;
    return false;
}

class GhostReplay : public velk_test::VelkmotoRun {
  protected:
    void SetUp() override { makeFolder("velk-ghost-" + std::to_string(getpid()) + "-"); }
    fs::path ghostIn(const fs::path& save) { return save / "ghosts" / "AirportLevel1.RiderBike1"; }
    RunResult ride(const std::string& script, const fs::path& save) {
        const fs::path file = write("script.txt", script);
        return velkmoto("--headless --scene AirportLevel1 --dump - --replay '" + file.string() +
                            "' --save-dir '" + save.string() + "'",
                        "", false);
    }
    static std::string readFile(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

}  // namespace

TEST_F(GhostReplay, TheReplaysGhostRidesItAgainWhereTheBikeIsAndFinishesAtItsTime) {
    // First ride, on a fresh save: kept as the ghost; the score card offers to race it and does.
    const RunResult first =
        ride(watched("at 39.0 dump\nat 39.2 click RaceGhost\nat 39.5 dump\nat 39.6 quit\n"), dir / "first");
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_TRUE(fs::exists(ghostIn(dir / "first")));
    std::vector<json> d1 = first.dumps();
    ASSERT_GE(d1.size(), 3u);
    const json& card = d1[d1.size() - 3];
    EXPECT_TRUE(card["ghost"]["saved"].get<bool>());
    bool raceOffered = false;
    for (auto& n : card["ui"]["active"]) raceOffered = raceOffered || n == "RaceGhost";
    EXPECT_TRUE(raceOffered);
    const json& raced = d1[d1.size() - 2];
    EXPECT_EQ(raced["scene"], "AirportLevel1");
    EXPECT_TRUE(logHas(raced, "scene 'AirportLevel1' loaded")) << "the level again";
    ASSERT_FALSE(raced["ghost"]["finish"].is_null()) << "against the ghost just kept";

    // Second ride on another fresh save holding only that ghost (the tutorial counts as on the first ride).
    fs::create_directories(dir / "second" / "ghosts");
    fs::copy_file(ghostIn(dir / "first"), ghostIn(dir / "second"));
    const RunResult second = ride(watched("at 39.0 dump\nat 39.1 quit\n"), dir / "second");
    ASSERT_EQ(second.status, 0) << second.err;
    std::vector<json> d2 = second.dumps();
    ASSERT_EQ(d2.size(), d1.size() - 1);
    const double finish = d2[0]["ghost"]["finish"];
    int compared = 0;
    for (size_t i = 0; i + 1 < d2.size(); ++i) {
        const json& g = d2[i]["ghost"];
        EXPECT_EQ(d2[i]["player"]["position"], d1[i]["player"]["position"]) << "the ghost changes nothing";
        EXPECT_EQ(d2[i]["audio"]["shots"], d1[i]["audio"]["shots"]) << "and plays no sound";
        if (g["time"].get<double>() >= finish || g["time"].get<double>() <= 0) continue;
        EXPECT_EQ(g["position"], d2[i]["player"]["position"]) << "at " << d2[i]["time"];
        EXPECT_EQ(g["fade"], 0.0) << "hidden while it overlaps the bike, at " << d2[i]["time"];
        ++compared;
    }
    EXPECT_GT(compared, 60);
    // The score card's time is taken on frames, the ghost's on physics steps.
    const json& end = d2.back();
    const double cardTime = std::stod(end["ui"]["texts"]["TimeValue"].get<std::string>());
    EXPECT_NEAR(finish, cardTime, 1.0 / 60 + 0.02);
    EXPECT_EQ(end["ghost"]["time"], finish) << "the ghost waits at the finish";
    EXPECT_FALSE(end["ghost"]["saved"].get<bool>()) << "the same time is no new best";
}

TEST_F(GhostReplay, ADamagedGhostIsSetAsideWithALogLineAndTheLevelRidesOn) {
    ASSERT_EQ(ride(watched("at 38.6 quit\n"), dir / "seed").status, 0);
    const std::string whole = readFile(ghostIn(dir / "seed"));
    ASSERT_GT(whole.size(), 1000u);
    std::string flipped = whole;
    flipped[whole.size() / 3] ^= 0x01;
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {{"cut short", whole.substr(0, whole.size() / 2)},
                 {"one bit changed", flipped},
                 {"not a ghost", "hello"}};
    for (const auto& c : cases) {
        const fs::path save = dir / (std::string("save-") + std::to_string(&c - cases));
        fs::create_directories(save / "ghosts");
        std::ofstream(ghostIn(save), std::ios::binary) << c.bytes;
        const RunResult r = ride(
            "seed 1\nat 0.1 tap 640 360\nat 0.3 tap 640 360\nat 0.5 key down UpArrow\nat 3 dump\nat 3.1 "
            "quit\n",
            save);
        ASSERT_EQ(r.status, 0) << c.what << ": " << r.err;
        const std::string path = ghostIn(save).string();
        EXPECT_NE(r.err.find("ghost file '" + path + "' is damaged ("), std::string::npos) << c.what << r.err;
        EXPECT_NE(r.err.find("); set aside as '" + path + ".bad', riding without a ghost"), std::string::npos)
            << c.what;
        EXPECT_FALSE(fs::exists(path)) << c.what;
        EXPECT_EQ(readFile(path + ".bad"), c.bytes) << c.what;
        auto d = r.dumps();
        ASSERT_EQ(d.size(), 2u) << c.what;
        EXPECT_TRUE(d[0]["ghost"]["position"].is_null()) << c.what;
        EXPECT_GT(d[0]["player"]["position"][0].get<double>(), 10) << c.what << ": the level rides on";
    }
}
