#include "engine/time/FramePacer.h"

#include <algorithm>

namespace engine {

namespace {
constexpr size_t kSamples = 31;
// With no display rate known and no target set, a window run keeps to this.
constexpr int kDefaultRate = 60;
}  // namespace

void FramePacer::configure(std::optional<int> cap, int displayHz, bool displayPaces) {
    cap_ = cap;
    displayPaces_ = displayPaces;
    displayHz_ = std::max(displayHz, 0);
    recentWork_.clear();
    nextSample_ = 0;
    swapsBlock_ = false;
    deadline_ = -1;
}

double FramePacer::rate(int gameTarget) const {
    if (cap_ && *cap_ == 0) return 0;
    if (!cap_ && playerCap_ >= 0) return playerCap_;
    int r = displayHz_ > 0 ? displayHz_ : kDefaultRate;
    if (gameTarget > 0 && !displayPaces_) r = std::min(r, gameTarget);
    if (cap_) r = std::min(r, *cap_);
    return r;
}

double FramePacer::afterFrame(int gameTarget, double frameStart, double now) {
    double work = now - frameStart;
    if (displayHz_ > 0) {
        if (recentWork_.size() < kSamples)
            recentWork_.push_back(work);
        else
            recentWork_[nextSample_] = work;
        nextSample_ = (nextSample_ + 1) % kSamples;
        if (recentWork_.size() == kSamples) {
            std::vector<double> sorted = recentWork_;
            std::nth_element(sorted.begin(), sorted.begin() + kSamples / 2, sorted.end());
            double median = sorted[kSamples / 2], period = 1.0 / displayHz_;
            swapsBlock_ = median > period * 0.9 && median < period * 1.1;
        }
    }
    double r = rate(gameTarget);
    if (r <= 0 || (swapsBlock_ && r >= displayHz_)) {
        deadline_ = -1;
        return 0;
    }
    double period = 1.0 / r;
    // Deadlines follow one another so the average rate is exact; after a slow frame the next one starts
    // at once and is not rushed to catch up.
    deadline_ = deadline_ < 0 ? frameStart + period : deadline_ + period;
    if (deadline_ < now) deadline_ = now;
    return std::max(deadline_ - now, 0.0);
}

}  // namespace engine
