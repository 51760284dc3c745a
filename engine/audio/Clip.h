#pragma once
// A sound in memory, as float frames at the mixer's rate; immutable once made, shared by the voices playing
// it.
#include <cstddef>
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
    // Resamples (linear interpolation) to the mixer's rate when the file's rate differs.
    static std::shared_ptr<Clip> fromWav(std::string name, const WavData& wav);
    // Samples already at the mixer's rate, interleaved; one or two channels.
    static std::shared_ptr<Clip> fromSamples(std::string name, std::vector<float> samples, int channels);

    const std::string& name() const { return name_; }
    double lengthSeconds() const { return static_cast<double>(frames_) / kMixRate; }
    std::size_t frames() const { return frames_; }
    int channels() const { return channels_; }
    const float* data() const { return samples_.data(); }

  private:
    Clip(std::string name, std::vector<float> samples, int channels);

    std::string name_;
    std::vector<float> samples_;
    int channels_;
    std::size_t frames_;
};

}  // namespace engine::audio
