#pragma once
// A block of interleaved float samples at the tool's rate, and its 16-bit WAV writer.
#include <cstddef>
#include <string>
#include <vector>

namespace soundgen {

// 44100 and 48000 are both whole in loop lengths that are multiples of 1/300 s, so loops stay exact
// after the game resamples them.
constexpr int kRate = 44100;

struct Signal {
    int channels = 1;
    std::vector<float> samples;  // interleaved

    Signal() = default;
    Signal(double seconds, int channelCount);
    static Signal ofFrames(std::size_t frames, int channelCount);

    std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
    float& at(std::size_t frame, int channel) { return samples[frame * channels + channel]; }
    float at(std::size_t frame, int channel) const { return samples[frame * channels + channel]; }

    // Adds a mono sound starting at `frame`, panned (-1 left … +1 right, equal power). With `wrap`
    // the part past the end comes back at the start, which is how a loop hears a ringing tail.
    void addMono(const std::vector<float>& sound, std::size_t frame, float gain, float pan, bool wrap);
};

bool writeWav(const std::string& path, const Signal& signal, std::string* error);

}  // namespace soundgen
