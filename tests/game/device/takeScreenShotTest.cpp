/*
 * Drives the screenshot tool through key presses and checks the file name, folder, scale and
 * running number of the pictures it asks for. In most tests a recording service takes the
 * requests, so no graphics are needed; the last one lets a RenderSystem write real files and reads
 * their sizes back. The running number lives in the preferences and the resolution comes from
 * Screen, so both carry over from one press to the next. The fixture points the save directory at
 * a temporary folder.
 */
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenshotService.h"
#include "game/core/PrefKeys.h"
#include "game/device/takeScreenShot.h"

using namespace engine;
using game::takeScreenShot;
namespace fs = std::filesystem;

namespace {

// Keeps the requests in the order they arrive and writes no file.
class RecordingScreenshots : public ScreenshotService {
  public:
    struct Request {
        std::string path;
        int scale;
    };
    std::vector<Request> requests;
    void requestScreenshot(const std::string& path, int scale) override { requests.push_back({path, scale}); }
};

// A save directory, and the product name as the app sets it from the content settings.
class DeviceScreenshots : public testing::Test {
  protected:
    void SetUp() override {
        // The test name and process id keep tests that run at the same time out of each other's
        // folders. Leftovers under the same name are removed first.
        root = fs::temp_directory_path() /
               ("velk-shots-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
                "-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "content");
        Application::setSaveDir((root / "save").string());
        Application::setContentDir((root / "content").string());
        engine.addSystem(&inputSystem);
    }
    void TearDown() override {
        engine.removeSystem(&inputSystem);
        fs::remove_all(root);
    }
    void productName(const std::string& name) { Application::setProduct(name, "x"); }
    // Installs the recorder as the service, then runs a frame so that the tool has started before
    // a key is pressed.
    takeScreenShot* addTool() {
        engine.world().setService<ScreenshotService>(&shots);
        auto* t = engine.world().createObject("ScreenShot")->addComponent<takeScreenShot>();
        engine.frame(1 / 60.);
        return t;
    }
    // All keys go down before the same frame, so the tool sees them together. The release and the
    // second frame let the next press of the same key count as a new one.
    void press(std::initializer_list<Key> keys) {
        for (Key k : keys) inputSystem.input().pressKey(k);
        engine.frame(1 / 60.);
        for (Key k : keys) inputSystem.input().releaseKey(k);
        engine.frame(1 / 60.);
    }
    fs::path folder() const { return root / "save" / "screenshots"; }
    // The fallback of -100 tells a number that was never stored from a stored 0.
    int number() { return prefs().getInt(game::PrefKeys::ScreenshotNumber, -100); }

    fs::path root;
    Engine engine;
    // Built from the engine's world, so it must be declared after the engine.
    InputSystem inputSystem{engine.world()};
    RecordingScreenshots shots;
};

}  // namespace

TEST_F(DeviceScreenshots, GSavesAtScreenSizeAndHAtFiveTimesWithTheRunningNumber) {
    productName("TestMoto");
    auto* tool = addTool();
    // Stored after the tool has started, yet the first picture carries 41: the number is read at
    // the key press.
    prefs().setInt(game::PrefKeys::ScreenshotNumber, 41);

    press({Key::G});
    ASSERT_EQ(shots.requests.size(), 1u);
    EXPECT_EQ(shots.requests[0].path, (folder() / "TestMoto_ScreenShot-1280X720-41.png").string());
    EXPECT_EQ(shots.requests[0].scale, 1);
    EXPECT_EQ(tool->lastResolution(), "1280X720");
    // The test never creates this folder, and the recorder writes nothing into it.
    EXPECT_TRUE(fs::is_directory(folder()));

    // The next name has to follow the new size, so the resolution is read for each picture and not
    // kept from the start.
    Screen::setSize(720, 1280);
    press({Key::H});
    ASSERT_EQ(shots.requests.size(), 2u);
    EXPECT_EQ(shots.requests[1].path, (folder() / "TestMoto_HIGH_ScreenShot-720X1280-42.png").string());
    EXPECT_EQ(shots.requests[1].scale, 5);

    // Both keys in one frame: two pictures, consecutive numbers, the normal one first.
    press({Key::H, Key::G});
    // H is pressed first here, but the tool handles G first. The numbers 43 and 44 are used up,
    // and 45 is stored for the next picture.
    ASSERT_EQ(shots.requests.size(), 4u);
    EXPECT_EQ(shots.requests[2].path, (folder() / "TestMoto_ScreenShot-720X1280-43.png").string());
    EXPECT_EQ(shots.requests[3].path, (folder() / "TestMoto_HIGH_ScreenShot-720X1280-44.png").string());
    EXPECT_EQ(number(), 45);

    engine.run(3, 1 / 60.);
    EXPECT_EQ(shots.requests.size(), 4u) << "a held key or no key takes nothing";
}

TEST_F(DeviceScreenshots, AProductNameCannotMoveTheFileOutOfTheFolder) {
    productName("../../etc/Moto\\x:y");
    auto* tool = addTool();
    // The tool keeps the name as given; characters are replaced only when the file name is made.
    EXPECT_EQ(tool->productName(), "../../etc/Moto\\x:y");
    press({Key::G});
    ASSERT_EQ(shots.requests.size(), 1u);
    const fs::path p = shots.requests[0].path;
    EXPECT_EQ(p.parent_path(), folder());
    // Each slash, the backslash and the colon become one underscore, so the dots no longer form
    // parent folders and the whole name stays one path component. With no number stored, counting
    // starts at 0.
    EXPECT_EQ(p.filename(), ".._.._etc_Moto_x_y_ScreenShot-1280X720-0.png");
}

TEST(DeviceScreenshotNames, UnsafeCharactersBecomeUnderscores) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Replacement is one for one: the six characters after "name" in the last case give six
    // underscores. An empty name or one made only of dots gets an underscore in front instead.
    const Case cases[] = {
        {"VelkMoto_ScreenShot-1280X720-0.png", "VelkMoto_ScreenShot-1280X720-0.png"},
        {"Velk Moto Été", "Velk Moto Été"},  // blanks and accented letters stay
        {"a/b\\c", "a_b_c"},
        {"..", "_.."},
        {".", "_."},
        {"", "_"},
        {"tab\there\nnul", "tab_here_nul"},
        {"C:name*?\"<>|", "C_name______"},
    };
    for (const Case& c : cases) EXPECT_EQ(takeScreenShot::safeFileName(c.in), c.out) << c.in;
}

