// A world ridden as a player rides it: its ten levels in order on one save, each by its shipped replay. From
// the third load the tutorial no longer holds the start, so this is where a replay timed from the run's start
// instead of the ride's would crash. After each level the save holds the coins the card showed on top of
// what it had, and the next level is open.
#include <regex>

#include "tests/app/VelkmotoRun.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct World {
    const char* levels;  // scene name prefix
    const char* key;     // the save's count of opened levels
};
const World kWorlds[] = {
    {"AirportLevel", "AirportLevels"}, {"ForestLevel", "JungleLevels"}, {"WaterLevel", "WaterLevels"}};
constexpr int kLevelsPerWorld = 10;

class WorldOnOneSave : public velk_test::VelkmotoRun, public testing::WithParamInterface<World> {
  protected:
    void SetUp() override { makeFolder(std::string("velk-world-") + GetParam().levels + "-"); }
};

}  // namespace

TEST_P(WorldOnOneSave, TheTenReplaysFinishInOrderAndPayAndOpenTheNextLevel) {
    const World& w = GetParam();
    int coins = 0;
    for (int n = 1; n <= kLevelsPerWorld; ++n) {
        const std::string scene = w.levels + std::to_string(n);
        SCOPED_TRACE(scene);
        const fs::path replay = fs::path(VELKMOTO_SOURCE_DIR) / "content" / "replays" / (scene + ".txt");
        velk_test::RunResult r =
            velkmoto("--headless --scene " + scene + " --dump - --replay '" + replay.string() + "'");
        ASSERT_EQ(r.status, 0) << r.err;
        const auto dumps = r.dumps();
        ASSERT_FALSE(dumps.empty());
        const json& end = dumps.back();
        const json& texts = end["ui"]["texts"];
        ASSERT_TRUE(texts.contains("CoinsValue")) << "no score card: the ride did not finish";
        EXPECT_EQ(texts["RetriesValue"], "0") << "a crash on the way";
        coins += std::stoi(texts["CoinsValue"].get<std::string>());
        EXPECT_EQ(end["prefs"].value("TotalCurrency", -1), coins);
        EXPECT_EQ(end["prefs"].value(w.key, -1), n + 1);
        if (HasFailure()) return;
    }
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Worlds, WorldOnOneSave, testing::ValuesIn(kWorlds),
                         [](const testing::TestParamInfo<World>& i) { return std::string(i.param.levels); });
