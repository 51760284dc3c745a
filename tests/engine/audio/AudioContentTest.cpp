// The sounds the build synthesises into content/sounds: all there, sane, seamless where they loop, and
// reproducible byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/Clip.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Wav.h"
#include "tests/engine/audio/ChildProcess.h"
#include "tests/engine/audio/SpectrumProbe.h"

namespace engine::audio {
namespace {

namespace fs = std::filesystem;

const fs::path kSounds = fs::path(VELKMOTO_BINARY_DIR) / "content" / "sounds";

enum class Kind { Shot, Engine, Ambience, Music };

struct Sound {
    const char* name;
    Kind kind;
};

const Sound kAll[] = {
    {"EngineSound", Kind::Engine},   {"Click", Kind::Shot},          {"ObstacleHit", Kind::Shot},
    {"PlayerDeath", Kind::Shot},     {"GameComplete", Kind::Shot},   {"GameOver", Kind::Shot},
    {"GameEnd", Kind::Shot},         {"Coin", Kind::Shot},           {"AirportLevel", Kind::Ambience},
    {"ForestLevel", Kind::Ambience}, {"WaterLevel", Kind::Ambience}, {"MainMenuBG", Kind::Ambience},
    {"BG_Music1", Kind::Music},      {"BG_Music2", Kind::Music},     {"BG_Music3", Kind::Music},
    {"BG_Music4", Kind::Music},      {"BG_Music5", Kind::Music},
};

fs::path pathOf(const Sound& s) {
    return kSounds / (std::string(s.name) + ".wav");
}

std::vector<float> monoOf(const WavData& w) {
    std::vector<float> m(w.frames());
    for (std::size_t f = 0; f < m.size(); ++f)
        m[f] = w.channels == 1 ? w.samples[f] : 0.5f * (w.samples[2 * f] + w.samples[2 * f + 1]);
    return m;
}

TEST(AudioContentTest, EverySoundTheGameAsksForIsThereAndSane) {
    std::uintmax_t total = 0;
    for (const Sound& s : kAll) {
        SCOPED_TRACE(s.name);
        const fs::path path = pathOf(s);
        ASSERT_TRUE(fs::exists(path)) << "build the velk_sounds target";
        WavData w;
        std::string error;
        ASSERT_TRUE(readWav(path, w, &error)) << error;
        EXPECT_TRUE(w.sampleRate == 44100 || w.sampleRate == 48000) << w.sampleRate;
        EXPECT_EQ(fs::file_size(path), 44u + w.samples.size() * 2) << "16-bit PCM with a plain header";
        total += fs::file_size(path);
        const double seconds = double(w.frames()) / w.sampleRate;
        const auto mono = monoOf(w);
        EXPECT_GT(audio_test::peak(w.samples), 0.25) << "audible";
        EXPECT_LT(audio_test::peak(w.samples), 0.999) << "no clipping";
        switch (s.kind) {
            case Kind::Shot: {
                EXPECT_LT(seconds, 3.0);
                // a game reacts at once: sound within 10 ms, and it has died away by the end
                std::size_t onset = 0;
                while (onset < mono.size() && std::fabs(mono[onset]) < 0.02f) ++onset;
                EXPECT_LT(onset, w.sampleRate / 100u);
                const std::vector<float> tail(mono.end() - w.sampleRate / 100, mono.end());
                EXPECT_LT(audio_test::peak(tail), 0.05);
                break;
            }
            case Kind::Engine:
                EXPECT_GE(seconds, 0.5);
                break;
            case Kind::Ambience:
                EXPECT_GE(seconds, 4.0);
                break;
            case Kind::Music:
                EXPECT_GE(seconds, 8.0);
                EXPECT_LE(seconds, 20.0);
                EXPECT_EQ(w.channels, 2);
                break;
        }
        if (s.kind != Kind::Shot) {
            // loops: the level stays even from the first half to the second
            const std::vector<float> a(mono.begin(), mono.begin() + mono.size() / 2),
                b(mono.begin() + mono.size() / 2, mono.end());
            EXPECT_GT(audio_test::rms(a), 0.02);
            EXPECT_NEAR(audio_test::rms(a) / audio_test::rms(b), 1.0, 0.5);
        }
        // the game's mixer can use every one of them
        EXPECT_NE(Clip::load(path, &error), nullptr) << error;
    }
    EXPECT_LT(total, 15u * 1000 * 1000);
}

// Where a loop wraps, the step from its last sample to its first must look like any other step there;
// a loop cut mid-wave jumps far beyond the steps around it.
TEST(AudioContentTest, LoopsWrapWithoutASeam) {
    for (const Sound& s : kAll) {
        if (s.kind == Kind::Shot) continue;
        SCOPED_TRACE(s.name);
        WavData w;
        std::string error;
        ASSERT_TRUE(readWav(pathOf(s), w, &error)) << error;
        for (int ch = 0; ch < w.channels; ++ch) {
            const std::size_t n = w.frames();
            auto at = [&](std::size_t f) { return w.samples[(f % n) * w.channels + ch]; };
            double sum = 0.0;
            int count = 0;
            for (std::size_t f = n - 512; f < n + 512; ++f) {
                if (f == n - 1) continue;  // the seam itself
                const double d = at(f + 1) - at(f);
                sum += d * d;
                ++count;
            }
            const double typical = std::sqrt(sum / count);
            const double seam = std::fabs(at(0) - at(n - 1));
            EXPECT_LT(seam, 4.0 * typical + 2e-4)
                << "channel " << ch << ": step " << seam << ", typical " << typical;
        }
    }
}

// The engine's pitch follows the throttle, so its loop must hold whole cycles: shifted by its own length
// against itself it matches; the spectrum shows a clear fundamental in the motor range, and most of the
// energy sits where a phone's speaker plays (300 Hz to 3 kHz), not in a hiss above.
TEST(AudioContentTest, EngineLoopHasAClearFundamentalAndCarriesOnASmallSpeaker) {
    WavData w;
    std::string error;
    ASSERT_TRUE(readWav(kSounds / "EngineSound.wav", w, &error)) << error;
    auto mono = monoOf(w);
    std::vector<float> twice = mono;
    twice.insert(twice.end(), mono.begin(), mono.end());
    const audio_test::Spectrum spectrum(twice, w.sampleRate);
    double bestHz = 0.0, best = 0.0;
    for (double hz = 30.0; hz < 150.0; hz += 1.0) {
        const double p = spectrum.band(hz - 0.5, hz + 0.5);
        if (p > best) best = p, bestHz = hz;
    }
    EXPECT_GT(bestHz, 40.0);
    EXPECT_LT(bestHz, 120.0);
    const double all = spectrum.band(20, 20000);
    EXPECT_GT(spectrum.band(300, 3000), 0.5 * all) << "heard on a small speaker";
    EXPECT_GT(spectrum.band(20, 4000), 0.97 * all) << "a motor, not a hiss";
}

std::shared_ptr<const Clip> clipOf(const char* name) {
    std::string error;
    auto clip = Clip::load(kSounds / (std::string(name) + ".wav"), &error);
    EXPECT_NE(clip, nullptr) << error;
    return clip;
}

// The engine under a coin, retuned an octave up, then muted, through the mixer at exact frame counts: what
// the game asks of the device, with no device timing in the way.
TEST(AudioContentTest, EngineShotPitchAndMuteThroughTheMixer) {
    Mixer mixer;
    auto engine = clipOf("EngineSound"), coin = clipOf("Coin");
    ASSERT_TRUE(engine && coin);
    constexpr std::size_t kRate = kMixRate;
    std::vector<float> out;
    auto run = [&](std::size_t frames) {
        const std::size_t at = out.size() / 2;
        out.resize(out.size() + frames * 2);
        mixer.mix(out.data() + at * 2, static_cast<int>(frames));
        return at;
    };
    auto mono = [&](std::size_t from, std::size_t to) {
        std::vector<float> m;
        for (auto f = from; f < to; ++f) m.push_back(0.5f * (out[2 * f] + out[2 * f + 1]));
        return m;
    };
    const VoiceId motor = mixer.play(engine, 0.8f, 1.0f, true);
    run(kRate);
    mixer.play(coin, 1.0f, 1.0f, false);
    const std::size_t shotAt = run(kRate * 6 / 10);
    mixer.setPitch(motor, 2.0f);
    const std::size_t pitchAt = run(kRate);
    mixer.setMasterVolume(0.0f);
    const std::size_t muteAt = run(kRate / 2);
    const std::size_t guard = kRate / 20;  // clear of the 5 ms ramps

    const auto engineOnly = mono(guard, shotAt - guard);
    EXPECT_GT(audio_test::rms(engineOnly), 0.05);
    const audio_test::Spectrum idle(engineOnly, kMixRate);
    // a coin over it: much more energy around its notes (B5, E6)
    const audio_test::Spectrum before(mono(shotAt - kRate / 4 - guard, shotAt - guard), kMixRate);
    const audio_test::Spectrum shot(mono(shotAt, shotAt + kRate / 4), kMixRate);
    EXPECT_GT(shot.band(900, 1400), 20.0 * before.band(900, 1400));
    // pitch 2: the motor's energy moves up an octave
    const audio_test::Spectrum high(mono(pitchAt + guard, muteAt - guard), kMixRate);
    const double ratio = high.centroid(20, 8000) / idle.centroid(20, 8000);
    EXPECT_NEAR(ratio, 2.0, 0.25) << idle.centroid(20, 8000) << " Hz to " << high.centroid(20, 8000) << " Hz";
    EXPECT_LT(high.band(40, 80), 0.1 * idle.band(40, 80)) << "the 55 Hz fundamental is gone";
    // master volume 0: silence once the fade is over
    EXPECT_EQ(audio_test::peak(mono(muteAt + guard, out.size() / 2)), 0.0);
}

// A crash over the engine and a jingle, at the volumes the levels give them: the master limiter keeps
// every sample off full scale.
TEST(AudioContentTest, ACrashOverTheEngineAndAJingleNeverReachFullScale) {
    Mixer mixer;
    mixer.play(clipOf("EngineSound"), 1.0f, 1.6f, true);
    mixer.play(clipOf("AirportLevel"), 1.0f, 1.0f, true);
    std::vector<float> out(2 * kMixRate * 3);
    mixer.mix(out.data(), kMixRate / 2);
    for (const char* shot : {"ObstacleHit", "PlayerDeath", "GameComplete", "GameOver", "Coin"})
        mixer.play(clipOf(shot), 1.0f, 1.0f, false);
    mixer.mix(out.data() + kMixRate, kMixRate * 5 / 2);
    EXPECT_LE(audio_test::peak(out), Mixer::kLimiterCeiling + 1e-6);
    EXPECT_GT(audio_test::peak(out), 0.5) << "loud enough to need the limiter";
}

TEST(AudioContentTest, TheGeneratorWritesTheSameBytesEveryTime) {
    const fs::path tool = fs::path(VELKMOTO_BINARY_DIR) / "tools" / "velk_soundgen";
    ASSERT_TRUE(fs::exists(tool));
    const fs::path dir = fs::temp_directory_path() / ("velk_soundgen_" + std::to_string(::getpid()));
    const auto r = audio_test::runChild({tool.string(), dir.string()}, {});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto bytes = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    for (const Sound& s : kAll) {
        SCOPED_TRACE(s.name);
        const fs::path fresh = dir / (std::string(s.name) + ".wav");
        ASSERT_TRUE(fs::exists(fresh));
        EXPECT_TRUE(bytes(fresh) == bytes(pathOf(s)));
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace engine::audio
