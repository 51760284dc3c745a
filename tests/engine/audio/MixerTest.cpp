#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/audio/Mixer.h"
#include "tests/engine/audio/SpectrumProbe.h"

namespace engine::audio {
namespace {

using audio_test::channel;
using audio_test::peak;
using audio_test::rms;

constexpr float kAmp = 0.5f;

// 480 Hz fits 100 samples a period at 48 kHz, so the clip loops without a seam.
std::shared_ptr<const Clip> sineClip(double hz, double seconds, int channels = 1) {
    const auto frames = static_cast<std::size_t>(seconds * kMixRate);
    auto mono = audio_test::sine(hz, kMixRate, frames, kAmp);
    if (channels == 1) return Clip::fromSamples("sine", mono, 1);
    std::vector<float> stereo;
    for (float v : mono) stereo.insert(stereo.end(), {v, 0.0f});  // left only
    return Clip::fromSamples("sine", stereo, 2);
}

std::shared_ptr<const Clip> dcClip(float value, std::size_t frames = 4800) {
    return Clip::fromSamples("dc", std::vector<float>(frames, value), 1);
}

class MixerTest : public ::testing::Test {
  protected:
    std::vector<float> pull(double seconds) {
        std::vector<float> out(static_cast<std::size_t>(seconds * kMixRate) * 2);
        mixer.mix(out.data(), static_cast<int>(out.size() / 2));
        return out;
    }
    static std::vector<float> left(const std::vector<float>& stereo) {
        return channel(stereo, 0, stereo.size() / 2, 0);
    }

