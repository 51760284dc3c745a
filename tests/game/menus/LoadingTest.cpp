/*
 * Runs the loading panel and the splash against a small build written to a temporary folder, with
 * a real scene manager stepping the load. A test first makes "Splash" the current scene, then
 * stores a level name or leaves it out, activates the view and advances frames until the scene
 * changes. The stored name has to be set before the view is activated. Texts and bar are read
 * between frames, because the load shows full one frame before the scene is replaced.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/input/Key.h"
#include "engine/platform/Application.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/core/PrefKeys.h"
#include "game/menus/Loading.h"
#include "game/menus/SplashScreen.h"
#include "tests/game/menus/MenuFixture.h"

namespace fs = std::filesystem;

namespace {

// A build of three tiny scenes: a splash, "MainMenu" and a level.
class LoadingView : public menus_test::MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        dir = fs::path(testing::TempDir()) /
              ("menus_loading_" + std::to_string(getpid()) + "_" +
               std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(dir / "scenes");
        std::ofstream(dir / "build.json") << R"({"scenes": ["Splash", "MainMenu", "Level"]})";
        // Each scene holds one object named after it, such as "InLevel", which is enough for the
        // manager to parse and swap it in.
        for (const char* s : {"Splash", "MainMenu", "Level"})
            std::ofstream(dir / "scenes" / (std::string(s) + ".json"))
                << R"({"name": ")" << s << R"(", "objects": [{"name": "In)" << s << R"("}]})";
        scenes = std::make_unique<engine::SceneManager>(engine, dir);
        engine.addSystem(scenes.get());
        engine::Application::setHeadless(true);
    }
    void TearDown() override {
        // The manager was built on the engine of the base fixture, so it is released before that
        // fixture is torn down.
        scenes.reset();
        MenuFixture::TearDown();
    }
    // The panel stays inactive while its bar and texts are made and assigned, so the view finds
    // them when it is enabled. The caller activates it, after setting whatever the view should
    // read.
    game::Loading* makeView() {
        auto* o = world().createObject("LoadingPanel");
        o->setActive(false);
        auto* view = o->addComponent<game::Loading>();
        bar = world().createObject("Bar", o)->addComponent<engine::UiImage>();
        percent = world().createObject("Percent", o)->addComponent<engine::UiText>();
        header = world().createObject("Header", o)->addComponent<engine::UiText>();
        view->progressBallImage = bar;
        view->loadinTextCount = percent;
        view->loadingHeader = header;
        return view;
    }
    fs::path dir;
    std::unique_ptr<engine::SceneManager> scenes;
    engine::UiImage* bar = nullptr;
    engine::UiText *percent = nullptr, *header = nullptr;
};

}  // namespace

TEST_F(LoadingView, ProgressShowsAsFillPercentageAndGrowingDots) {
    game::Loading* view = makeView();
    view->object()->setActive(true);
    // The expected fill is p / 0.9, capped at 1: 0.45 gives 0.5 and 0.1 gives 0.1111. The number
    // of dots is that fill times 5, rounded, so 0.1111 gives 0.56 and one dot. The last row steps
    // back from full, so the display must follow the value given and not the highest one seen.
    struct Case {
        float p;
        float fill;
        const char* percent;
        const char* header;
    };
    // Halves round to the even neighbour: 0.45 is index 2.5, shown as 2.
    const Case cases[] = {{0, 0, "0%", "Loading"},
                          {0.45f, 0.5f, "50%", "Loading.."},
                          {0.9f, 1, "100%", "Loading....."},
                          {1, 1, "100%", "Loading....."},
                          {0.1f, 0.1111f, "11%", "Loading."}};
    for (const Case& c : cases) {
        view->showProgress(c.p);
        EXPECT_NEAR(bar->fillAmount(), c.fill, 1e-3) << c.p;
        EXPECT_EQ(percent->text, c.percent) << c.p;
        EXPECT_EQ(header->text, c.header) << c.p;
    }
    // A second showing holds the six texts twice.
    view->object()->setActive(false);
    view->object()->setActive(true);
    EXPECT_EQ(view->headers().size(), 12u);
}

TEST_F(LoadingView, WaitsASecondThenLoadsTheStoredLevelOrTheMenuWithoutOne) {
    for (const char* stored : {"Level", ""}) {
        SCOPED_TRACE(stored);
        scenes->loadSceneNow("Splash");
        // The second round stores no key at all, which is the case that leads to the menu.
        if (*stored) engine::prefs().setString(game::PrefKeys::LevelName, stored);
        game::Loading* view = makeView();
        view->object()->setActive(true);
        EXPECT_EQ(percent->text, "1%");
        EXPECT_EQ(bar->fillAmount(), 0);
        // 58 frames of 1/60 s are about 0.97 s, just short of the one-second wait.
        frame(58);
        EXPECT_EQ(percent->text, "1%") << "nothing moves in the first second";
        EXPECT_EQ(world().sceneName, "Splash");
        std::vector<std::string> shown;
        // The text is taken before each frame, so the last entry is what showed right before the
        // swap. The limit of ten frames turns a load that never finishes into a failed check
        // instead of an endless loop.
        for (int frames = 0; world().sceneName == "Splash" && frames < 10; ++frames) {
            shown.push_back(percent->text);
            frame();
        }
        EXPECT_EQ(shown.back(), "100%") << "the parsed load shows full before it replaces the scene";
        EXPECT_EQ(world().sceneName, *stored ? "Level" : "MainMenu");
        // Drops the store, so the level name of the first round cannot reach the second.
        engine::setPrefs(nullptr);
    }
}

TEST_F(LoadingView, ALevelTheBuildLacksLoadsNothing) {
    scenes->loadSceneNow("Splash");
    engine::prefs().setString(game::PrefKeys::LevelName, "NoSuchLevel");
    makeView()->object()->setActive(true);
    // 90 frames are 1.5 s, well past the wait, so a load would have shown in the percentage or the
    // scene by now.
    frame(90);
    EXPECT_EQ(world().sceneName, "Splash");
    EXPECT_EQ(percent->text, "1%");
}

TEST_F(LoadingView, TheSplashLoadsTheNextSceneOfTheBuildAndQuitsWhileBackIsHeld) {
    scenes->loadSceneNow("Splash");
    auto* splash = world().createObject("Splash")->addComponent<game::SplashScreen>();
    splash->LoadingBar = world().createObject("Bar")->addComponent<engine::UiImage>();
    // The three single frames pin the order: the bar is empty after the first, full after the
    // second, and the scene changes in the third.
    frame();
    EXPECT_EQ(splash->LoadingBar->fillAmount(), 0);
    frame();
    EXPECT_EQ(splash->LoadingBar->fillAmount(), 1)
        << "parsed, shown full the frame before it replaces the splash";
    frame();
    EXPECT_EQ(world().sceneName, "MainMenu");

    scenes->loadSceneNow("Splash");
    world().createObject("Splash")->addComponent<game::SplashScreen>();
    // The key is pressed and not released, and one frame is enough to ask for the quit. This
    // splash has no loading bar assigned, so it also has to run without one.
    input.input().pressKey(engine::Key::Escape);
    frame();
    EXPECT_TRUE(engine::Application::quitRequested());
}
