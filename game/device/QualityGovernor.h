#pragma once
// Watches how long frames take against the display's interval and steps the picture down a ladder of
// cheaper settings when frames keep missing it, and back up when there is room to spare. It only
// decides; AutoQuality applies the step.
#include <cstddef>
#include <vector>

namespace game {

class QualityGovernor {
  public:
    struct Step {
        int quality;       // the renderer's quality level
        float worldScale;  // the world's drawing scale against its resolution
        bool operator==(const Step&) const = default;
    };
    // From the richest picture to the cheapest.
    static const std::vector<Step>& ladder();

    // Frames are judged in windows of this many seconds of display time.
    static constexpr double kWindowSeconds = 3;
    // A window where more than this share of frames missed the interval steps down.
    static constexpr double kMissShare = 0.25;
    // A window whose slowest tenth still took less than this share of the interval steps up.
    static constexpr double kHeadroom = 0.6;

    // Starts on this rung of the ladder, forgetting what was seen.
    void reset(int rung);
    int rung() const { return rung_; }
    Step step() const { return ladder()[static_cast<size_t>(rung_)]; }

    enum class Change { None, Down, Up };
    // One frame that took `work` seconds on a display showing one every `interval` seconds. Returns the
    // change the frame's window decided, if it was the last of one.
    Change onFrame(double work, double interval);

  private:
    std::vector<double> window_;
    double windowTime_ = 0;
    int rung_ = 0;
    // A rung left for missing frames is tried again only after this many calm windows, doubled each
    // time it fails again, so the picture does not flicker between two rungs.
    int retryAfter_ = 1;
    int calmWindows_ = 0;
    int failedRung_ = -1;
};

}  // namespace game
