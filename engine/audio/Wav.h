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

// Where a file's samples are and how they are stored, without reading them.
struct WavLayout {
    int sampleRate = 0;
    int channels = 0;
    int bits = 0;
    bool isFloat = false;
    std::size_t dataOffset = 0;  // of the first sample, from the start of the file
    std::size_t dataBytes = 0;   // whole frames only
    std::size_t frames() const {
        return channels > 0 && bits > 0 ? dataBytes / (static_cast<std::size_t>(bits / 8) * channels) : 0;
    }
};

// `bytes` holds the file's start (the whole file, or enough to reach its data chunk); `fileSize` is the
// whole file's.
bool parseWavLayout(std::span<const std::uint8_t> bytes, std::size_t fileSize, WavLayout& out,
                    std::string* error);
bool readWavLayout(const std::filesystem::path& path, WavLayout& out, std::string* error);
bool parseWav(std::span<const std::uint8_t> bytes, WavData& out, std::string* error);
bool readWav(const std::filesystem::path& path, WavData& out, std::string* error);
bool writeWav(const std::filesystem::path& path, const WavData& data, std::string* error);

}  // namespace engine::audio
