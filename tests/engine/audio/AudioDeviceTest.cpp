// The mixer on a real SDL audio device. Tests that need SDL's disk or failing drivers run in a child
// process, since the driver choice comes from the environment and would leak into other tests.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/ChildProcess.h"
#include "tests/engine/audio/SpectrumProbe.h"

namespace engine::audio {
namespace {

namespace fs = std::filesystem;
using audio_test::Spectrum;

const fs::path kSounds = fs::path(VELKMOTO_BINARY_DIR) / "content" / "sounds";
constexpr std::uint64_t kRate = kMixRate;

// The timeout only stops a hung device from hanging the test run.
bool waitForFrames(const Mixer& m, std::uint64_t frames) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (m.framesMixed() < frames) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

bool inChild() {
    const char* flag = std::getenv("VELK_AUDIO_CHILD");
    return flag && std::string(flag) == "1";
}

void expectChildPassed(const audio_test::ChildResult& r) {
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("[  PASSED  ] 1 test."), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("SKIPPED"), std::string::npos) << r.output;
}

TEST(AudioDeviceTest, TheDeviceCallbackPullsTheMixUntilClosed) {
    for (bool background : {false, true}) {
        SCOPED_TRACE(background ? "opened in the background" : "opened at once");
        log::Capture logged;
        Mixer mixer;
        std::string error;
        if (background) {
            mixer.openDeviceInBackground();
            // a voice started while the device opens is heard once it is open
            mixer.play(Clip::fromSamples("tone", audio_test::sine(480, kMixRate, 4800), 1), 1.0f, 1.0f, true);
            ASSERT_TRUE(mixer.waitForDevice(&error)) << error;
        } else {
            ASSERT_TRUE(mixer.openDevice(&error)) << error;
        }
        EXPECT_TRUE(mixer.deviceOpen());
        EXPECT_FALSE(mixer.driverName().empty());
        EXPECT_TRUE(mixer.openDevice(&error));  // already open: nothing changes
        if (!background)
            mixer.play(Clip::fromSamples("tone", audio_test::sine(480, kMixRate, 4800), 1), 1.0f, 1.0f, true);
        EXPECT_TRUE(waitForFrames(mixer, 4096));
        EXPECT_EQ(mixer.playingCount(), 1);
        mixer.closeDevice();
        EXPECT_FALSE(mixer.deviceOpen());
        EXPECT_TRUE(mixer.driverName().empty());
        const auto after = mixer.framesMixed();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(mixer.framesMixed(), after);
        EXPECT_LE(logged.count("no sound device"), 1);  // only where this machine has no sound card
    }
}

// The device writes what the mixer mixes: the engine's hum while it plays, silence after the mute. Which
// buffer a change lands in depends on the device's thread, so the exact timings are checked offline
// (AudioContentTest) and this test only looks well clear of the change.
TEST(AudioDiskChild, DISABLED_EngineShotPitchAndMuteReachTheDevice) {
    if (!inChild()) GTEST_SKIP() << "runs in a child process started by AudioDiskTest";
    std::string error;
    const auto engine = Clip::load(kSounds / "EngineSound.wav", &error);
    ASSERT_NE(engine, nullptr) << error;

    Mixer mixer;
    ASSERT_TRUE(mixer.openDevice(&error)) << error;
    ASSERT_EQ(mixer.driverName(), "disk");
    mixer.play(engine, 0.8f, 1.0f, true);
    ASSERT_TRUE(waitForFrames(mixer, kRate));
    mixer.setMasterVolume(0.0f);
    const auto muteAt = mixer.framesMixed();
    ASSERT_TRUE(waitForFrames(mixer, muteAt + kRate));
    mixer.closeDevice();
    const std::uint64_t mixed = mixer.framesMixed();

    const fs::path raw = std::getenv("SDL_DISKAUDIOFILE");
    std::vector<float> out(fs::file_size(raw) / sizeof(float));
    std::ifstream in(raw, std::ios::binary);
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size() * sizeof(float)));
    const std::size_t frames = out.size() / 2;
    // SDL's device thread writes silence while the device is still paused, before the first callback:
    // with no delay that is as many buffers as the opening thread took to unpause, which a busy machine
    // makes long. Every mixed frame follows it, so the mix starts that far into the file.
    ASSERT_GE(frames, mixed) << "the file holds float stereo as mixed";
    const std::uint64_t lead = frames - mixed;
    auto mono = [&](std::uint64_t from, std::uint64_t to) {
        std::vector<float> m;
        for (auto f = from + lead; f < to + lead && f < frames; ++f)
            m.push_back(0.5f * (out[2 * f] + out[2 * f + 1]));
        return m;
    };
    std::vector<float> before;
    for (std::uint64_t f = 0; f < lead; ++f) before.push_back(out[2 * f]);
    EXPECT_EQ(audio_test::peak(before), 0.0) << "the paused device wrote silence";
    const auto playing = mono(kRate / 10, kRate * 6 / 10);
    EXPECT_GT(audio_test::rms(playing), 0.05);
    const Spectrum motor(playing, kMixRate);
    double bestHz = 0, best = 0;
    for (double hz = 30; hz < 150; hz += 1) {
        if (motor.band(hz - 0.5, hz + 0.5) > best) best = motor.band(hz - 0.5, hz + 0.5), bestHz = hz;
    }
    EXPECT_NEAR(bestHz, 55, 3) << "the engine's firing rate";
    // half a second after the mute is silent, wherever the mute fell in the buffer being mixed
    EXPECT_EQ(audio_test::peak(mono(muteAt + kRate / 2, mixed)), 0.0);
}

