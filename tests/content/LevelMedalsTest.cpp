// The medal times the menus show: one set for every level of the build, in order, with a gold that the
// fastest proven replay of the level earns and that is not much slower than it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

fs::path contentDir() {
    return fs::path(VELKMOTO_SOURCE_DIR) / "content";
}

const char* const kRiders[] = {"RiderBike1", "RiderBike2", "RiderBike3", "RiderBike4"};
constexpr double kRideStart = 0.3;  // the level clock starts at the tutorial's second tap

// The finish time a replay's first line records (the replay tests check it against the ride), or -1.
double recordedFinish(const fs::path& file) {
    std::ifstream f(file);
    std::string first;
    std::getline(f, first);
    std::smatch m;
    static const std::regex re("finishes at ([0-9.]+) s");
    return std::regex_search(first, m, re) ? std::stod(m[1]) : -1;
}

}  // namespace

TEST(LevelMedals, EveryLevelOfTheBuildHasOrderedMedalsThatItsFastestReplayEarns) {
    std::ifstream b(contentDir() / "build.json"), m(contentDir() / "medals.json");
    ASSERT_TRUE(m) << "content/medals.json is missing: run python3 tools/levelgen/levels.py";
    const json build = json::parse(b), medals = json::parse(m);
    int levels = 0;
    for (auto& s : build["scenes"]) {
        const std::string level = s;
        if (level.find("Level") == std::string::npos) continue;
        ++levels;
        SCOPED_TRACE(level);
        ASSERT_TRUE(medals.contains(level));
        const json& e = medals[level];
        const double gold = e.at("gold"), silver = e.at("silver"), bronze = e.at("bronze");
        EXPECT_GT(gold, 0);
        EXPECT_LT(gold, silver);
        EXPECT_LT(silver, bronze);
        double best = 1e9;
        for (int r = 0; r < static_cast<int>(std::size(kRiders)); ++r) {
            const fs::path f =
                contentDir() / "replays" / (level + (r == 0 ? "" : std::string(".") + kRiders[r]) + ".txt");
            if (!fs::exists(f)) continue;
            const double t = recordedFinish(f);
            EXPECT_GT(t, 0) << f << " does not record its finish time";
            if (t > 0) best = std::min(best, t - kRideStart);
        }
        ASSERT_LT(best, 1e9) << "no replay proves the level";
        EXPECT_LE(best, gold) << "the fastest replay would miss gold: medals.json is stale";
        EXPECT_LT(gold - best, 1.0) << "gold is far slower than the fastest replay: medals.json is stale";
    }
    EXPECT_EQ(static_cast<int>(medals.size()), levels) << "medals for levels the build does not hold";
}
