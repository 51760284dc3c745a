/*
 * Turns WAV bytes into float samples and writes float samples back as 16-bit PCM. Reading has two
 * steps: parseWavLayout walks the chunks, checks the format and locates the samples, then parseWav
 * decodes them with decode(). readWavLayout and readWav do the same for a file and put its path in
 * front of the parser's message. The functions share no state, and the output layout is filled in
 * only once every check has passed.
 */
#include "engine/audio/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine::audio {
namespace {

// Assembled byte by byte, so neither the alignment of p nor the host's byte order matters. The
// caller guarantees four readable bytes. Each byte is widened before its shift, because 0x80 or
// more shifted by 24 as an int would run into the sign bit.
std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// The low byte comes first: 0x44 0xAC gives 0xAC44, which is 44100.
std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Returns false so that a caller can report and leave in one statement. A null error drops the
// text.
bool fail(std::string* error, const std::string& text) {
    if (error) *error = text;
    return false;
}

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;

// Expects a pair of bits and isFloat that parseWavLayout has accepted: float is taken as 32-bit,
// and an integer size without its own case is read as four bytes.
float decode(const std::uint8_t* p, int bits, bool isFloat) {
    if (isFloat) {
        const std::uint32_t u = le32(p);
        float f;
        std::memcpy(&f, &u, sizeof f);
        // NaN and infinity become silence, so they can't spread through later sums. Finite values
        // beyond ±1 pass unchanged.
        return std::isfinite(f) ? f : 0.0f;
    }
    switch (bits) {
        case 8:
            // 0 gives -1, 128 gives 0 and 255 gives about 0.992.
            return (static_cast<int>(p[0]) - 128) / 128.0f;  // 8-bit WAV is unsigned
        case 16:
            return static_cast<std::int16_t>(le16(p)) / 32768.0f;
        case 24: {
            std::int32_t v = p[0] | p[1] << 8 | p[2] << 16;
            // Extends the sign of bit 23 by hand: 0xFFFFFF is 16777215, minus 16777216 is -1.
            if (v & 0x800000) v -= 0x1000000;
            return static_cast<float>(v) / 8388608.0f;
        }
        default:
            return static_cast<float>(static_cast<std::int32_t>(le32(p))) / 2147483648.0f;
    }
}

}  // namespace

// Bounds the sample data by fileSize, not by bytes, so dataOffset and dataBytes may reach past the
// span when only the file's start was passed.
bool parseWavLayout(std::span<const std::uint8_t> bytes, std::size_t fileSize, WavLayout& out,
                    std::string* error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail(error, "not a RIFF WAVE file");
    bool haveFormat = false;
    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    std::size_t pos = 12;
    // A tail too short for a chunk's 8-byte header ends the walk, and the last line then reports
    // which chunk was missing.
    while (pos + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + pos;
        const std::uint32_t size = le32(chunk + 4);
        const std::size_t body = pos + 8;
        const std::size_t available = bytes.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below end at byte 16 of the chunk, so a shorter one would be read
            // past its end.
            if (size < 16 || size > available) return fail(error, "truncated format chunk");
            const std::uint8_t* f = bytes.data() + body;
            format = le16(f);
            channels = le16(f + 2);
            rate = le32(f + 4);
            bits = le16(f + 14);
            // The code sits at offset 24 and takes two bytes, hence at least 26.
            if (format == kExtensible && size >= 26)
                format = le16(f + 24);  // the sub-format GUID starts with the code
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) return fail(error, "data chunk before the format chunk");
            if (format != kPcm && format != kFloat)
                return fail(error,
                            "unsupported sample format " + std::to_string(format) + " (PCM or float only)");
            const bool isFloat = format == kFloat;
            if (isFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32))
                return fail(error, "unsupported sample size of " + std::to_string(bits) + " bits");
            if (channels < 1 || channels > 2)
                return fail(error, "unsupported channel count " + std::to_string(channels) +
                                       " (mono or stereo only)");
            if (rate < 1000 || rate > 384000)
                return fail(error, "implausible sample rate " + std::to_string(rate));
            const std::size_t frameBytes = static_cast<std::size_t>(bits / 8) * channels;
            // a writer that died early leaves a size past the end: take what is there, in whole frames
            const std::size_t inFile = fileSize > body ? fileSize - body : 0;
            // For 24-bit stereo a frame is 6 bytes. With a declared size of 1000 and 100 bytes
            // left in the file, min gives 100 and the division keeps 96.
            const std::size_t length = std::min<std::size_t>(size, inFile) / frameBytes * frameBytes;
            // A declared size of 0 is a valid empty sound; a larger one without a single whole
            // frame is an error.
            if (length == 0 && size > 0) return fail(error, "truncated data chunk");
            out.sampleRate = static_cast<int>(rate);
            out.channels = channels;
            out.bits = bits;
            out.isFloat = isFloat;
            out.dataOffset = body;
            out.dataBytes = length;
            return true;
        }
        // The size field leaves out the padding: a chunk of 5 bytes moves on by 8 + 5 + 1 = 14.
        pos = body + size + (size & 1);  // chunks are padded to even sizes
    }
    return fail(error, haveFormat ? "no data chunk" : "no format chunk");
}

