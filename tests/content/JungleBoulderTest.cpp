// The Jungle's loose boulder: each rider's replay knocks it off its ledge, and it flies over the track
// towards the camera while the rider is still far off, never touching the bike.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "app/CommandLine.h"
#include "app/Runner.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/prefs/Prefs.h"
#include "game/core/VelkHelper.h"

namespace fs = std::filesystem;

namespace {

// Counts the boulder's contacts with the player's colliders. The count is kept through a pointer,
// so it can still be read after the run's world and this component are gone.
class BoulderProbe : public engine::Behaviour {
  public:
    void onCollisionEnter(const engine::Collision& c) override {
        if (c.collider && game::VelkHelper::isPlayer(*c.collider)) ++*bikeHits;
    }
    int* bikeHits = nullptr;  // the test's count: it outlives the run's world
};

// One ride to check; the replay's file name also keeps the temporary folder and the test name
// distinct.
struct Case {
    std::string level;
    int rider;  // the save's "PlayerIndex"
    std::string file;
};

class JungleBoulder : public testing::TestWithParam<Case> {};

TEST_P(JungleBoulder, IsKnockedOffTowardsTheCameraAndNeverTouchesTheBike) {
    const Case& c = GetParam();
    // The process id and replay name keep test processes running side by side out of each other's
    // saves.
    const fs::path dir =
        fs::temp_directory_path() / ("velk-boulder-" + std::to_string(getpid()) + "-" + c.file);
    fs::remove_all(dir);
    fs::create_directories(dir / "save");
    // Rider 0 writes nothing, so that ride starts from an empty save folder.
    if (c.rider != 0) engine::Prefs::open(dir / "save")->setInt("PlayerIndex", c.rider);
    const fs::path replay = fs::path(VELKMOTO_SOURCE_DIR) / "content" / "replays" / c.file;
    velk::ParseResult parsed = velk::parseCommandLine({"--headless", "--scene", c.level, "--save-dir",
                                                       (dir / "save").string(), "--replay", replay.string()});
    ASSERT_EQ(parsed.error, "");
    bool probed = false;
    int bikeHits = 0;
    bool knocked = false;
    float nearest = 1e9f;  // from the bike, while the boulder is over the track
    engine::Vec3 last{};
    engine::log::Capture log;
    {
        velk::Runner runner(parsed.options, std::string(VELKMOTO_BINARY_DIR) + "/velkmoto");
        runner.watchFrames([&](engine::World& world) {
            engine::Object* boulder = world.find("LooseBoulder");
            engine::Object* bike = world.findWithTag("Player");
            // Frames without both objects are skipped; if that is all of them, probed stays false
            // and the test fails below.
            if (!boulder || !bike) return;
            if (!boulder->getComponent<BoulderProbe>())
                boulder->addComponent<BoulderProbe>()->bikeHits = &bikeHits;
            probed = true;
            auto* body = boulder->getComponent<engine::RigidBody>();
            last = body->position();
            const engine::Vec3 b = bike->transform().position();
            // Latched: one frame faster than 5 towards negative z is enough, even if the boulder
            // slows later.
            knocked = knocked || body->velocity().z < -5;
            // Distance is taken in x and y only, so a gap in depth does not count. A boulder 12
            // ahead and 5 above gives hypot(12, 5) = 13, which passes the limit of 8.
            if (std::abs(last.z) < 3.8f) nearest = std::min(nearest, std::hypot(last.x - b.x, last.y - b.y));
        });
        EXPECT_EQ(runner.run(), 0);
    }
    // Removed before the checks, so a failing ASSERT_TRUE below cannot leave the folder behind.
    fs::remove_all(dir);
    EXPECT_TRUE(log.contains("Done")) << "the replay did not reach the finish";
    ASSERT_TRUE(probed) << "no LooseBoulder in " << c.level;
    EXPECT_TRUE(knocked) << "the ride never knocked the boulder";
    EXPECT_LT(last.z, -3.8f) << "the boulder did not leave the track towards the camera";
    EXPECT_GT(nearest, 8) << "the boulder crossed the track near the bike";
    EXPECT_EQ(bikeHits, 0) << "the boulder touched the bike";
}

// Ten levels with four riders each make 40 cases. File numbers run one ahead of the index: rider 1
// rides "ForestLevel1.RiderBike2.txt", while rider 0 has the plain "ForestLevel1.txt".
std::vector<Case> cases() {
    std::vector<Case> out;
    for (int i = 1; i <= 10; ++i) {
        const std::string level = "ForestLevel" + std::to_string(i);
        out.push_back({level, 0, level + ".txt"});
        for (int r = 1; r <= 3; ++r)
            out.push_back({level, r, level + ".RiderBike" + std::to_string(r + 1) + ".txt"});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Jungle, JungleBoulder, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& i) {
                             // GoogleTest names take only letters, digits and underscores, so
                             // "ForestLevel1.RiderBike2.txt" loses its four-character ending and
                             // becomes "ForestLevel1_RiderBike2".
                             std::string n = i.param.file.substr(0, i.param.file.size() - 4);
                             for (char& ch : n)
                                 if (ch == '.') ch = '_';
                             return n;
                         });

}  // namespace
