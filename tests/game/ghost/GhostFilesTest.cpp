// The ghost file: what a ride encodes comes back whole, anything damaged or cut short is refused and set
// aside, and a save replaces the old file in one step or not at all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "game/ghost/GhostFiles.h"
#include "game/ghost/GhostRun.h"

namespace fs = std::filesystem;
using game::GhostFiles;
using game::GhostPose;
using game::GhostRun;

namespace {

// Three tracks over four samples: the root always moves, the second only once, the third is hidden and then
// shown, so both the "moved" and the "shown" masks carry something.
GhostRun sampleRun() {
    // The poses are picked for a known count of changes: the root differs in all four samples, the
    // second track starts at y 0 and drops to -0.1 from sample 2, and the third never moves. That
    // gives 4 + 2 + 1 stored poses, the number the size test relies on. Change a pose here and
    // that test's sum has to change too.
    GhostRun r;
    r.level = "AirportLevel1";
    r.rider = "RiderBike1";
    r.tracks = {"", "Fork/FrontWheelModel", "Ragdoll"};
    for (int s = 0; s < 4; ++s) {
        const float f = static_cast<float>(s);
        // addSample takes one pose and one shown flag per track, in the order of tracks. The last
        // flag is false for samples 0 to 2 and true at 3, so a ride that lost its shown mask would
        // differ from this one.
        r.addSample({GhostPose{{f * 0.25f, 0.5f, 0}, {0, 0, 0.1f * f, 1}},
                     GhostPose{{0, s >= 2 ? -0.1f : 0.0f, 0}, {}}, GhostPose{{1, 2, 3}, {0, 1, 0, 0}}},
                    {true, true, s >= 3});
    }
    return r;
}

// The two ASSERT lines guard the loop, since pose and shown are indexed by the counts of the first
// run and a shorter second run would be read out of range. A failed ASSERT leaves only this
// helper; the calling test goes on.
void expectSame(const GhostRun& a, const GhostRun& b) {
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.rider, b.rider);
    ASSERT_EQ(a.tracks, b.tracks);
    ASSERT_EQ(a.sampleCount(), b.sampleCount());
    for (int s = 0; s < a.sampleCount(); ++s)
        for (int t = 0; t < a.trackCount(); ++t) {
            EXPECT_EQ(a.pose(s, t), b.pose(s, t)) << "sample " << s << " track " << t;
            EXPECT_EQ(a.shown(s, t), b.shown(s, t)) << "sample " << s << " track " << t;
        }
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives each test its own folder and points the static ghost folder at it. That setting outlives a
// test, so a test may change it freely: the next SetUp sets it again.
class GhostFilesTest : public testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep test processes that run side by side out of each
        // other's files.
        dir = fs::path(testing::TempDir()) / ("velk-ghostfiles-" + std::to_string(getpid()) + "-" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so leftovers of an earlier run are cleared first. The
        // "ghosts" folder is not made here either, which means the first save has to create it.
        fs::remove_all(dir);
        GhostFiles::setFolder((dir / "ghosts").string());
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

}  // namespace

TEST(GhostRunFormat, ARideComesBackWholeAndUnmovedTracksCostNothing) {
    const GhostRun run = sampleRun();
    const std::string bytes = run.encode();
    std::string error;
    auto back = GhostRun::decode(bytes, error);
    ASSERT_TRUE(back) << error;
    expectSame(run, *back);
    // Four samples span three steps of 0.02 s, so the ride lasts 0.06 s and not 0.08 s.
    EXPECT_FLOAT_EQ(back->duration(), 3 * 0.02f);

    // The same ride with every track moving every step is larger by the poses the masks left out.
    GhostRun all;
    // The names must be the same as in the first run, or their lengths would also show up in the
    // size difference below.
    all.level = run.level, all.rider = run.rider, all.tracks = run.tracks;
    for (int s = 0; s < 4; ++s) {
        const float f = static_cast<float>(s);
        // Here x changes for all three tracks at each step, so all 12 poses are written. Against
        // the 7 of sampleRun that is 5 poses more, each 7 floats of 4 bytes: 140 bytes.
        all.addSample({GhostPose{{f, 0, 0}, {}}, GhostPose{{f, 1, 0}, {}}, GhostPose{{f, 2, 0}, {}}},
                      {true, true, true});
    }
    // Of the 12 poses sampleRun moves only 4 + 2 + 1.
    EXPECT_EQ(all.encode().size() - bytes.size(), (12u - 7u) * 7u * 4u);
}

TEST(GhostRunFormat, DamagedBytesAreRefusedWithAReason) {
    const std::string good = sampleRun().encode();
    // Drops the old check from the last four bytes and appends a new one for what is left. The
    // argument must therefore still end in four check bytes, whatever was done to the rest.
    auto withCheck = [](std::string body) {
        // A change that keeps the check right, to reach the checks behind it.
        body.resize(body.size() - 4);
        const std::uint32_t c = game::ghostChecksum(body);
        // The lowest byte goes first: a check of 0x11223344 is written as 44 33 22 11.
        for (int i = 0; i < 4; ++i) body.push_back(static_cast<char>((c >> (8 * i)) & 0xff));
        return body;
    };
    std::string flipped = good;
    // The check is left as it was, so this one flipped bit has to be caught by the checksum
    // itself.
    flipped[good.size() / 2] ^= 0x10;
    std::string otherVersion = good;
    // Byte 8 is the low byte of the version, right behind the eight opening bytes.
    otherVersion[8] = 2;
    std::string notANumber = good;
    // The first pose's x: after the header, the track names, the sample count and two one-byte masks.
    const size_t firstPose = 8 + 4 + 4 + 1 + 13 + 1 + 10 + 2 + (1 + 0) + (1 + 20) + (1 + 7) + 4 + 2;
    // The sum above comes to offset 79. Four bytes of 0xff make a float with all exponent bits set
    // and a fraction that is not zero, which is NaN.
    for (int i = 0; i < 4; ++i) notANumber[firstPose + i] = static_cast<char>(0xff);
    std::string extra = good;
    // The extra byte goes in front of the check, so withCheck cuts off the old check and not the
    // "x".
    extra.insert(good.size() - 4, "x");
    // The reasons show the order decode works in: the opening bytes, then the check, then the
    // version and the contents. The 20 byte piece still opens correctly, so it is the check that
    // refuses it.
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "not a ghost file"},
        {"another file", "PNG\r\n\x1a\n and so on", "not a ghost file"},
        {"cut short", good.substr(0, good.size() - 9), "check"},
        {"cut inside the header", good.substr(0, 20), "check"},
        {"one bit changed", flipped, "check"},
        {"another version", withCheck(otherVersion), "version 2"},
        {"a pose that is not a number", withCheck(notANumber), "not a number"},
        {"bytes past the end", withCheck(extra), "past its last sample"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(GhostRun::decode(c.bytes, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

TEST_F(GhostFilesTest, PlainLevelAndRiderNamesOnlyMakeAFileName) {
    EXPECT_EQ(GhostFiles::pathFor("AirportLevel1", "RiderBike1"),
              (dir / "ghosts" / "AirportLevel1.RiderBike1").string());
    // Both names become part of a path, so a separator, an empty name or ".." yields an empty path
    // instead of one outside the folder. The first entry is spelled as a std::pair to give the
    // list its type.
    for (auto [level, rider] : {std::pair{"../AirportLevel1", "RiderBike1"},
                                {"AirportLevel1", "a/b"},
                                {"", "RiderBike1"},
                                {"AirportLevel1", ".."}})
        EXPECT_EQ(GhostFiles::pathFor(level, rider), "") << level << " " << rider;
    GhostFiles::setFolder({});
    EXPECT_EQ(GhostFiles::pathFor("AirportLevel1", "RiderBike1"), "") << "no folder keeps no ghosts";
}

TEST_F(GhostFilesTest, ASaveReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    const std::string path = GhostFiles::pathFor("AirportLevel1", "RiderBike1");
    GhostRun first = sampleRun();
    std::string error;
    ASSERT_TRUE(GhostFiles::save(first, path, error)) << error;
    GhostRun second = sampleRun();
    // A fifth sample makes the second ride differ from the first, so loading it back proves that
    // the file was replaced.
    second.addSample({{}, {}, {}}, {true, false, false});
    ASSERT_TRUE(GhostFiles::save(second, path, error)) << error;

    std::vector<std::string> names;
    // The whole folder is listed, so a temporary file left by either save would appear as a second
    // name.
    for (auto& e : fs::directory_iterator(dir / "ghosts")) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"AirportLevel1.RiderBike1"});
    auto back = GhostFiles::load(path);
    ASSERT_TRUE(back);
    expectSame(second, *back);
}

TEST_F(GhostFilesTest, ASaveThatCannotBeWrittenKeepsTheOldGhost) {
    const std::string path = GhostFiles::pathFor("AirportLevel1", "RiderBike1");
    std::string error;
    ASSERT_TRUE(GhostFiles::save(sampleRun(), path, error)) << error;
    // The bytes are kept for the last check: a save that opened the old file before it failed
    // would leave it empty or changed.
    const std::string before = readFile(path);
    // A folder standing where the temporary file goes: it cannot be created.
    fs::create_directories(path + ".tmp-" + std::to_string(getpid()));
    GhostRun other = sampleRun();
    other.addSample({{}, {}, {}}, {true, true, true});
    EXPECT_FALSE(GhostFiles::save(other, path, error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
    EXPECT_EQ(readFile(path), before);
}

TEST_F(GhostFilesTest, AFileThatDoesNotParseIsSetAsideWithALogLine) {
    const std::string path = GhostFiles::pathFor("AirportLevel1", "RiderBike1");
    std::string error;
    ASSERT_TRUE(GhostFiles::save(sampleRun(), path, error)) << error;
    const std::string whole = readFile(path);
    for (const std::string& bad : {whole.substr(0, whole.size() / 2), std::string("not a ghost at all")}) {
        // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
        // before load reads them. In the second round it creates the file anew, because load has
        // moved the first one away.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bad;
        engine::log::Capture logs;
        EXPECT_FALSE(GhostFiles::load(path));
        EXPECT_FALSE(fs::exists(path));
        // The second round finds a ".bad" file from the first and must replace it, or the old
        // contents would be read here.
        EXPECT_EQ(readFile(path + ".bad"), bad) << "set aside as it was";
        EXPECT_TRUE(logs.contains("ghost file '" + path + "' is damaged (")) << bad.size();
        EXPECT_TRUE(logs.contains("); set aside as '" + path + ".bad', riding without a ghost"));
    }
    // The last round moved the file away, so this load meets a missing file, which is a normal
    // state and not damage.
    engine::log::Capture logs;
    EXPECT_FALSE(GhostFiles::load(path)) << "no file: no ghost";
    EXPECT_TRUE(logs.lines().empty()) << "and nothing to say about it";
}