TEST(AudioDiskTest, EngineShotPitchAndMuteReachTheDevice) {
    const auto raw = fs::temp_directory_path() / ("velk_disk_" + std::to_string(::getpid()) + ".raw");
    const auto r = audio_test::runTestInChild("AudioDiskChild.DISABLED_EngineShotPitchAndMuteReachTheDevice",
                                              {{"VELK_AUDIO_CHILD", "1"},
                                               {"SDL_AUDIODRIVER", "disk"},
                                               {"SDL_DISKAUDIOFILE", raw.string()},
                                               {"SDL_DISKAUDIODELAY", "0"}});
    fs::remove(raw);
    expectChildPassed(r);
}

// As the game opens it: on the opener thread, which does any fallback there. A fallback says so in one
// info line (no card is no fault of the game); $VELK_EXPECT_DRIVER names the driver the parent expects.
TEST(AudioDiskChild, DISABLED_OpensAsTheGameDoes) {
    if (!inChild()) GTEST_SKIP() << "runs in a child process started by AudioDiskTest";
    log::Capture logged;
    Mixer mixer;
    std::string error;
    mixer.openDeviceInBackground();
    ASSERT_TRUE(mixer.waitForDevice(&error)) << error;
    if (const char* expected = std::getenv("VELK_EXPECT_DRIVER")) {
        EXPECT_EQ(mixer.driverName(), expected);
    }
    const bool fellBack = mixer.driverName() == "dummy";
    ASSERT_EQ(logged.lines().size(), fellBack ? 1u : 0u);
    if (fellBack) {
        EXPECT_EQ(logged.count("no sound device"), 1);
        EXPECT_EQ(logged.lines()[0].level, LogLevel::Info);
    }
    EXPECT_TRUE(waitForFrames(mixer, 2048)) << "the device runs the callback";
    mixer.closeDevice();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST(AudioDiskTest, AnUnopenableDeviceFallsBackToSilence) {
    // the disk driver cannot open a file in a missing directory, as ALSA cannot open a missing card
    const auto r = audio_test::runTestInChild("AudioDiskChild.DISABLED_OpensAsTheGameDoes",
                                              {{"VELK_AUDIO_CHILD", "1"},
                                               {"VELK_EXPECT_DRIVER", "dummy"},
                                               {"SDL_AUDIODRIVER", "disk"},
                                               {"SDL_DISKAUDIOFILE", "/nonexistent-velk-dir/out.raw"}});
    expectChildPassed(r);
}

TEST(AudioDiskTest, TheMachinesOwnDriverPrintsNothingOfItsOwn) {
    // An empty SDL_AUDIODRIVER is SDL's default choice, as a player's launch makes it (ALSA on a machine
    // without a card, whose library prints its own errors unless silenced).
    const auto r = audio_test::runTestInChild("AudioDiskChild.DISABLED_OpensAsTheGameDoes",
                                              {{"VELK_AUDIO_CHILD", "1"}, {"SDL_AUDIODRIVER", ""}});
    expectChildPassed(r);
    EXPECT_EQ(r.output.find("ALSA lib"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace engine::audio
