/*
 * Sizes sample buffers, mixes mono sounds into them and writes the result as a 16-bit PCM WAV
 * file. Mixing adds without limiting, so sums may pass full scale until the writer clamps them.
 */
#include "tools/soundgen/Signal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace soundgen {

Signal::Signal(double seconds, int channelCount) : channels(channelCount) {
    // Rounds to whole frames before multiplying by the channels, so a frame is never split.
    samples.assign(static_cast<std::size_t>(std::llround(seconds * kRate)) * channelCount, 0.0f);
}

Signal Signal::ofFrames(std::size_t frames, int channelCount) {
    Signal s;
    s.channels = channelCount;
    s.samples.assign(frames * channelCount, 0.0f);
    return s;
}

void Signal::addMono(const std::vector<float>& sound, std::size_t frame, float gain, float pan, bool wrap) {
    const std::size_t n = frames();
    if (n == 0) return;
    // Maps pan -1 to +1 onto 0 to 90 degrees. The √2 below gives a centred sound gain 1 on both
    // sides, and a hard-panned one 1.41 on its side.
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * 3.14159265f;
    const float left = channels == 1 ? gain : gain * std::cos(angle) * 1.41421356f;
    const float right = gain * std::sin(angle) * 1.41421356f;
    for (std::size_t i = 0; i < sound.size(); ++i) {
        std::size_t f = frame + i;
        if (f >= n) {
            if (!wrap) break;
            // The remainder also handles a sound longer than the buffer, which goes round several
            // times.
            f %= n;
        }
        if (channels == 1) {
            samples[f] += sound[i] * left;
        } else {
            samples[f * 2] += sound[i] * left;
            samples[f * 2 + 1] += sound[i] * right;
        }
    }
}

namespace {

void put16(std::ofstream& out, std::uint16_t v) {
    // WAV fields are little-endian; splitting by shifts gives that order on any machine.
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(b, 2);
}

void put32(std::ofstream& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

bool writeWav(const std::string& path, const Signal& signal, std::string* error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        if (error) *error = "cannot open " + path + " for writing";
        return false;
    }
    const auto channels = static_cast<std::uint16_t>(signal.channels);
    const auto dataBytes = static_cast<std::uint32_t>(signal.samples.size() * 2);
    out.write("RIFF", 4);
    // 36 counts the header bytes after this field: 4 for WAVE, 24 for the format chunk and 8 for
    // the data chunk's head.
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, channels);
    put32(out, kRate);
    put32(out, kRate * channels * 2);
    put16(out, static_cast<std::uint16_t>(channels * 2));
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    for (float x : signal.samples) {
        // Clamping first makes peaks flatten instead of wrapping to the opposite sign.
        const long q = std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f);
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
    }
    // Closing flushes the buffer, so a late write failure shows in the check below.
    out.close();
    if (!out) {
        if (error) *error = "write failed for " + path;
        return false;
    }
    return true;
}

}  // namespace soundgen
