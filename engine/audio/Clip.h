#pragma once
// A sound in memory, as 16-bit frames at the mixer's rate (half the memory of floats, and what the files
// hold), or a streamed one that stays in its file and is read as it plays (music); immutable once made,
// shared by the voices playing it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/MixFormat.h"
#include "engine/audio/Wav.h"

namespace engine::audio {

class Clip {
  public:
    // The clip's name is the file name without its extension ("EngineSound").
    static std::shared_ptr<Clip> load(const std::filesystem::path& path, std::string* error);
    // A streamed clip of a 16-bit PCM file; any other file is decoded whole, as load() does.
    static std::shared_ptr<Clip> openStream(const std::filesystem::path& path, std::string* error);
    // Resamples (linear interpolation) to the mixer's rate when the file's rate differs.
    static std::shared_ptr<Clip> fromWav(std::string name, const WavData& wav);
    // Samples already at the mixer's rate, interleaved, full scale ±1; one or two channels.
    static std::shared_ptr<Clip> fromSamples(std::string name, const std::vector<float>& samples,
                                             int channels);
    static constexpr float kScale = 1.0f / 32768.0f;  // a stored sample times this is its value

    const std::string& name() const { return name_; }
    double lengthSeconds() const { return static_cast<double>(frames_) / kMixRate; }
    std::size_t frames() const { return frames_; }
    int channels() const { return channels_; }
    // Null for a streamed clip: its frames come from a ClipReader.
    const std::int16_t* data() const { return streamed_ ? nullptr : samples_.data(); }
    float sample(std::size_t frame, int channel) const {
        return static_cast<float>(samples_[frame * static_cast<std::size_t>(channels_) + channel]) * kScale;
    }

    bool streamed() const { return streamed_; }
    const std::filesystem::path& streamPath() const { return streamPath_; }
    std::size_t dataOffset() const { return dataOffset_; }      // of the file's first sample
    std::size_t sourceFrames() const { return sourceFrames_; }  // in the file, at its own rate
    int sourceRate() const { return sourceRate_; }

  private:
    Clip(std::string name, std::vector<std::int16_t> samples, int channels);

    std::string name_;
    std::vector<std::int16_t> samples_;
    int channels_;
    std::size_t frames_;
    bool streamed_ = false;
    std::filesystem::path streamPath_;
    std::size_t dataOffset_ = 0, sourceFrames_ = 0;
    int sourceRate_ = kMixRate;
};

}  // namespace engine::audio
