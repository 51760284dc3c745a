#pragma once
// The clock of a recorded run, frame by frame: the frame lengths it was recorded with, in whole
// microseconds, and after them (or, for a run recorded at a steady rate, from the start) 1/fps a frame.
// Playing the same lengths makes the same physics steps as the recording, however uneven its frames were.
#include <cstdint>
#include <vector>

namespace velk {

class FrameClock {
  public:
    FrameClock(int fps, const std::vector<std::int64_t>& micros);

    // Seconds from the first frame's start to `frame`'s start: when a script command at that time applies.
    double start(long long frame) const;
    // The real seconds `frame` lasts.
    double length(long long frame) const;
    // The first frame that starts at or after `seconds` (so the script commands at `seconds` have applied).
    long long frameAt(double seconds) const;
    long long recordedFrames() const { return static_cast<long long>(micros_.size()); }

  private:
    double step_;
    std::vector<std::int64_t> micros_;
    std::vector<std::int64_t> startMicros_;  // the recorded frames' starts, and the end of the last one
};

}  // namespace velk
