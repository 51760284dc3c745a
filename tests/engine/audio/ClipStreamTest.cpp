// Streamed clips: long sounds play from their files, frame for frame as the decoded clip would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Wav.h"

namespace engine::audio {
namespace {

namespace fs = std::filesystem;

// Owns one generated file: the constructor writes it and the destructor deletes it. A streamed
// clip reads from this path while it plays, so the object has to stay in scope until the last mix
// call.
struct TempWav {
    fs::path path;
    TempWav(int rate, int channels, double seconds, const std::string& name) {
        // The process id keeps test processes running at the same time apart, and the name does
        // the same for files of one process.
        path =
            fs::temp_directory_path() / ("velk_stream_" + std::to_string(::getpid()) + "_" + name + ".wav");
        WavData wav;
        wav.sampleRate = rate;
        wav.channels = channels;
        const auto frames = static_cast<std::size_t>(seconds * rate);
        for (std::size_t f = 0; f < frames; ++f)
            for (int c = 0; c < channels; ++c)  // two tones, a different one in each side
                wav.samples.push_back(0.4f * std::sin(static_cast<float>(f) * (0.031f + 0.017f * c)));
        std::string error;
        // An ASSERT cannot be used here, because it returns from the function and a constructor
        // allows no such return.
        EXPECT_TRUE(writeWav(path, wav, &error)) << error;
    }
    ~TempWav() { fs::remove(path); }
};

// Renders the clip through a mixer of its own, so that no voice or gain left from an earlier run
// can colour the result. The frame count must be a multiple of 1024: each mix call writes a whole
// block, and 1500 frames would run on to 2048, past the end of the buffer.
std::vector<float> play(std::shared_ptr<const Clip> clip, float pitch, bool loop, int frames) {
    Mixer mixer;
    EXPECT_NE(mixer.play(std::move(clip), 0.8f, pitch, loop), 0u);
    std::vector<float> out(static_cast<std::size_t>(frames) * kMixChannels);
    for (int done = 0; done < frames; done += 1024) mixer.mix(out.data() + done * kMixChannels, 1024);
    return out;
}

TEST(ClipStream, AStreamedClipSoundsAsTheDecodedOneFrameForFrame) {
    struct Case {
        int rate, channels;
        float pitch;
        bool loop;
    } cases[] = {
        {44100, 2, 1.0f, true},  // resampled as it is read, past the end and round again
        {44100, 1, 1.37f, true},
        {48000, 2, 0.8f, false},  // read as it is; silence after the end
        {22050, 2, 2.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " channels, pitch " << c.pitch);
        TempWav file(c.rate, c.channels, 0.4, std::to_string(c.rate) + "_" + std::to_string(c.channels));
        std::string error;
        auto decoded = Clip::load(file.path, &error);
        auto streamed = Clip::openStream(file.path, &error);
        ASSERT_TRUE(decoded && streamed) << error;
        ASSERT_TRUE(streamed->streamed());
        EXPECT_EQ(streamed->data(), nullptr) << "no samples held";
        EXPECT_EQ(streamed->frames(), decoded->frames());
        EXPECT_EQ(streamed->channels(), decoded->channels());
        // well past the clip's 0.4 s and across many of the reader's blocks
        const int frames = static_cast<int>(1.5 * kMixRate) / 1024 * 1024;
        // Both runs share volume, pitch, loop flag and block size, which leaves the source of the
        // samples as the one difference. At 48 kHz the length is 72000 frames cut to 70 blocks, or
        // 71680.
        const auto a = play(decoded, c.pitch, c.loop, frames), b = play(streamed, c.pitch, c.loop, frames);
        int differ = 0;
        // Compares exactly, without a tolerance, and counts the mismatches so that a broken reader
        // gives one failure instead of up to 143360.
        for (std::size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i];
        EXPECT_EQ(differ, 0);
    }
}

TEST(ClipStream, LongSoundsAreStreamedShortOnesDecodedAndAVanishedFileDoesNotPlay) {
    TempWav shortOne(44100, 1, 0.5, "short"), longOne(44100, 2, 4.0, "long");  // 44 KB and 706 KB
    std::string error;
    auto s = AudioClip::load(shortOne.path, &error);
    auto l = AudioClip::load(longOne.path, &error);
    ASSERT_TRUE(s && l) << error;
    EXPECT_FALSE(s->samples()->streamed());
    EXPECT_TRUE(l->samples()->streamed());
    EXPECT_NEAR(l->length(), 4.0, 1e-3);
    // The clip object outlives its file here, and play must answer with the null id. The later
    // removal by the destructor is harmless, since fs::remove just returns false for a missing
    // path.
    fs::remove(longOne.path);
    Mixer mixer;
    EXPECT_EQ(mixer.play(l->samples()), 0u);
}

}  // namespace
}  // namespace engine::audio
