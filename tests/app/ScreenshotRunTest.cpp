// Pictures from whole runs of the velkmoto executable: the script's screenshot command and the
// --screenshot flag, headless (offscreen, no X server) and, where xvfb-run exists, in a window.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/VelkmotoRun.h"
#include "tests/engine/render/GlTestHarness.h"
#include "tests/engine/render/RenderContent.h"

namespace fs = std::filesystem;

namespace {

using engine::render::Image;
using engine::render::Rgba8;
using engine::render::testing::distinctColours;
using engine::render::testing::readPng;

using Outcome = velk_test::RunResult;

class ScreenshotRun : public velk_test::VelkmotoRun {
  protected:
    void SetUp() override {
        if (engine::render::testing::glDisabledByEnvironment()) GTEST_SKIP() << "VELKMOTO_NO_GL=1";
        makeFolder("velk-shots-");
    }
};

TEST_F(ScreenshotRun, TheScriptCommandWritesAPictureOfTheSizeAskedHeadless) {
    fs::path shot = dir / "sandbox.png";
    auto script = write("s.txt", "at 0.2 key down A\nat 0.5 screenshot " + shot.string() + "\nat 0.6 quit\n");
    // No X server needed: the display is cleared for the run.
    Outcome r =
        velkmoto("--headless --scene Sandbox --width 640 --height 360 --script '" + script.string() + "'",
                 "env -u DISPLAY");
    ASSERT_EQ(r.status, 0) << r.err;
    Image im = readPng(shot.string());
    ASSERT_FALSE(im.empty()) << "no picture at " << shot;
    EXPECT_EQ(im.width(), 640);
    EXPECT_EQ(im.height(), 360);
    EXPECT_GE(distinctColours(im), 3)
        << "the canvas's button and text over the background, not one flat colour";
}

TEST_F(ScreenshotRun, TheFlagWritesTheLastFrameAndABadPathIsAnError) {
    fs::path shot = dir / "last.png";
    Outcome r = velkmoto("--headless --scene Sandbox --frames 5 --screenshot '" + shot.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    Image im = readPng(shot.string());
    ASSERT_FALSE(im.empty());
    EXPECT_EQ(im.width(), 1280);
    EXPECT_GE(distinctColours(im), 3);
}

// The flag and the script's command fail alike: a picture that cannot be written is exit 1 naming it.
TEST_F(ScreenshotRun, APictureThatCannotBeWrittenIsExitOneFromTheFlagAndTheScript) {
    const std::string missing = (dir / "no" / "such" / "x.png").string();
    auto script = write("s.txt", "at 0.1 screenshot " + missing + "\nat 0.5 quit\n");
    struct Case {
        std::string args, message;
    } cases[] = {
        {"--frames 2 --screenshot '" + missing + "'", missing + ": No such file or directory"},
        {"--frames 2 --screenshot /dev/full", "/dev/full: No space left on device"},
        {"--script '" + script.string() + "'", "script:1: the screenshot '" + missing + "' was not written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Outcome r = velkmoto("--headless --scene Sandbox " + c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST_F(ScreenshotRun, WithoutAnOpenGlContextARunThatWantsAPictureSaysSoAndExitsOne) {
    // SDL's dummy video driver has no OpenGL at all.
    Outcome r =
        velkmoto("--headless --scene Sandbox --frames 2 --screenshot '" + (dir / "x.png").string() + "'",
                 "SDL_VIDEODRIVER=dummy");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no OpenGL context"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "x.png"));
    // A headless run that wants no picture needs no context.
    EXPECT_EQ(velkmoto("--headless --scene Sandbox --frames 2", "SDL_VIDEODRIVER=dummy").status, 0);
}

TEST_F(ScreenshotRun, AWindowRunUnderXvfbShowsTheScene) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    fs::path shot = dir / "window.png";
    Outcome r = velkmoto("--scene Sandbox --frames 30 --screenshot '" + shot.string() + "'", windowPrefix());
    ASSERT_EQ(r.status, 0) << r.err;
    Image im = readPng(shot.string());
    ASSERT_FALSE(im.empty());
    EXPECT_EQ(im.width(), 1280);
    EXPECT_EQ(im.height(), 720);
    EXPECT_GE(distinctColours(im), 3);
}

}  // namespace

TEST_F(ScreenshotRun, GAndHSaveScreenshotsInEveryKindOfSceneIntoTheSaveFolder) {
    for (const char* scene : {"Splash", "MainMenu", "AirportLevel1", "Gallery"}) {
        SCOPED_TRACE(scene);
        makeFolder(std::string("velk-shots-keys-") + scene + "-");
        auto script = write("s.txt",
                            "at 0.3 key down G\nat 0.35 key up G\nat 0.5 key down H\nat 0.55 key up H\n"
                            "at 0.9 quit\n");
        Outcome r = velkmoto("--headless --scene " + std::string(scene) +
                                 " --width 320 --height 200 --script '" + script.string() + "'",
                             "env -u DISPLAY");
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<int> widths;
        if (fs::is_directory(dir / "save" / "screenshots"))
            for (auto& f : fs::directory_iterator(dir / "save" / "screenshots"))
                widths.push_back(readPng(f.path().string()).width());
        std::sort(widths.begin(), widths.end());
        EXPECT_EQ(widths, (std::vector<int>{320, 320 * 5})) << "G at the window's size, H at five times";
    }
}
