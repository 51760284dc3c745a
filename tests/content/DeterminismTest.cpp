// A shipped replay ridden twice in one process, as `velkmoto --headless --replay` rides it, moves the bike
// the same way both times, bit for bit and frame for frame, and the same way as the hash stored in the tree:
// a replay recorded on one build must play on the next, and a run must leave nothing behind that changes
// the one after it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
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

namespace fs = std::filesystem;

namespace {

constexpr const char* kLevel = "AirportLevel1";
const fs::path kStored =
    fs::path(VELKMOTO_SOURCE_DIR) / "tests" / "content" / "determinism" / "AirportLevel1.txt";
constexpr const char* kRefresh = "VELK_REFRESH_RIDE_HASH";

// FNV-1a over the bytes of the values, in order.
struct Hash {
    std::uint64_t value = 14695981039346656037ull;
    void add(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) value = (value ^ p[i]) * 1099511628211ull;
    }
    void add(float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        add(&bits, sizeof bits);
    }
};

struct Ride {
    std::vector<std::uint64_t> frames;  // the bike's state after each frame
    std::uint64_t total = 0;            // all of them in order
};

// The bike's body as physics left it (not the drawn, interpolated pose), or a marker while there is none.
std::uint64_t bikeState(engine::World& world) {
    Hash h;
    engine::Object* bike = world.findWithTag("Player");
    engine::RigidBody* body = bike ? bike->getComponent<engine::RigidBody>() : nullptr;
    if (!body) {
        h.add("none", 4);
        return h.value;
    }
    const engine::Vec3 p = body->position(), v = body->velocity(), w = body->angularVelocity();
    const engine::Quat q = body->rotation();
    for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w, v.x, v.y, v.z, w.x, w.y, w.z}) h.add(f);
    return h.value;
}

Ride ride(const std::string& name) {
    const fs::path dir =
        fs::temp_directory_path() / ("velk-determinism-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(dir);
    const fs::path replay =
        fs::path(VELKMOTO_SOURCE_DIR) / "content" / "replays" / (std::string(kLevel) + ".txt");
    velk::ParseResult parsed = velk::parseCommandLine({"--headless", "--scene", kLevel, "--save-dir",
                                                       (dir / "save").string(), "--replay", replay.string()});
    EXPECT_EQ(parsed.error, "");
    Ride out;
    Hash total;
    engine::log::Capture log;
    {
        velk::Runner runner(parsed.options, std::string(VELKMOTO_BINARY_DIR) + "/velkmoto");
        runner.watchFrames([&](engine::World& world) {
            out.frames.push_back(bikeState(world));
            total.add(&out.frames.back(), sizeof(std::uint64_t));
        });
        EXPECT_EQ(runner.run(), 0);
    }
    EXPECT_TRUE(log.contains("Done")) << name << ": the replay did not reach the finish";
    out.total = total.value;
    fs::remove_all(dir);
    return out;
}

std::string describe(const Ride& r) {
    std::ostringstream s;
    s << "frames " << r.frames.size() << "\nhash " << std::hex << r.total << "\n";
    return s.str();
}

}  // namespace

TEST(Determinism, AShippedReplayRiddenTwiceInOneProcessMatchesItselfAndTheStoredHash) {
    const Ride first = ride("first"), second = ride("second");
    ASSERT_GT(first.frames.size(), 60u * 30) << "the replay rides for more than half a minute";
    ASSERT_EQ(first.frames.size(), second.frames.size());
    for (size_t i = 0; i < first.frames.size(); ++i)
        ASSERT_EQ(first.frames[i], second.frames[i])
            << "the second ride parts from the first at frame " << i + 1;

    const std::string measured = describe(first);
    if (std::getenv(kRefresh)) {
        fs::create_directories(kStored.parent_path());
        std::ofstream(kStored) << measured;
        GTEST_SKIP() << "stored " << kStored << ":\n" << measured;
    }
    std::ifstream in(kStored);
    std::stringstream stored;
    stored << in.rdbuf();
    EXPECT_EQ(stored.str(), measured)
        << "the bike moves differently from the stored ride of " << kLevel
        << ". If the physics was changed on "
        << "purpose, check that the replays still finish, then refresh the stored hash: " << kRefresh
        << "=1 build/velk_tests --gtest_filter='Determinism.*'";
}
