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
    log::Capture logged;
    Mixer mixer;
    std::string error;
    ASSERT_TRUE(mixer.openDevice(&error)) << error;
    EXPECT_TRUE(mixer.deviceOpen());
    EXPECT_FALSE(mixer.driverName().empty());
    EXPECT_TRUE(mixer.openDevice(&error));  // already open: nothing changes
    mixer.play(Clip::fromSamples("tone", audio_test::sine(480, kMixRate, 4800), 1), 1.0f, 1.0f, true);
    EXPECT_TRUE(waitForFrames(mixer, 4096));
    mixer.closeDevice();
    EXPECT_FALSE(mixer.deviceOpen());
    EXPECT_TRUE(mixer.driverName().empty());
    const auto after = mixer.framesMixed();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(mixer.framesMixed(), after);
    EXPECT_LE(logged.count("no sound device"), 1);  // only where this machine has no sound card
}

TEST(AudioDiskChild, DISABLED_EngineShotPitchAndMuteReachTheDevice) {
    if (!inChild()) GTEST_SKIP() << "runs in a child process started by AudioDiskTest";
    std::string error;
    const auto engine = Clip::load(kSounds / "EngineSound.wav", &error);
    ASSERT_NE(engine, nullptr) << error;
    const auto coin = Clip::load(kSounds / "Coin.wav", &error);
    ASSERT_NE(coin, nullptr) << error;

    Mixer mixer;
    ASSERT_TRUE(mixer.openDevice(&error)) << error;
    ASSERT_EQ(mixer.driverName(), "disk");
    // with the callback held off, a change and the frame count read with it mark the same buffer boundary
    auto atBoundary = [&](auto change) {
        SDL_LockAudioDevice(mixer.deviceId());
        change();
        const auto at = mixer.framesMixed();
        SDL_UnlockAudioDevice(mixer.deviceId());
        return at;
    };
    VoiceId motor = 0;
    const auto startAt = atBoundary([&] { motor = mixer.play(engine, 0.8f, 1.0f, true); });
    ASSERT_TRUE(waitForFrames(mixer, startAt + kRate));
    const auto shotAt = atBoundary([&] { mixer.play(coin, 1.0f, 1.0f, false); });
    ASSERT_TRUE(waitForFrames(mixer, shotAt + kRate * 6 / 10));
    const auto pitchAt = atBoundary([&] { mixer.setPitch(motor, 2.0f); });
    ASSERT_TRUE(waitForFrames(mixer, pitchAt + kRate));
    const auto muteAt = atBoundary([&] { mixer.setMasterVolume(0.0f); });
    ASSERT_TRUE(waitForFrames(mixer, muteAt + kRate / 2));
    mixer.closeDevice();

    const fs::path raw = std::getenv("SDL_DISKAUDIOFILE");
    std::vector<float> out(fs::file_size(raw) / sizeof(float));
    std::ifstream in(raw, std::ios::binary);
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size() * sizeof(float)));
    const std::size_t frames = out.size() / 2;
    ASSERT_GE(frames, muteAt + kRate / 2) << "the file holds float stereo as mixed";

    auto mono = [&](std::uint64_t from, std::uint64_t to) {
        std::vector<float> m;
        for (auto f = from; f < to && f < frames; ++f) m.push_back(0.5f * (out[2 * f] + out[2 * f + 1]));
        return m;
    };
    const std::uint64_t guard = kRate / 20;  // clear of the 5 ms ramps
    // the engine alone
    const auto engineOnly = mono(startAt + guard, shotAt - guard);
    EXPECT_GT(audio_test::rms(engineOnly), 0.05);
    const Spectrum idle(engineOnly, kMixRate);
    EXPECT_GT(idle.band(40, 300), 0.5 * idle.band(20, 20000)) << "a low motor hum";
    // a coin over it: much more energy around its notes (B5, E6), the engine barely changed below
    const Spectrum before(mono(shotAt - kRate / 4 - guard, shotAt - guard), kMixRate);
    const Spectrum shot(mono(shotAt, shotAt + kRate / 4), kMixRate);
    EXPECT_GT(shot.band(900, 1400), 20.0 * before.band(900, 1400));
    // pitch 2: the hum's energy moves up an octave
    const Spectrum high(mono(pitchAt + guard, muteAt - guard), kMixRate);
    const double ratio = high.centroid(20, 8000) / idle.centroid(20, 8000);
    EXPECT_NEAR(ratio, 2.0, 0.25) << idle.centroid(20, 8000) << " Hz to " << high.centroid(20, 8000) << " Hz";
    EXPECT_LT(high.band(40, 80), 0.1 * idle.band(40, 80)) << "the 55 Hz fundamental is gone";
    std::printf("engine RMS %.3f, coin band x%.0f, centroid %.0f -> %.0f Hz\n", audio_test::rms(engineOnly),
                shot.band(900, 1400) / before.band(900, 1400), idle.centroid(20, 8000),
                high.centroid(20, 8000));
    // master volume 0: silence once the fade is over
    EXPECT_EQ(audio_test::peak(mono(muteAt + guard, frames)), 0.0);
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

TEST(AudioDiskChild, DISABLED_FallsBackToTheDummyDriverWithOneWarning) {
    if (!inChild()) GTEST_SKIP() << "runs in a child process started by AudioDiskTest";
    log::Capture logged;
    Mixer mixer;
    std::string error;
    ASSERT_TRUE(mixer.openDevice(&error)) << error;
    EXPECT_EQ(mixer.driverName(), "dummy");
    EXPECT_EQ(logged.lines().size(), 1u);
    EXPECT_EQ(logged.count("no sound device"), 1);
    EXPECT_TRUE(waitForFrames(mixer, 2048)) << "the dummy device still runs the callback";
    mixer.closeDevice();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

TEST(AudioDiskTest, AnUnopenableDeviceFallsBackToSilence) {
    // the disk driver cannot open a file in a missing directory, as ALSA cannot open a missing card
    const auto r =
        audio_test::runTestInChild("AudioDiskChild.DISABLED_FallsBackToTheDummyDriverWithOneWarning",
                                   {{"VELK_AUDIO_CHILD", "1"},
                                    {"SDL_AUDIODRIVER", "disk"},
                                    {"SDL_DISKAUDIOFILE", "/nonexistent-velk-dir/out.raw"}});
    expectChildPassed(r);
}

}  // namespace
}  // namespace engine::audio
