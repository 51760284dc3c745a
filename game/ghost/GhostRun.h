#pragma once
// A recorded ride as poses: for every physics step from the start, the pose and shown state of each tracked
// node of the bike and rider. Encodes to and decodes from the ghost file's bytes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace game {

struct GhostPose {
    engine::Vec3 position;
    engine::Quat rotation;
    bool operator==(const GhostPose&) const = default;
};

class GhostRun {
  public:
    static constexpr std::uint16_t kVersion = 1;
    // Past these a file is refused as damaged: no rider has that many moving parts, no ride lasts that long.
    static constexpr int kMaxTracks = 256;
    static constexpr int kMaxSamples = 30 * 60 * 50;
    static constexpr int kMaxNameLength = 255;

    std::string level;
    std::string rider;
    // Node paths below the rider, "" for the rider itself; the rider's pose is in world space, the others
    // relative to their parents.
    std::vector<std::string> tracks;

    int trackCount() const { return static_cast<int>(tracks.size()); }
    int sampleCount() const { return trackCount() ? static_cast<int>(poses_.size()) / trackCount() : 0; }
    // Seconds from the start to the last sample (the finish, for a saved run).
    float duration() const;

    // One sample: a pose and a shown flag per track, in track order.
    void addSample(const std::vector<GhostPose>& poses, const std::vector<bool>& shown);
    const GhostPose& pose(int sample, int track) const { return poses_[index(sample, track)]; }
    bool shown(int sample, int track) const { return shown_[index(sample, track)] != 0; }

    std::string encode() const;
    // Nullopt with a reason when the bytes are not a whole, unchanged ghost of this version.
    static std::optional<GhostRun> decode(std::string_view bytes, std::string& error);

  private:
    size_t index(int sample, int track) const {
        return static_cast<size_t>(sample) * tracks.size() + static_cast<size_t>(track);
    }
    std::vector<GhostPose> poses_;
    std::vector<std::uint8_t> shown_;
};

// The CRC-32 (IEEE) of a byte string: the file's check.
std::uint32_t ghostChecksum(std::string_view bytes);

}  // namespace game
