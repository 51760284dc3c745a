#pragma once
// Paces a window run's frames. Vsync cannot be trusted to (Xvfb and many VMs advertise it but never
// block in the swap), so the pacer sleeps to the lowest of the display's refresh rate, the game's target
// frame rate and the command line's cap, and leaves the waiting to the swap only once frames are seen
// to arrive at the display's rate without its help.
#include <optional>
#include <vector>

namespace engine {

class FramePacer {
  public:
    // `cap`: none given, 0 for uncapped (benchmarks), or at most that many frames a second.
    // `displayHz` <= 0 when the display does not say. With `displayPaces` (a desktop with vsync on) the
    // display's refresh sets the pace and the game's target frame rate is not followed; phones and runs
    // without vsync keep to the game's target.
    void configure(std::optional<int> cap, int displayHz, bool displayPaces = false);

    // The player's cap (DisplayOptions): -1 follows the display and the game's target, 0 lifts the cap,
    // else exactly that many a second. A command-line cap wins over it.
    void setPlayerCap(int fps) { playerCap_ = fps; }

    // The rate frames are held to, 0 for none, given the game's target (<= 0: none set).
    double rate(int gameTarget) const;

    // After a frame's swap, with the frame's start and now (seconds on one clock, no sleep between):
    // returns the seconds to sleep before the next frame starts.
    double afterFrame(int gameTarget, double frameStart, double now);

    // True once frames, unslept, keep coming at the display's period: the swap waits for the display.
    bool swapsBlock() const { return swapsBlock_; }

  private:
    std::optional<int> cap_;
    int playerCap_ = -1;
    int displayHz_ = 0;
    bool displayPaces_ = false;
    std::vector<double> recentWork_;  // a ring of the last frames' work times
    size_t nextSample_ = 0;
    bool swapsBlock_ = false;
    double deadline_ = -1;  // when the next frame is due; < 0 before the first
};

}  // namespace engine
