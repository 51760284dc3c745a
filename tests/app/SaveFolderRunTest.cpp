// The game and its save folder as a player meets them: one copy per save folder, what a cut-off save left
// behind cleared at start, and the runs that cannot show or write what was asked for failing loudly.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/platform/SaveLock.h"
#include "tests/app/VelkmotoRun.h"

namespace {

using namespace velk_test;

class SaveFolderRun : public VelkmotoRun {
  protected:
    void SetUp() override { makeFolder("save-folder-"); }
};

TEST_F(SaveFolderRun, ASecondCopyOnTheSameSaveRefusesAndNamesTheRunningOne) {
    fs::create_directories(dir / "save");
    {
        std::string holder;
        auto running = engine::SaveLock::take(dir / "save", &holder);
        ASSERT_TRUE(running && running->held());
        RunResult r = velkmoto("--headless --scene Sandbox --frames 2");
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(
            r.err.find("is in use by another copy of the game (process " + std::to_string(getpid()) + ")"),
            std::string::npos)
            << r.err;
        EXPECT_FALSE(fs::exists(dir / "save" / "prefs.db")) << "the refused copy opened nothing";
    }
    RunResult r = velkmoto("--headless --scene Sandbox --frames 2");
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(SaveFolderRun, TemporaryFilesOfACutOffSaveAreRemovedAtStart) {
    const fs::path save = dir / "save";
    fs::create_directories(save / "ghosts");
    fs::create_directories(save / "replays");
    const fs::path stale[] = {save / "ghosts" / "AirportLevel1.RiderBike1.tmp-4242",
                              save / "replays" / ".AirportLevel1-RiderBike1-20270104-101010.txt.tmp"};
    const fs::path kept[] = {save / "ghosts" / "AirportLevel1.RiderBike1",
                             save / "replays" / "AirportLevel1-RiderBike1-20270104-101010.txt",
                             save / "ghosts" / "notes.tmp-x"};
    for (const auto& p : stale) std::ofstream(p) << "cut off";
    for (const auto& p : kept) std::ofstream(p) << "kept";
    RunResult r = velkmoto("--headless --scene Sandbox --frames 2");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const auto& p : stale) EXPECT_FALSE(fs::exists(p)) << p;
    for (const auto& p : kept) EXPECT_TRUE(fs::exists(p)) << p;
    EXPECT_NE(readAll(save / "velkmoto.log").find("removed 2 temporary files"), std::string::npos);
}

TEST_F(SaveFolderRun, AWindowRunWithNoDisplayIsAnError) {
    RunResult r =
        velkmoto("--scene Sandbox --frames 3", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no display to open a window on"), std::string::npos) << r.err;
}

TEST_F(SaveFolderRun, AUsageThatCannotBeWrittenIsNotASuccess) {
    const std::string bin = std::string(VELKMOTO_BINARY_DIR) + "/velkmoto";
    EXPECT_EQ(std::system((bin + " --help >/dev/null").c_str()), 0);
    const int status = std::system((bin + " --help >/dev/full 2>/dev/null").c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
}

}  // namespace
