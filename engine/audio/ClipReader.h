#pragma once
// Reads a streamed clip's frames from its file a block at a time, at the mixer's rate, for one voice. The
// frames are exactly those the decoded clip would hold, so a streamed voice sounds as a decoded one.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/Clip.h"

namespace engine::audio {

class ClipReader {
  public:
    static constexpr std::size_t kBlockFrames = 4096;  // about 85 ms at the mixer's rate

    // Null when the clip is not streamed or its file no longer opens. Opened on the caller's thread: the
    // block buffers are allocated here, never while mixing.
    static std::unique_ptr<ClipReader> open(std::shared_ptr<const Clip> clip);
    ~ClipReader();
    ClipReader(const ClipReader&) = delete;
    ClipReader& operator=(const ClipReader&) = delete;

    // The frame at `frame` (below clip.frames()), one sample a channel; a failed read gives silence.
    const std::int16_t* at(std::size_t frame) {
        if (frame < first_ || frame >= first_ + count_) fill(frame);
        return block_.data() + (frame - first_) * channels_;
    }

  private:
    ClipReader() = default;
    void fill(std::size_t frame);
    float source(std::size_t frame, int channel) const;  // a sample of the file's frames read for this block

    std::shared_ptr<const Clip> clip_;
    int fd_ = -1;
    int channels_ = 1;
    std::vector<std::int16_t> block_;  // frames at the mixer's rate
    std::vector<std::int16_t> raw_;    // the file's frames behind them
    std::vector<std::int16_t> start_;  // the file's first frame: the last frame leans towards it
    std::size_t rawFirst_ = 0, rawCount_ = 0;
    std::size_t first_ = 0, count_ = 0;
};

}  // namespace engine::audio
