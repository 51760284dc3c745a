#include "app/FrameClock.h"

#include <algorithm>
#include <cmath>

namespace velk {

namespace {
// Script times are compared with this slack, as the run loop compares them.
constexpr double kSlack = 1e-9;
}  // namespace

FrameClock::FrameClock(int fps, const std::vector<std::int64_t>& micros)
    : step_(1.0 / std::max(1, fps)), micros_(micros) {
    startMicros_.reserve(micros_.size() + 1);
    std::int64_t t = 0;
    startMicros_.push_back(0);
    for (std::int64_t us : micros_) startMicros_.push_back(t += us);
}

double FrameClock::start(long long frame) const {
    const long long n = recordedFrames();
    if (frame <= n) return static_cast<double>(startMicros_[static_cast<size_t>(std::max(0LL, frame))]) / 1e6;
    // Without recorded lengths this is frame * step, as a headless run's clock always was.
    return static_cast<double>(startMicros_.back()) / 1e6 + static_cast<double>(frame - n) * step_;
}

double FrameClock::length(long long frame) const {
    return frame >= 0 && frame < recordedFrames()
               ? static_cast<double>(micros_[static_cast<size_t>(frame)]) / 1e6
               : step_;
}

long long FrameClock::frameAt(double seconds) const {
    const long long n = recordedFrames();
    if (seconds <= kSlack) return 0;
    seconds = std::min(seconds, 1e9);  // past any ride, short of overflowing a frame count
    if (start(n) + kSlack >= seconds) {
        auto it = std::lower_bound(
            startMicros_.begin(), startMicros_.end(), seconds,
            [](std::int64_t us, double s) { return static_cast<double>(us) / 1e6 + kSlack < s; });
        return it - startMicros_.begin();
    }
    long long f = n + static_cast<long long>(std::ceil((seconds - start(n)) / step_));
    while (f > n + 1 && start(f - 1) + kSlack >= seconds) --f;
    while (start(f) + kSlack < seconds) ++f;
    return f;
}

}  // namespace velk
