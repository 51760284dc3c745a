#pragma once
// The one format the mixer works in: clips are converted to it when loaded.

namespace engine::audio {

inline constexpr int kMixRate = 48000;
inline constexpr int kMixChannels = 2;  // interleaved left, right

}  // namespace engine::audio
