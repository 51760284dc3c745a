/*
 * Checks how replay files are named, listed and written, using real folders under the test temp
 * directory. A name joins level, rider and UTC time with dots, and the listing orders files by
 * that time. Writing makes the folder if needed, picks a free name and returns the path used, or
 * an empty path with a reason.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/replays/ReplayStore.h"

namespace fs = std::filesystem;
using game::ReplayStore;

namespace {

// Removes leftovers but does not create the folder, so a test can see the store make it. The
// process id keeps parallel runs apart.
fs::path freshDir(const std::string& name) {
    fs::path d = fs::path(testing::TempDir()) / ("replaystore-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(d);
    return d;
}

std::string read(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

}  // namespace

TEST(ReplayStore, NamesCarryLevelRiderAndTimeAndListNewestFirst) {
    // 2026-12-25 00:40:00 UTC
    const std::time_t t = 1798159200;
    EXPECT_EQ(ReplayStore::fileName("AirportLevel1", "RiderBike2", t),
              "AirportLevel1.RiderBike2.20261225-004000.replay");
    // What does not belong in a file name (a path, a space) cannot leave the folder or split the name.
    EXPECT_EQ(ReplayStore::fileName("../x", "a b", t), "___x.a_b.20261225-004000.replay");
    EXPECT_EQ(ReplayStore::dateText(t), "2026-12-25 00:40");

    fs::path dir = freshDir("list");
    fs::create_directories(dir / "sub.replay");  // not a regular file
    // Sorting by whole name would put both A files together; the B file of the 25th must stand
    // between them. The text file and the unfinished .tmp file are left out.
    for (const char* n : {"B.R.20261225-004000.replay", "A.R.20261226-000000.replay",
                          "A.R.20261224-000000.replay", "notes.txt", ".A.R.20261227-000000.replay.tmp"})
        std::ofstream(dir / n) << "x";
    std::vector<std::string> names;
    for (auto& p : ReplayStore::files(dir)) names.push_back(p.filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"A.R.20261226-000000.replay", "B.R.20261225-004000.replay",
                                               "A.R.20261224-000000.replay"}));
    // A folder that does not exist gives an empty list, not an exception.
    EXPECT_TRUE(ReplayStore::files(dir / "missing").empty());
}

TEST(ReplayStore, WritesWholeFilesAndNeverOverwrites) {
    // Neither this folder nor its parent exists yet, so the write has to create both.
    fs::path dir = freshDir("write") / "replays";
    std::string error;
    fs::path first = ReplayStore::writeNew(dir, "L.R.1.replay", "one\n", error);
    ASSERT_FALSE(first.empty()) << error;
    // The same name again gets "-2" before the extension, and the first file keeps its content.
    fs::path second = ReplayStore::writeNew(dir, "L.R.1.replay", "two\n", error);
    ASSERT_FALSE(second.empty()) << error;
    EXPECT_EQ(first.filename(), "L.R.1.replay");
    EXPECT_EQ(second.filename(), "L.R.1-2.replay");
    EXPECT_EQ(read(first), "one\n");
    EXPECT_EQ(read(second), "two\n");
    // No temporary file is left behind.
    int count = 0;
    for (auto& e : fs::directory_iterator(dir)) count += e.is_regular_file();
    EXPECT_EQ(count, 2);

    // A folder that cannot be made is an error with its reason, not a crash.
    fs::path blocked = freshDir("blocked");
    fs::create_directories(blocked);
    // A regular file occupies the path, so no folder can be created there.
    std::ofstream(blocked / "replays") << "a file where the folder should be";
    error.clear();
    EXPECT_TRUE(ReplayStore::writeNew(blocked / "replays", "x.replay", "x", error).empty());
    EXPECT_NE(error.find("replay folder"), std::string::npos) << error;
}
