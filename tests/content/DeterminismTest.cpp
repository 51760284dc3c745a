// Rides ridden headless, as `velkmoto --headless --replay` rides them, move the bike exactly as the rides
// stored in tests/content/determinism/ did, frame for frame: a replay recorded on one build must play on the
// next. The table holds a shipped replay of every world and every rider, and short rides of the controls a
// level's replay may not use: the brake, reverse, leaning both ways, hard landings, and the push that frees a
// bike held at full throttle. A ride that parts from its stored one names the frame and what moved.
//
// Each stored line is one frame: one byte of hash for each tracked value, in the order of kFields.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Runner.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/prefs/Prefs.h"

namespace fs = std::filesystem;

namespace {

const fs::path kTree = VELKMOTO_SOURCE_DIR;
const fs::path kStoredDir = kTree / "tests" / "content" / "determinism";
constexpr const char* kRefresh = "VELK_REFRESH_RIDE_HASH";

struct RideCase {
    const char* name;  // of the stored hashes, and of the test
    const char* scene;
    int rider;        // "PlayerIndex" of the save
    fs::path replay;  // a shipped replay, or a ride of this test's own
    bool finishes;    // it reaches the finish
};
void PrintTo(const RideCase& c, std::ostream* os) {
    *os << c.name;
}

fs::path shipped(const std::string& file) {
    return kTree / "content" / "replays" / file;
}
fs::path own(const std::string& file) {
    return kStoredDir / "rides" / file;
}

const RideCase kCases[] = {
    {"AirportLevel1", "AirportLevel1", 0, shipped("AirportLevel1.txt"), true},
    {"ForestLevel1_RiderBike2", "ForestLevel1", 1, shipped("ForestLevel1.RiderBike2.txt"), true},
    {"WaterLevel1_RiderBike3", "WaterLevel1", 2, shipped("WaterLevel1.RiderBike3.txt"), true},
    {"AirportLevel2_RiderBike4", "AirportLevel2", 3, shipped("AirportLevel2.RiderBike4.txt"), true},
    {"Brake", "AirportLevel1", 0, own("Brake.txt"), false},
    {"ReverseThenThrottle", "AirportLevel1", 0, own("ReverseThenThrottle.txt"), false},
    {"LeanBothWays", "AirportLevel1", 0, own("LeanBothWays.txt"), false},
    {"HardLandings", "ForestLevel1", 0, own("HardLandings.txt"), false},
};

// What a stored frame holds, in order: the bike's body, then each wheel's pose (its suspension's travel and
// its turn) and spin.
const char* const kFields[] = {"bike position",         "bike rotation",    "bike velocity",
                               "bike angular velocity", "front wheel pose", "front wheel spin",
                               "rear wheel pose",       "rear wheel spin"};
constexpr size_t kFieldCount = std::size(kFields);

// FNV-1a over the bits of the values, folded to a byte.
struct Hash {
    std::uint64_t value = 14695981039346656037ull;
    void add(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 1099511628211ull;
    }
    Hash& add(std::initializer_list<float> fs) {
        for (float f : fs) {
            std::uint32_t bits;
            std::memcpy(&bits, &f, sizeof bits);
            add(&bits, sizeof bits);
        }
        return *this;
    }
    unsigned byte() const {
        std::uint64_t v = value;
        for (int s = 32; s >= 8; s /= 2) v ^= v >> s;
        return static_cast<unsigned>(v & 0xff);
    }
};

// The bike as physics left it (not the drawn, interpolated pose), or "none" while there is no bike.
std::string frameLine(engine::World& world) {
    engine::Object* bike = world.findWithTag("Player");
    engine::RigidBody* body = bike ? bike->getComponent<engine::RigidBody>() : nullptr;
    engine::WheelCollider* wheels[2] = {nullptr, nullptr};
    if (bike)
        for (engine::WheelCollider* w : bike->getComponentsInChildren<engine::WheelCollider>(true))
            wheels[w->name().find("Front") != std::string::npos ? 0 : 1] = w;
    if (!body || !wheels[0] || !wheels[1]) return "none";
    std::vector<Hash> h(kFieldCount);
    const engine::Vec3 p = body->position(), v = body->velocity(), w = body->angularVelocity();
    const engine::Quat q = body->rotation();
    h[0].add({p.x, p.y, p.z});
    h[1].add({q.x, q.y, q.z, q.w});
    h[2].add({v.x, v.y, v.z});
    h[3].add({w.x, w.y, w.z});
    for (int i = 0; i < 2; ++i) {
        engine::Vec3 wp;
        engine::Quat wr;
        wheels[i]->getWorldPose(wp, wr);
        h[4 + 2 * i].add({wp.x, wp.y, wp.z, wr.x, wr.y, wr.z, wr.w});
        h[5 + 2 * i].add({wheels[i]->spinSpeed()});
    }
    std::string line;
    char hex[3];
    for (auto& f : h) {
        std::snprintf(hex, sizeof hex, "%02x", f.byte());
        line += hex;
    }
    return line;
}

std::vector<std::string> ride(const RideCase& c, const std::string& run) {
    const fs::path dir = fs::temp_directory_path() /
                         ("velk-determinism-" + std::to_string(getpid()) + "-" + c.name + "-" + run);
    fs::remove_all(dir);
    fs::create_directories(dir / "save");
    if (c.rider != 0) engine::Prefs::open(dir / "save")->setInt("PlayerIndex", c.rider);
    velk::ParseResult parsed =
        velk::parseCommandLine({"--headless", "--scene", c.scene, "--save-dir", (dir / "save").string(),
                                "--replay", c.replay.string()});
    EXPECT_EQ(parsed.error, "");
    std::vector<std::string> frames;
    engine::log::Capture log;
    {
        velk::Runner runner(parsed.options, std::string(VELKMOTO_BINARY_DIR) + "/velkmoto");
        runner.watchFrames([&](engine::World& world) { frames.push_back(frameLine(world)); });
        EXPECT_EQ(runner.run(), 0) << c.name;
    }
    if (c.finishes) {
        EXPECT_TRUE(log.contains("Done")) << c.name << ": the replay did not reach the finish";
    }
    fs::remove_all(dir);
    return frames;
}

fs::path storedPath(const RideCase& c) {
    return kStoredDir / (std::string(c.name) + ".txt");
}

std::vector<std::string> readStored(const RideCase& c) {
    std::vector<std::string> out;
    std::ifstream in(storedPath(c));
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') out.push_back(line);
    return out;
}

void store(const RideCase& c, const std::vector<std::string>& frames) {
    std::ofstream out(storedPath(c));
    out << "# " << c.name << ": one line a frame, a byte of hash for each of";
    for (size_t i = 0; i < kFieldCount; ++i) out << (i ? ", " : " ") << kFields[i];
    out << "\n";
    for (auto& f : frames) out << f << "\n";
}

// The values whose hashes differ between two frame lines.
std::string whatMoved(const std::string& want, const std::string& got) {
    if (want == "none" || got == "none") return got == "none" ? "the bike is gone" : "a bike appeared";
    std::string out;
    for (size_t i = 0; i < kFieldCount; ++i)
        if (want.compare(2 * i, 2, got, 2 * i, 2) != 0)
            out += (out.empty() ? "" : ", ") + std::string(kFields[i]);
    return out;
}

// The first frame that differs, with what moved; empty when the rides agree.
std::string firstDifference(const std::vector<std::string>& want, const std::vector<std::string>& got) {
    for (size_t i = 0; i < want.size() && i < got.size(); ++i)
        if (want[i] != got[i]) {
            std::ostringstream s;
            s << "frame " << i + 1 << " (" << (i + 1) / 60.0 << " s): " << whatMoved(want[i], got[i]);
            return s.str();
        }
    if (want.size() != got.size())
        return "the ride lasts " + std::to_string(got.size()) + " frames instead of " +
               std::to_string(want.size());
    return {};
}

class Determinism : public testing::TestWithParam<RideCase> {};

}  // namespace