// Passes the span's own size as the file size, so the layout lies inside the span and the decoding
// loop needs no bounds checks.
bool parseWav(std::span<const std::uint8_t> bytes, WavData& out, std::string* error) {
    WavLayout layout;
    if (!parseWavLayout(bytes, bytes.size(), layout, error)) return false;
    out.sampleRate = layout.sampleRate;
    out.channels = layout.channels;
    // Counts single samples, not frames: 96 bytes of 24-bit stereo are 32 samples in 16 frames.
    out.samples.resize(layout.dataBytes / (layout.bits / 8));
    const std::uint8_t* p = bytes.data() + layout.dataOffset;
    for (float& s : out.samples) {
        s = decode(p, layout.bits, layout.isFloat);
        p += layout.bits / 8;
    }
    return true;
}

bool readWavLayout(const std::filesystem::path& path, WavLayout& out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(error, path.string() + ": cannot open");
    std::error_code ec;
    const auto size = static_cast<std::size_t>(std::filesystem::file_size(path, ec));
    if (ec) return fail(error, path.string() + ": cannot open");
    // The chunks before the samples are small: their headers are in the file's first pages.
    std::vector<std::uint8_t> head(std::min<std::size_t>(size, 64 * 1024));
    // Only the head is read, but the parser gets the full size, so the length it reports covers
    // the samples beyond the head.
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    std::string why;
    if (!parseWavLayout(head, size, out, &why)) return fail(error, path.string() + ": " + why);
    return true;
}

bool readWav(const std::filesystem::path& path, WavData& out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail(error, path.string() + ": cannot open");
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    std::string why;
    if (!parseWav(bytes, out, &why)) return fail(error, path.string() + ": " + why);
    return true;
}

bool writeWav(const std::filesystem::path& path, const WavData& data, std::string* error) {
    if (data.channels < 1 || data.channels > 2 || data.sampleRate <= 0)
        return fail(error, path.string() + ": needs 1 or 2 channels and a sample rate");
    std::vector<std::uint8_t> bytes;
    // The headers take 44 bytes: 12 for RIFF and WAVE, 24 for the format chunk and 8 for the data
    // chunk's header. Each sample adds 2.
    bytes.reserve(44 + data.samples.size() * 2);
    auto put = [&](std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(t[i]));
    };
    const auto dataBytes = static_cast<std::uint32_t>(data.samples.size() * 2);
    const auto ch = static_cast<std::uint32_t>(data.channels);
    tag("RIFF");
    // The RIFF size excludes its own tag and size field, so 44 - 8 = 36 plus the samples.
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(kPcm, 2);
    put(ch, 2);
    put(static_cast<std::uint32_t>(data.sampleRate), 4);
    // Bytes per second, then bytes per frame: 48000 Hz stereo gives 192000 and 4.
    put(static_cast<std::uint32_t>(data.sampleRate) * ch * 2, 4);
    put(ch * 2, 2);
    put(16, 2);
    tag("data");
    put(dataBytes, 4);
    for (float s : data.samples) {
        // Scaling by 32767 keeps +1 within 16 bits. The reader divides by 32768, so 1.0 comes back
        // as about 0.99997.
        const auto q = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        put(static_cast<std::uint16_t>(q), 2);
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return fail(error, path.string() + ": cannot write");
    return true;
}

}  // namespace engine::audio