    Mixer mixer;
};

TEST_F(MixerTest, LoopKeepsPlayingWhileOneShotEndsAfterItsLength) {
    const VoiceId loop = mixer.play(sineClip(480, 0.1), 0.8f, 1.0f, true);
    const VoiceId shot = mixer.play(sineClip(480, 0.25), 0.8f, 1.0f, false);
    ASSERT_NE(loop, 0u);
    ASSERT_NE(shot, 0u);
    EXPECT_NE(loop, shot);
    auto first = pull(0.2);
    EXPECT_TRUE(mixer.isPlaying(shot));
    EXPECT_NEAR(rms(left(first)), 2 * 0.8 * kAmp / std::sqrt(2.0), 0.01);  // both in phase
    pull(0.1);
    EXPECT_FALSE(mixer.isPlaying(shot));
    EXPECT_TRUE(mixer.isPlaying(loop));
    auto later = pull(1.0);  // ten times the loop's length
    EXPECT_NEAR(rms(left(later)), 0.8 * kAmp / std::sqrt(2.0), 0.005);
    EXPECT_EQ(mixer.playingCount(), 1);
}

TEST_F(MixerTest, OneShotAddsItsBandOnTopOfTheLoop) {
    mixer.play(sineClip(480, 0.1), 0.6f, 1.0f, true);
    const audio_test::Spectrum before(left(pull(0.5)), kMixRate);
    mixer.play(sineClip(2000, 1.0), 1.0f, 1.0f, false);
    const audio_test::Spectrum during(left(pull(0.5)), kMixRate);
    EXPECT_GT(during.band(1900, 2100), 1000.0 * before.band(1900, 2100));
    // layered, not replacing: the loop's band is unchanged
    EXPECT_NEAR(during.band(400, 560) / before.band(400, 560), 1.0, 0.02);
}

TEST_F(MixerTest, LoudSumsAreLimitedBelowFullScaleAndQuietOnesPassUnchanged) {
    mixer.play(dcClip(0.25f), 1.0f, 1.0f, true);
    mixer.play(dcClip(0.125f), 1.0f, 1.0f, true);
    auto two = pull(0.05);
    EXPECT_FLOAT_EQ(two[0], 0.375f);
    EXPECT_FLOAT_EQ(two[1], 0.375f);  // a mono clip feeds both sides
    for (int i = 0; i < 6; ++i) mixer.play(dcClip(0.25f), 1.0f, 1.0f, true);
    auto many = pull(0.05);
    EXPECT_NEAR(many.back(), Mixer::kLimiterCeiling, 1e-6) << "two of full scale held at the ceiling";
    mixer.stopAll();
    pull(0.05);

    // A burst three times too loud over a quiet tone: never at full scale, bent rather than flattened,
    // and the tone comes back at its own level soon after.
    mixer.play(sineClip(480, 0.1), 0.5f, 1.0f, true);
    const VoiceId burst = mixer.play(sineClip(2000, 0.3), 3.0f, 1.0f, false);
    ASSERT_NE(burst, 0u);
    auto loud = left(pull(0.3));
    EXPECT_LE(peak(loud), Mixer::kLimiterCeiling + 1e-6);
    EXPECT_GT(peak(loud), 0.8);
    // a clamp would hold more than half of this burst's samples flat at the ceiling
    std::size_t atCeiling = 0;
    for (float v : loud) atCeiling += std::fabs(v) > Mixer::kLimiterCeiling - 1e-3f;
    EXPECT_LT(atCeiling, loud.size() / 20) << "a limiter, not a clamp";
    pull(0.5);
    EXPECT_NEAR(rms(left(pull(0.2))), 0.5 * kAmp / std::sqrt(2.0), 0.002);
}

TEST_F(MixerTest, StereoClipKeepsItsSides) {
    mixer.play(sineClip(480, 0.1, 2), 1.0f, 1.0f, true);
    auto out = pull(0.2);
    EXPECT_NEAR(rms(left(out)), kAmp / std::sqrt(2.0), 0.005);
    EXPECT_EQ(peak(channel(out, 0, out.size() / 2, 1)), 0.0);
}

TEST_F(MixerTest, VolumeAndMasterVolumeScaleTheLevel) {
    struct Case {
        float volume, master;
    };
    for (const Case c :
         {Case{1.0f, 1.0f}, Case{0.25f, 1.0f}, Case{1.0f, 0.5f}, Case{0.5f, 0.5f}, Case{0.7f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " master " << c.master);
        Mixer m;
        const VoiceId id = m.play(sineClip(480, 0.1), 1.0f, 1.0f, true);
        m.setVolume(id, c.volume);
        m.setMasterVolume(c.master);
        std::vector<float> out(2 * 9600);
        m.mix(out.data(), 9600);  // the ramp to the new gain lasts 240 frames
        const auto settled = channel(out, Mixer::kRampFrames, 9600, 0);
        EXPECT_NEAR(rms(settled), c.volume * c.master * kAmp / std::sqrt(2.0), 0.004);
        if (c.master == 0.0f) {
            EXPECT_EQ(peak(settled), 0.0);
        }
        EXPECT_TRUE(m.isPlaying(id));  // silenced, still playing
    }
}

TEST_F(MixerTest, MasterVolumeZeroSilencesVoicesStartedLaterToo) {
    mixer.setMasterVolume(0.0f);
    mixer.play(sineClip(480, 0.1), 1.0f, 1.0f, true);
    mixer.play(sineClip(2000, 0.5), 1.0f, 1.0f, false);
    EXPECT_EQ(peak(pull(0.2)), 0.0);
    mixer.setMasterVolume(1.0f);
    pull(0.01);
    EXPECT_GT(rms(left(pull(0.1))), 0.3);
    EXPECT_FLOAT_EQ(mixer.masterVolume(), 1.0f);
}

TEST_F(MixerTest, PitchScalesTheFrequency) {
    for (float pitch : {0.5f, 1.0f, 1.5f, 2.0f, 3.0f}) {
        SCOPED_TRACE(testing::Message() << "pitch " << pitch);
        Mixer m;
        m.play(sineClip(480, 0.1), 1.0f, pitch, true);
        std::vector<float> out(2 * kMixRate);
        m.mix(out.data(), kMixRate);
        EXPECT_NEAR(audio_test::toneHz(channel(out, 0, kMixRate, 0), kMixRate), 480.0 * pitch, 2.0);
    }
}

TEST_F(MixerTest, SetPitchRetunesAPlayingVoiceAndShortensAOneShot) {
    const VoiceId loop = mixer.play(sineClip(480, 0.1), 1.0f, 1.0f, true);
    pull(0.1);
    mixer.setPitch(loop, 2.0f);
    EXPECT_NEAR(audio_test::toneHz(left(pull(0.5)), kMixRate), 960.0, 2.0);
    const VoiceId shot = mixer.play(sineClip(480, 1.0), 1.0f, 2.0f, false);
    pull(0.45);
    EXPECT_TRUE(mixer.isPlaying(shot));
    pull(0.1);
    EXPECT_FALSE(mixer.isPlaying(shot));  // one second of clip at double speed
}

TEST_F(MixerTest, StopFadesOutQuicklyAndTheIdGoesStale) {
    const VoiceId id = mixer.play(dcClip(0.5f), 1.0f, 1.0f, true);
    pull(0.01);
    mixer.stop(id);
    EXPECT_FALSE(mixer.isPlaying(id));
    auto out = left(pull(0.02));
    EXPECT_GT(out[0], 0.45f);  // a ramp, not a cut
    EXPECT_LT(out[Mixer::kRampFrames / 2], 0.3f);
    EXPECT_EQ(peak(channel(pull(0.02), 0, 960, 0)), 0.0);
    // the slot is reused, but the old id must not reach the new voice
    const VoiceId again = mixer.play(dcClip(0.5f), 1.0f, 1.0f, true);
    ASSERT_NE(again, 0u);
    EXPECT_NE(again, id);
    mixer.setVolume(id, 0.0f);
    mixer.stop(id);
    EXPECT_TRUE(mixer.isPlaying(again));
    EXPECT_FLOAT_EQ(pull(0.01)[0], 0.5f);
}

TEST_F(MixerTest, TurningTheLoopOffLetsTheVoiceFinishItsPass) {
    const VoiceId id = mixer.play(sineClip(480, 0.1), 1.0f, 1.0f, true);
    pull(0.25);
    mixer.setLoop(id, false);
    pull(0.04);
    EXPECT_TRUE(mixer.isPlaying(id));
    pull(0.02);
    EXPECT_FALSE(mixer.isPlaying(id));
    EXPECT_EQ(peak(pull(0.05)), 0.0);
}

TEST_F(MixerTest, FullPoolRefusesThenStopAllFreesIt) {
    const auto clip = sineClip(480, 0.1);
    for (int i = 0; i < Mixer::kMaxVoices; ++i) ASSERT_NE(mixer.play(clip, 0.01f, 1.0f, true), 0u);
    EXPECT_EQ(mixer.play(clip), 0u);
    EXPECT_EQ(mixer.play(nullptr), 0u);
    EXPECT_EQ(mixer.play(Clip::fromSamples("empty", {}, 1)), 0u);
    mixer.stopAll();
    EXPECT_EQ(mixer.playingCount(), 0);
    pull(0.01);  // the fades end
    EXPECT_NE(mixer.play(clip), 0u);
}

TEST_F(MixerTest, BadNumbersAreTamed) {
    const VoiceId id = mixer.play(dcClip(0.5f), -3.0f, NAN, true);
    EXPECT_EQ(peak(pull(0.01)), 0.0);  // negative volume is silence, not inversion
    mixer.setVolume(id, 1.0f);
    mixer.setPitch(id, -1.0f);  // held still, not played backwards off the start
    pull(0.01);
    EXPECT_TRUE(mixer.isPlaying(id));
    EXPECT_FLOAT_EQ(pull(0.01)[0], 0.5f);
    mixer.setMasterVolume(INFINITY);
    EXPECT_EQ(mixer.masterVolume(), 0.0f);
}

TEST_F(MixerTest, AdvanceRunsVoicesToTheirEndWithoutABuffer) {
    const VoiceId shot = mixer.play(sineClip(480, 0.5), 1.0f, 1.0f, false);
    mixer.advance(kMixRate / 4);
    EXPECT_TRUE(mixer.isPlaying(shot));
    mixer.advance(kMixRate / 4 + 1);
    EXPECT_FALSE(mixer.isPlaying(shot));
    EXPECT_EQ(mixer.framesMixed(), static_cast<std::uint64_t>(kMixRate / 2 + 1));
}

// Control calls racing the audio thread; under the sanitizer build a clip freed while mixed would show.
TEST_F(MixerTest, ControlCallsRaceTheAudioThreadSafely) {
    // short busy pauses on both sides, like the gaps between device buffers; sleeping instead would
    // leave the interleaving to the scheduler of a loaded machine
    auto pause = [](int micros) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(micros);
        while (std::chrono::steady_clock::now() < until) {
        }
    };
    std::atomic<bool> done{false};
    std::thread audio([&] {
        std::vector<float> buf(2 * 256);
        while (!done.load()) {
            mixer.mix(buf.data(), 256);
            pause(5);
        }
    });
    while (mixer.framesMixed() == 0) std::this_thread::yield();
    const auto before = mixer.framesMixed();
    std::vector<VoiceId> ids;
    // at least 3000 calls, and on until the audio thread has mixed twenty buffers among them
    for (int i = 0; i < 3000 || mixer.framesMixed() < before + 20 * 256; ++i) {
        // each clip's only owner is the mixer once play() returns
        ids.push_back(mixer.play(dcClip(0.01f, 64 + i % 500), 0.5f, 1.0f + (i % 3), i % 4 == 0));
        if (i % 5 == 0) mixer.stop(ids[i / 2]);
        if (i % 7 == 0) mixer.setPitch(ids[i / 3], 0.5f);
        if (i % 11 == 0) mixer.setMasterVolume((i % 2) * 1.0f);
        if (i % 500 == 499) mixer.stopAll();
        pause(1);
    }
    done = true;
    audio.join();
    mixer.stopAll();
    mixer.advance(Mixer::kRampFrames);
    EXPECT_EQ(mixer.playingCount(), 0);
    EXPECT_EQ(audio_test::peak(pull(0.01)), 0.0);
}

}  // namespace
}  // namespace engine::audio
