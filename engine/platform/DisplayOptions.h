#pragma once
// The player's display choices: full screen, vsync and the frame-rate cap. Game code sets them; the
// window run applies each change through the handler it installs (a headless run keeps them as state).
#include <functional>
#include <utility>

namespace engine {

class DisplayOptions {
  public:
    // The frame-rate cap: the display's rate (and the game's target), none, or that many a second.
    static constexpr int kFollowDisplay = -1;
    static constexpr int kUncapped = 0;

    static bool fullScreen() { return fullScreen_; }
    static bool vsync() { return vsync_; }
    static int frameRateCap() { return frameRateCap_; }
    static void setFullScreen(bool on) { set(fullScreen_, on); }
    static void setVsync(bool on) { set(vsync_, on); }
    // Anything below kFollowDisplay is taken as it.
    static void setFrameRateCap(int fps) { set(frameRateCap_, fps < kFollowDisplay ? kFollowDisplay : fps); }

    // Called after every change; empty for none.
    static void setHandler(std::function<void()> handler) { handler_ = std::move(handler); }
    static void reset() {
        fullScreen_ = false;
        vsync_ = true;
        frameRateCap_ = kFollowDisplay;
        handler_ = nullptr;
    }

  private:
    template <class T>
    static void set(T& field, T value) {
        field = value;
        if (handler_) handler_();
    }
    static inline bool fullScreen_ = false;
    static inline bool vsync_ = true;
    static inline int frameRateCap_ = kFollowDisplay;
    static inline std::function<void()> handler_;
};

}  // namespace engine
