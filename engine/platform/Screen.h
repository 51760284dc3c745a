#pragma once
// The screen as game code sees it: size in pixels, orientation and the rendering resolution.
// The window run keeps it in step with the real window; headless runs use the --width and --height given.
#include <functional>

namespace engine {

enum class ScreenOrientation { Portrait, LandscapeLeft };

class Screen {
  public:
    static int width() { return width_; }
    static int height() { return height_; }
    static ScreenOrientation orientation() {
        return width_ > height_ ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
    }
    static ScreenOrientation nativeOrientation() {
        return nativeWidth_ > nativeHeight_ ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
    }
    static bool fullScreen() { return fullScreen_; }
    // The device's own resolution (the desktop or the phone's panel), before any change of rendering size.
    static int nativeWidth() { return nativeWidth_; }
    static int nativeHeight() { return nativeHeight_; }
    static float dpi() { return dpi_; }

    // The resolution the world is drawn at, 0 x 0 for the screen's own size. On a desktop the window stays
    // the player's and a resolution asked for becomes this: the world is drawn offscreen at it and scaled
    // to the window.
    static int renderWidth() { return renderWidth_; }
    static int renderHeight() { return renderHeight_; }
    static void setRenderSize(int w, int h) {
        renderWidth_ = w > 0 && h > 0 ? w : 0;
        renderHeight_ = w > 0 && h > 0 ? h : 0;
    }

    // Asks for a rendering resolution; the window run applies it through the handler it installs.
    static void setResolution(int w, int h, bool fullScreen);
    // Set by the platform layer when the real size changes.
    static void setSize(int w, int h) {
        width_ = w;
        height_ = h;
    }
    static void setNative(int w, int h, float dpi) {
        nativeWidth_ = w;
        nativeHeight_ = h;
        dpi_ = dpi;
    }
    static void setResolutionHandler(std::function<void(int, int, bool)> h) { handler_ = std::move(h); }
    // The screen never dims while the game runs; kept for code that asks.
    static bool neverSleep() { return true; }

  private:
    static inline int width_ = 1280, height_ = 720;
    static inline int nativeWidth_ = 1280, nativeHeight_ = 720;
    static inline int renderWidth_ = 0, renderHeight_ = 0;
    static inline float dpi_ = 96;
    static inline bool fullScreen_ = false;
    static inline std::function<void(int, int, bool)> handler_;
};

inline void Screen::setResolution(int w, int h, bool fs) {
    fullScreen_ = fs;
    if (handler_)
        handler_(w, h, fs);
    else
        setSize(w, h);
}

}  // namespace engine
