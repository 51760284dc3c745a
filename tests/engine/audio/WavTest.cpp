/*
 * Checks WAV writing, reading and parsing, and the loading of clips from such files. Malformed and
 * unusual input is assembled in memory with WavBytes and handed straight to parseWav, while the
 * round trip and the clip test go through real files in the temporary directory. A WavBytes file
 * is built in the order header, format, data, unless a test breaks that order on purpose. Failures
 * are recognised by a fragment of the error text.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/Clip.h"
#include "engine/audio/Wav.h"
#include "tests/engine/audio/SpectrumProbe.h"

namespace engine::audio {
namespace {

namespace fs = std::filesystem;

// The process id keeps test processes that run side by side from overwriting each other's files.
fs::path tempPath(const std::string& name) {
    return fs::temp_directory_path() / ("velk_wav_" + std::to_string(::getpid()) + "_" + name);
}

// Builds a WAV file byte by byte so that every header field can be bent.
struct WavBytes {
    std::vector<std::uint8_t> bytes;
    // Reads exactly four characters, so a shorter name needs its padding, as in "fmt " with the
    // space.
    void tag(const char* t) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(t[i]));
    }
    // Appends the low n bytes of v, least significant first, as WAV stores numbers: u(0x1234, 2)
    // adds 0x34, then 0x12. n may be at most 4, the width of v.
    void u(std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void raw(std::initializer_list<std::uint8_t> b) { bytes.insert(bytes.end(), b); }
    static WavBytes header() {
        WavBytes w;
        w.tag("RIFF");
        w.u(0, 4);  // readers must not trust the RIFF size
        w.tag("WAVE");
        return w;
    }
    // Writes the 16-byte form of the chunk. Byte rate and frame size are derived from the other
    // fields: 48000 Hz, stereo, 16 bits gives 192000 and 4.
    void fmt(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
        tag("fmt ");
        u(16, 4);
        u(format, 2);
        u(channels, 2);
        u(rate, 4);
        u(rate * channels * bits / 8, 4);
        u(channels * bits / 8, 2);
        u(bits, 2);
    }
    // A claimed size of 0 means the real size; another value lets the header promise more than
    // follows. No pad byte is added after an odd length, so a chunk placed behind one would need
    // it from the caller.
    void data(std::initializer_list<std::uint8_t> b, std::uint32_t claimed = 0) {
        tag("data");
        u(claimed ? claimed : static_cast<std::uint32_t>(b.size()), 4);
        raw(b);
    }
};

TEST(WavTest, WriteThenReadKeepsEverySampleToSixteenBits) {
    for (int channels : {1, 2}) {
        for (int rate : {44100, 48000}) {
            SCOPED_TRACE("channels " + std::to_string(channels) + " rate " + std::to_string(rate));
            WavData in;
            in.sampleRate = rate;
            in.channels = channels;
            in.samples = audio_test::sine(997.0, rate, 2000 * channels, 0.8f);
            // Four extra values also keep the stereo case at a whole number of frames.
            in.samples.insert(in.samples.end(), {1.0f, -1.0f, 0.0f, 1.5f});  // 1.5 must clip, not wrap
            const fs::path path = tempPath("roundtrip.wav");
            std::string error;
            ASSERT_TRUE(writeWav(path, in, &error)) << error;
            // 44 bytes are the RIFF header (12), the format chunk (8 + 16) and the data chunk's
            // header (8). The mono case has 2004 samples, so 4052 bytes.
            EXPECT_EQ(fs::file_size(path), 44u + in.samples.size() * 2);
            WavData out;
            ASSERT_TRUE(readWav(path, out, &error)) << error;
            fs::remove(path);
            EXPECT_EQ(out.sampleRate, rate);
            EXPECT_EQ(out.channels, channels);
            ASSERT_EQ(out.samples.size(), in.samples.size());
            for (std::size_t i = 0; i < in.samples.size(); ++i) {
                const float expected = std::clamp(in.samples[i], -1.0f, 1.0f);
                // Full scale has no exact 16-bit value: 1.0 comes back as 32767/32768, one step
                // low. The tolerance of one and a half steps covers that and the rounding.
                ASSERT_NEAR(out.samples[i], expected, 1.5f / 32768.0f) << "sample " << i;
            }
        }
    }
}

TEST(WavTest, DecodesEachSampleFormat) {
    struct Case {
        const char* name;
        std::uint16_t format, bits;
        std::initializer_list<std::uint8_t> data;
        std::vector<float> expected;
    };
    // Bytes are in little-endian order. 8-bit samples are centred on 0x80, so 0xC0 is 64/128 =
    // 0.5; the wider integers are signed, so the 24-bit 0xC00000 is -4194304/8388608 = -0.5.
    // Format 3 holds IEEE floats, where 0x3E800000 is 0.25.
    const Case cases[] = {
        {"8-bit unsigned", 1, 8, {0x00, 0x80, 0xC0}, {-1.0f, 0.0f, 0.5f}},
        {"16-bit", 1, 16, {0x00, 0x80, 0x00, 0x40}, {-1.0f, 0.5f}},
        {"24-bit", 1, 24, {0x00, 0x00, 0xC0, 0x00, 0x00, 0x40}, {-0.5f, 0.5f}},
        {"32-bit", 1, 32, {0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x20}, {-1.0f, 0.25f}},
        {"float", 3, 32, {0x00, 0x00, 0x80, 0x3E, 0x00, 0x00, 0x80, 0xBF}, {0.25f, -1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WavBytes w = WavBytes::header();
        w.fmt(c.format, 1, 22050, c.bits);
        w.data(c.data);
        WavData out;
        std::string error;
        ASSERT_TRUE(parseWav(w.bytes, out, &error)) << error;
        EXPECT_EQ(out.sampleRate, 22050);
        ASSERT_EQ(out.samples.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_FLOAT_EQ(out.samples[i], c.expected[i]);
    }
}

TEST(WavTest, SkipsOtherChunksIncludingOddSizedOnes) {
    WavBytes w = WavBytes::header();
    w.fmt(1, 2, 48000, 16);
    w.tag("LIST");
    // The size field leaves out the pad byte. A reader that moved on by 3 instead of 4 would look
    // for the next tag one byte early and miss the data chunk.
    w.u(3, 4);
    w.raw({'a', 'b', 'c', 0});  // three bytes of body and one pad byte
    w.data({0xFF, 0x7F, 0x00, 0x80});
    WavData out;
    std::string error;
    ASSERT_TRUE(parseWav(w.bytes, out, &error)) << error;
    EXPECT_EQ(out.channels, 2);
    ASSERT_EQ(out.frames(), 1u);
    // 0x7FFF is 32767/32768, just short of 1, hence the tolerance; 0x8000 is exactly -1.
    EXPECT_NEAR(out.samples[0], 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(out.samples[1], -1.0f);
}

TEST(WavTest, RejectsBrokenOrUnsupportedFiles) {
    struct Case {
        const char* name;
        WavBytes file;
        const char* error;
    };
    // Starts from a valid RIFF header, so that what build adds or leaves out is the cause of the
    // failure. The file with the wrong first tag is built by hand for that reason.
    auto make = [](auto build) {
        WavBytes w = WavBytes::header();
        build(w);
        return w;
    };
    WavBytes notRiff;
    notRiff.tag("OggS");
    notRiff.u(0, 4);
    notRiff.tag("WAVE");
    const Case cases[] = {
        {"not RIFF", notRiff, "not a RIFF WAVE"},
        {"no chunks", make([](WavBytes&) {}), "no format chunk"},
        {"data first", make([](WavBytes& w) {
             w.data({0, 0});
         }),
         "before the format"},
        {"no data", make([](WavBytes& w) { w.fmt(1, 1, 44100, 16); }), "no data chunk"},
        {"ADPCM", make([](WavBytes& w) {
             w.fmt(2, 1, 44100, 4);
             w.data({0, 0});
         }),
         "unsupported sample format"},
        {"12-bit", make([](WavBytes& w) {
             w.fmt(1, 1, 44100, 12);
             w.data({0, 0});
         }),
         "12 bits"},
        {"surround", make([](WavBytes& w) {
             w.fmt(1, 6, 44100, 16);
             w.data({0, 0});
         }),
         "channel count 6"},
        {"zero rate", make([](WavBytes& w) {
             w.fmt(1, 1, 0, 16);
             w.data({0, 0});
         }),
         "sample rate"},
        {"cut inside the first frame", make([](WavBytes& w) {
             w.fmt(1, 2, 44100, 16);
             // A 16-bit stereo frame takes four bytes and only two are there. With no whole frame
             // to keep, the file is refused, unlike one cut after its first frame.
             w.data({1, 2}, 400);
         }),
         "truncated data"},
        {"cut format", make([](WavBytes& w) {
             w.tag("fmt ");
             w.u(16, 4);
             // The chunk announces 16 bytes, but the file ends after the first two.
             w.u(1, 2);
         }),
         "truncated format"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WavData out;
        std::string error;
        EXPECT_FALSE(parseWav(c.file.bytes, out, &error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(WavTest, KeepsTheWholeFramesOfAFileCutShort) {
    WavBytes w = WavBytes::header();
    w.fmt(1, 1, 44100, 16);
    // At two bytes a frame, 0x4000 and 0xC000 decode to 0.5 and -0.5, and the lone 0x11 is
    // dropped.
    w.data({0x00, 0x40, 0x00, 0xC0, 0x11}, 1000);  // claims 1000 bytes, has two frames and a half
    WavData out;
    std::string error;
    ASSERT_TRUE(parseWav(w.bytes, out, &error)) << error;
    ASSERT_EQ(out.samples.size(), 2u);
    EXPECT_FLOAT_EQ(out.samples[1], -0.5f);
}

TEST(WavTest, ReadingAMissingFileNamesIt) {
    WavData out;
    std::string error;
    EXPECT_FALSE(readWav("/nonexistent/Ghost.wav", out, &error));
    EXPECT_NE(error.find("/nonexistent/Ghost.wav"), std::string::npos) << error;
    // A failed load shows as a null pointer.
    EXPECT_EQ(Clip::load("/nonexistent/Ghost.wav", &error), nullptr);
}

TEST(WavTest, ClipFromAnotherRateKeepsPitchDurationAndSides) {
    WavData wav;
    wav.sampleRate = 44100;
    wav.channels = 2;
    const auto left = audio_test::sine(441.0, 44100, 44100);
    // The right side is silent, so any mixing of the sides during resampling would show there.
    for (float v : left) wav.samples.insert(wav.samples.end(), {v, 0.0f});
    const fs::path dir = tempPath("clip");
    // The clip takes its name from the file name, so the file gets a directory of its own instead
    // of a prefix.
    fs::create_directories(dir);
    std::string error;
    ASSERT_TRUE(writeWav(dir / "Resampled.wav", wav, &error)) << error;
    const auto clip = Clip::load(dir / "Resampled.wav", &error);
    // Runs before the assertion so that a failed load leaves nothing behind. The clip is still
    // read further down, because its samples are already in memory.
    fs::remove_all(dir);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->name(), "Resampled");
    EXPECT_EQ(clip->channels(), 2);
    // One second at 44100 Hz becomes 44100 * 48000 / 44100 = 48000 frames.
    EXPECT_EQ(clip->frames(), 48000u);
    EXPECT_DOUBLE_EQ(clip->lengthSeconds(), 1.0);
    std::vector<float> l, r;
    for (std::size_t f = 0; f < clip->frames(); ++f) {
        l.push_back(clip->sample(f, 0));
        r.push_back(clip->sample(f, 1));
    }
    // Over one second a crossing lost at the edge shifts the result by 1 Hz, which the tolerance
    // allows. Samples played without resampling would measure 480 Hz.
    EXPECT_NEAR(audio_test::toneHz(l, kMixRate), 441.0, 1.5);
    EXPECT_NEAR(audio_test::rms(l), 0.5 / std::sqrt(2.0),
                0.01);  // linear interpolation loses little at 441 Hz
    EXPECT_EQ(audio_test::peak(r), 0.0);
}

}  // namespace
}  // namespace engine::audio
