/*
 * Serves a streamed clip's frames out of a small block that is refilled from the file on demand.
 * open() allocates the buffers and keeps the file's first frame; from then on at() calls fill()
 * whenever the frame asked for lies outside the current block. fill() starts the new block at that
 * frame, reads the file frames beneath it into raw_, and copies or resamples them into block_,
 * with source() looking them up by their number in the file.
 */
#include "engine/audio/ClipReader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine::audio {

// The file's 16-bit samples are read straight into memory.
static_assert(std::endian::native == std::endian::little);

std::unique_ptr<ClipReader> ClipReader::open(std::shared_ptr<const Clip> clip) {
    if (!clip || !clip->streamed() || clip->frames() == 0) return nullptr;
    int fd = ::open(clip->streamPath().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    std::unique_ptr<ClipReader> r(new ClipReader());
    r->fd_ = fd;
    r->channels_ = clip->channels();
    const double step = static_cast<double>(clip->sourceRate()) / kMixRate;
    r->block_.resize(kBlockFrames * r->channels_);
    // Room for the file frames under a full block, plus the neighbour for interpolation and the
    // rounding at both ends. At 44100 Hz that is 3763 + 3 = 3766 frames.
    r->raw_.resize((static_cast<std::size_t>(kBlockFrames * step) + 3) * r->channels_);
    // By the time the clip's end is resampled, raw_ usually no longer holds frame 0, so it is kept
    // apart. If it cannot be read it stays zero.
    r->start_.assign(r->channels_, 0);
    const auto bytes = static_cast<ssize_t>(r->start_.size() * sizeof(std::int16_t));
    if (::pread(fd, r->start_.data(), bytes, static_cast<off_t>(clip->dataOffset())) != bytes)
        r->start_.assign(r->channels_, 0);
    r->clip_ = std::move(clip);
    return r;
}

ClipReader::~ClipReader() {
    if (fd_ >= 0) ::close(fd_);
}

// Frames outside what was read count as silence, except frame 0, which comes from start_.
float ClipReader::source(std::size_t frame, int channel) const {
    const std::int16_t s = frame >= rawFirst_ && frame < rawFirst_ + rawCount_
                               ? raw_[(frame - rawFirst_) * channels_ + channel]
                               : (frame == 0 ? start_[channel] : 0);
    return static_cast<float>(s) / 32768.0f;
}

void ClipReader::fill(std::size_t frame) {
    const Clip& clip = *clip_;
    const std::size_t in = clip.sourceFrames();
    first_ = frame;
    // The last block is shorter. The frame must be below clip.frames(), or this subtraction wraps
    // around.
    count_ = std::min(kBlockFrames, clip.frames() - frame);
    const double step = static_cast<double>(clip.sourceRate()) / kMixRate;
    // The file's frames under this block, and the one after its last for the interpolation.
    rawFirst_ = std::min(static_cast<std::size_t>(static_cast<double>(first_) * step), in - 1);
    // For the first block at 44100 Hz the last position is 4095 × 0.91875 = 3762.28, so frames 0
    // to 3763 are read, if the file has that many.
    const auto last = static_cast<std::size_t>(static_cast<double>(first_ + count_ - 1) * step);
    rawCount_ = std::min({last + 2, in, rawFirst_ + raw_.size() / channels_}) - rawFirst_;
    const std::size_t frameBytes = sizeof(std::int16_t) * channels_;
    const auto want = static_cast<ssize_t>(rawCount_ * frameBytes);
    const ssize_t got = ::pread(fd_, raw_.data(), static_cast<std::size_t>(want),
                                static_cast<off_t>(clip.dataOffset() + rawFirst_ * frameBytes));
    // A short read keeps only its whole frames and a failed one keeps none. The block still counts
    // as filled, so the missing part plays as silence and is not retried while playback stays
    // inside it.
    rawCount_ = got > 0 ? static_cast<std::size_t>(got) / frameBytes : 0;
    if (clip.sourceRate() == kMixRate) {
        for (std::size_t f = 0; f < count_ * channels_; ++f)
            block_[f] = f < rawCount_ * channels_ ? raw_[f] : 0;
        return;
    }
    // As the decoded clip is resampled: the same positions, weights and rounding.
    for (std::size_t f = 0; f < count_; ++f) {
        const double pos = static_cast<double>(first_ + f) * step;
        const auto i = static_cast<std::size_t>(pos);
        const auto frac = static_cast<float>(pos - static_cast<double>(i));
        const std::size_t j = i + 1 < in ? i + 1 : 0;
        for (int c = 0; c < channels_; ++c) {
            const float a = source(std::min(i, in - 1), c);
            const float b = source(j, c);
            const float v = std::clamp(a + (b - a) * frac, -1.0f, 32767.0f / 32768.0f);
            block_[f * channels_ + c] = static_cast<std::int16_t>(std::lround(v * 32768.0f));
        }
    }
}

}  // namespace engine::audio
