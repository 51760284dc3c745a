#include "game/device/QualityGovernor.h"

#include <algorithm>

namespace game {

const std::vector<QualityGovernor::Step>& QualityGovernor::ladder() {
    static const std::vector<Step> steps = {{1, 1.0f}, {0, 1.0f}, {0, 0.8f}, {0, 0.64f}};
    return steps;
}

void QualityGovernor::reset(int rung) {
    rung_ = std::clamp(rung, 0, static_cast<int>(ladder().size()) - 1);
    window_.clear();
    windowTime_ = 0;
    retryAfter_ = 1;
    calmWindows_ = 0;
    failedRung_ = -1;
}

QualityGovernor::Change QualityGovernor::onFrame(double work, double interval) {
    if (work <= 0 || interval <= 0) return Change::None;
    window_.push_back(work);
    // A frame that misses still fills the display for the whole of its time.
    windowTime_ += std::max(work, interval);
    // A hair under, so that a window of whole frames closes on its last one despite rounding.
    if (windowTime_ < kWindowSeconds - 1e-9) return Change::None;
    std::vector<double> w;
    w.swap(window_);
    windowTime_ = 0;
    const auto missed = std::count_if(w.begin(), w.end(), [&](double t) { return t > interval; });
    const size_t slowTenth = w.size() - 1 - w.size() / 10;
    std::nth_element(w.begin(), w.begin() + static_cast<long>(slowTenth), w.end());
    const double slow = w[slowTenth];
    const int last = static_cast<int>(ladder().size()) - 1;
    if (static_cast<double>(missed) > kMissShare * static_cast<double>(w.size())) {
        calmWindows_ = 0;
        if (rung_ == last) return Change::None;
        // Stepping back down from a rung just retried: wait twice as long before the next try.
        if (failedRung_ == rung_) retryAfter_ *= 2;
        failedRung_ = rung_;
        ++rung_;
        return Change::Down;
    }
    if (slow >= kHeadroom * interval || rung_ == 0) {
        calmWindows_ = 0;
        return Change::None;
    }
    if (rung_ - 1 == failedRung_ && ++calmWindows_ < retryAfter_) return Change::None;
    calmWindows_ = 0;
    --rung_;
    return Change::Up;
}

}  // namespace game