TEST_P(Determinism, RidesAsStored) {
    const RideCase& c = GetParam();
    ASSERT_TRUE(fs::exists(c.replay)) << c.replay;
    const std::vector<std::string> frames = ride(c, "first");
    ASSERT_GT(frames.size(), 60u * 4) << c.name << ": the ride is too short to tell";
    if (std::getenv(kRefresh)) {
        store(c, frames);
        GTEST_SKIP() << "stored " << storedPath(c);
    }
    const std::vector<std::string> stored = readStored(c);
    ASSERT_FALSE(stored.empty()) << "no stored ride " << storedPath(c) << "; refresh with " << kRefresh
                                 << "=1 build/velk_tests --gtest_filter='*Determinism*'";
    const std::string diff = firstDifference(stored, frames);
    EXPECT_EQ(diff, "")
        << c.name << " (" << c.replay.filename().string() << ") parts from its stored ride at " << diff
        << ". If the physics or the level was changed on purpose, check that the replays still "
           "finish, then refresh: "
        << kRefresh << "=1 build/velk_tests --gtest_filter='*Determinism*'";
}

// A run leaves nothing behind that changes the next one in the same process.
TEST(DeterminismInOneProcess, ASecondRideMatchesTheFirst) {
    const RideCase& c = kCases[0];
    const std::vector<std::string> first = ride(c, "first"), second = ride(c, "second");
    ASSERT_GT(first.size(), 60u * 30) << "the replay rides for more than half a minute";
    EXPECT_EQ(firstDifference(first, second), "")
        << "the second ride of " << c.name << " parts from the first";
}

INSTANTIATE_TEST_SUITE_P(Rides, Determinism, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RideCase>& i) { return std::string(i.param.name); });
