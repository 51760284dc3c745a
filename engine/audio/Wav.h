#pragma once
// RIFF WAVE files: reads integer PCM (8, 16, 24, 32 bit) and 32-bit float, mono or stereo; writes 16-bit PCM.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace engine::audio {

struct WavData {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved, full scale is ±1

    std::size_t frames() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
};

bool parseWav(std::span<const std::uint8_t> bytes, WavData& out, std::string* error);
bool readWav(const std::filesystem::path& path, WavData& out, std::string* error);
bool writeWav(const std::filesystem::path& path, const WavData& data, std::string* error);

}  // namespace engine::audio
