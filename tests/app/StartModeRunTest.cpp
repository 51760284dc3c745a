// --fullscreen and --windowed in a window under Xvfb: the picture is the screen's size or the window's, and
// the choice is kept for the next start, as F11's is.
#include <cstdlib>
#include <string>

#include "engine/prefs/Prefs.h"
#include "tests/app/VelkmotoRun.h"
#include "tests/engine/render/GlTestHarness.h"
#include "tests/engine/render/RenderContent.h"

namespace {

class StartModeRun : public velk_test::VelkmotoRun {
  protected:
    void SetUp() override {
        if (engine::render::testing::glDisabledByEnvironment()) GTEST_SKIP() << "VELKMOTO_NO_GL=1";
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "xvfb-run is not installed";
        makeFolder("velk-startmode-");
    }
    // The size of the last frame of a short window run of an 800 x 600 window on a 1280 x 720 screen.
    std::pair<int, int> pictureOf(const std::string& flags) {
        const auto shot = dir / "shot.png";
        std::filesystem::remove(shot);
        auto r = velkmoto("--scene Sandbox --width 800 --height 600 --frames 20 --screenshot '" +
                              shot.string() + "' " + flags,
                          windowPrefix());
        EXPECT_EQ(r.status, 0) << r.err;
        auto im = engine::render::testing::readPng(shot.string());
        return {im.width(), im.height()};
    }
    int saved() { return engine::Prefs::open(dir / "save")->getInt("Fullscreen", -1); }
};

}  // namespace

TEST_F(StartModeRun, TheStartModeIsTakenAndKeptForTheNextStart) {
    EXPECT_EQ(pictureOf(""), std::make_pair(800, 600));
    EXPECT_EQ(pictureOf("--fullscreen"), std::make_pair(1280, 720));
    EXPECT_EQ(saved(), 1);
    EXPECT_EQ(pictureOf(""), std::make_pair(1280, 720)) << "kept from the last start";
    EXPECT_EQ(pictureOf("--windowed"), std::make_pair(800, 600));
    EXPECT_EQ(saved(), 0);
}
