// The test program's main: the engine's and the game's types are registered once (the tests' own register
// as the program starts, through VELK_REGISTER_AT_START), and before
// every test the process-wide state is put back as a fresh process has it, so the tests pass in any order
// (ctest runs each alone; --gtest_shuffle runs them all in one process).
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/EngineTypes.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/DisplayOptions.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemInfo.h"
#include "engine/platform/Vibrator.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/ShaderGlobals.h"
#include "game/Game.h"

namespace {

class ProcessStateReset : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        using namespace engine;
        Screen::setResolutionHandler(nullptr);
        Screen::setResolution(1280, 720, false);
        Screen::setNative(1280, 720, 96);
        Screen::setRenderSize(0, 0);
        Application::setTargetFrameRate(-1);
        Application::clearQuit();
        Application::setHeadless(false);
        Application::setLoadsFrameExact(false);
        Application::setProduct("VelkMoto", "com.velkmoto.game");
        Application::setSettings({});
        Application::setDeveloper(false);
        Application::setContentDir("");
        Application::setSaveDir("");
        SystemInfo::overrideSystemMemorySize(std::nullopt);
        LinkOpener::takeRequests();
        Vibrator::takeRequests();
        QualitySettings::setLevel(1);
        AudioListener::setVolume(1);
        AudioListener::setMusicVolume(1);
        AudioListener::setEffectsVolume(1);
        AudioListener::setMusicClips({});
        DisplayOptions::reset();
        ShaderGlobals::clear();
        // The build synthesises the clips the content names.
        AudioClip::setSearchPaths({std::filesystem::path(VELKMOTO_BINARY_DIR) / "content" / "sounds"});
        setPrefs(Prefs::inMemory());
        engine::random().seed(0x5eed);
        game::resetStatics();
    }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    engine::registerTypes();
    game::registerTypes();
    testing::UnitTest::GetInstance()->listeners().Append(new ProcessStateReset);
    return RUN_ALL_TESTS();
}