TEST_F(DeviceScreenshots, WithoutAServiceNothingIsCounted) {
    log::Capture logs;
    addTool();

    // Has to come after addTool, which installs the recorder.
    engine.world().setService<ScreenshotService>(nullptr);
    press({Key::G});
    EXPECT_TRUE(logs.contains("cannot take screenshots"));
    EXPECT_EQ(number(), -100) << "no picture, no number used";
}

// On a real offscreen GL context the two keys give pictures of one and five times the screen.
TEST_F(DeviceScreenshots, TheHighKeyWritesAPictureFiveTimesTheScreenSize) {
    // getenv returns null when the variable is unset, so that is tested before the comparison.
    // Only the exact value 1 skips the test.
    const char* noGl = std::getenv("VELKMOTO_NO_GL");
    if (noGl && std::string(noGl) == "1") GTEST_SKIP() << "VELKMOTO_NO_GL=1: OpenGL tests are switched off";
    productName("GlMoto");
    WindowOptions wo;
    wo.headless = true;
    wo.width = 64;
    wo.height = 48;
    std::string error;
    auto window = Window::create(wo, &error);
    ASSERT_TRUE(window) << error;
    // File names take their resolution from Screen, so it is set to match the window.
    Screen::setSize(64, 48);
    {
        // Declared in an inner block so that it is destroyed before the window it draws to.
        RenderSystem rs(engine.world(), window.get(), std::string(VELKMOTO_SOURCE_DIR) + "/content");
        ASSERT_TRUE(rs.ready(&error)) << error;
        engine.addSystem(&rs);
        engine.world().createObject("Main Camera")->addComponent<Camera>();
        // Added directly because addTool would install the recorder, and then no file would be
        // written.
        engine.world().createObject("ScreenShot")->addComponent<takeScreenShot>();
        // Both requests are made in the first of the two frames that press runs, and both files
        // are written by the end of the second.
        press({Key::G, Key::H});
        // The engine outlives the render system, so it must let go of it before the block ends.
        engine.removeSystem(&rs);
        EXPECT_EQ(rs.screenshotsWritten(), 2);
    }
    struct Expect {
        const char* file;
        int w, h;
    };
    // G takes number 0 and H number 1. The high picture's name still gives the screen size, 64X48,
    // while its pixels are five times that: 320 by 240.
    for (const Expect& e : {Expect{"GlMoto_ScreenShot-64X48-0.png", 64, 48},
                            Expect{"GlMoto_HIGH_ScreenShot-64X48-1.png", 320, 240}}) {
        int w = 0, h = 0, n = 0;
        // stbi_info reads the dimensions without decoding the pixels, and fails if the file is
        // absent or is no image.
        ASSERT_TRUE(stbi_info((folder() / e.file).c_str(), &w, &h, &n)) << e.file;
        EXPECT_EQ(w, e.w) << e.file;
        EXPECT_EQ(h, e.h) << e.file;
    }
}
