#pragma once
// What the game may ask about the machine that draws it: the driver, the display's refresh and how long
// the last frame took to make. The window run fills it in; a headless run leaves it empty, so nothing
// that reads it changes a headless run.
#include <string>
#include <string_view>

namespace engine {

class GraphicsDevice {
  public:
    // The driver's renderer string (GL_RENDERER), empty without an OpenGL context.
    static const std::string& rendererName() { return renderer_; }
    static void setRendererName(std::string name) { renderer_ = std::move(name); }
    // Mesa's software rasterizers draw every pixel on the processor.
    static bool isSoftwareRasterizer(std::string_view renderer);
    static bool softwareRasterizer() { return isSoftwareRasterizer(renderer_); }

    // The display's refresh rate, 0 when unknown or headless.
    static int displayHz() { return displayHz_; }
    static void setDisplayHz(int hz) { displayHz_ = hz > 0 ? hz : 0; }

    // Seconds from the last frame's start to just after its swap, before any pacing sleep; 0 headless.
    static double lastFrameWork() { return lastFrameWork_; }
    static void setLastFrameWork(double seconds) { lastFrameWork_ = seconds; }

    // Back to a run without a device (tests).
    static void reset() {
        renderer_.clear();
        displayHz_ = 0;
        lastFrameWork_ = 0;
    }

  private:
    static inline std::string renderer_;
    static inline int displayHz_ = 0;
    static inline double lastFrameWork_ = 0;
};

}  // namespace engine
