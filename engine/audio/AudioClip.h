#pragma once
// A sound asset: a decoded clip with its name and length, shared by every source that plays it.
// Scene files refer to clips by name ("EngineSound" is sounds/EngineSound.wav).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Clip.h"
#include "engine/core/Asset.h"
#include "engine/core/Value.h"

namespace engine {

class AudioClip : public Asset {
  public:
    static constexpr const char* kAssetType = "AudioClip";

    AudioClip(std::string name, std::shared_ptr<const audio::Clip> samples);
    // A clip of `seconds` with no samples: it plays and takes its time, silently (tests, stand-ins).
    static std::shared_ptr<AudioClip> silent(std::string name, double seconds);
    // Files past this size are streamed while they play instead of decoded when loaded.
    static constexpr std::uintmax_t kStreamAbove = 512 * 1024;
    static std::shared_ptr<AudioClip> load(const std::filesystem::path& wavFile, std::string* error);

    // <name>.wav in `contentDir`/sounds, then in each search path in order. A file is decoded once per
    // run; later finds share it. Safe from any thread.
    static std::shared_ptr<AudioClip> find(const std::string& name, const std::filesystem::path& contentDir,
                                           std::string* error);
    // Where else to look: the sounds are synthesised into the build tree, so the app and the tests name it.
    static void setSearchPaths(std::vector<std::filesystem::path> dirs);
    static std::vector<std::filesystem::path> searchPaths();

    const std::string& name() const { return name_; }
    double length() const { return length_; }  // seconds at pitch 1
    // The decoded samples the mixer plays; null for a silent clip.
    const std::shared_ptr<const audio::Clip>& samples() const { return samples_; }

  private:
    std::string name_;
    double length_;
    std::shared_ptr<const audio::Clip> samples_;
};

}  // namespace engine
