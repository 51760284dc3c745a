#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/UiText.h"
#include "game/device/FPSCounter.h"

using namespace engine;
using game::FPSCounter;

namespace {

class DeviceFpsCounter : public testing::Test {
  protected:
    void SetUp() override { engine.addSystem(&inputSystem); }
    void TearDown() override { engine.removeSystem(&inputSystem); }
    FPSCounter* addCounter() {
        Object* o = engine.world().createObject("FPS");
        text = o->addComponent<UiText>();
        return o->addComponent<FPSCounter>();
    }
    Engine engine;
    InputSystem inputSystem{engine.world()};
    UiText* text = nullptr;
};

// A content folder whose build lists `count` scenes.
std::filesystem::path buildOf(int count) {
    auto dir = std::filesystem::temp_directory_path() /
               ("velk-fps-build-" + std::to_string(count) + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream out(dir / "build.json");
    out << "{\"scenes\": [";
    for (int i = 0; i < count; ++i) out << (i ? ", " : "") << "\"Scene" << i << "\"";
    out << "]}";
    return dir;
}

}  // namespace

TEST(DeviceFpsReadout, TheTextCarriesRateAccelerometerAndScreen) {
    struct Case {
        int fps;
        Vec3 a;
        int w, h;
        const char* text;
    };
    const Case cases[] = {
        {60, {0, 0, 0}, 1280, 720, "60 FPS  Y:   0\nres  1280 x 720 \n X:    0\n (0, 0, 0)"},
        {24,
         {0.25f, -0.98f, 0.1f},
         720,
         1280,
         "24 FPS  Y:   -0.98\nres  720 x 1280 \n X:    0.25\n (0.25, -0.98, 0.1)"},
    };
    for (const Case& c : cases) EXPECT_EQ(FPSCounter::readout(c.fps, c.a, c.w, c.h), c.text);
}

TEST_F(DeviceFpsCounter, EveryHalfSecondOfRealTimeShowsTwiceTheFramesCounted) {
    inputSystem.input().setAcceleration({0.5f, -1, 0});
    Screen::setSize(640, 360);
    addCounter();
    text->text = "before";
    engine.run(5, 0.125);
    EXPECT_EQ(text->text, "before") << "the first half second is not over";
    engine.frame(0.125);  // real time 0.75 passes the period end at 0.625: six frames counted
    EXPECT_EQ(text->text, FPSCounter::readout(12, {0.5f, -1, 0}, 640, 360));
    engine.run(4, 0.125);  // from here on four frames a period: the true 8 a second
    EXPECT_EQ(text->text, FPSCounter::readout(8, {0.5f, -1, 0}, 640, 360));

    // A rate that is odd on the clock still reads even, within one frame a period of the truth once the
    // first period (which also counts the counter's first frame) is over.
    auto* counter = addCounter();
    for (int i = 0; i < 200; ++i) {
        engine.frame(1.0 / 45);
        EXPECT_EQ(counter->currentFps() % 2, 0);
        if (i > 50) {
            EXPECT_NEAR(counter->currentFps(), 45, 2);
        }
    }
}

// The rate is frames per second of real time: paused or in slow motion the game's clock runs slow or stands
// still, and the count must not follow it.
TEST_F(DeviceFpsCounter, ThePeriodIsRealTimeWhateverTheTimeScale) {
    for (float scale : {0.0f, 0.25f}) {
        engine.world().time().timeScale = scale;
        auto* counter = addCounter();
        engine.run(60, 1.0 / 30);  // two real seconds at 30 frames a second
        EXPECT_NEAR(counter->currentFps(), 30, 2) << "time scale " << scale;
    }
    engine.world().time().timeScale = 1;
}

TEST_F(DeviceFpsCounter, BuildsOfNineScenesOrMoreHideIt) {
    for (int scenes : {8, 9, 10}) {
        auto dir = buildOf(scenes);
        {
            SceneManager manager(engine, dir);
            engine.addSystem(&manager);
            ASSERT_EQ(manager.sceneCount(), scenes);
            auto* counter = addCounter();
            engine.frame(1 / 60.);
            EXPECT_EQ(counter->object()->activeSelf(), scenes < 9) << scenes << " scenes";
            engine.world().clearScene();
        }
        std::filesystem::remove_all(dir);
    }
}
