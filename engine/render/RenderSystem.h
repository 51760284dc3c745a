#pragma once
// Phase 9 of the frame: reads the world and its canvases into the renderer, and answers screenshot
// requests as the world's ScreenshotService.
//
// With a window on screen every frame is drawn with OpenGL and swapped. With an offscreen (headless)
// window only frames that owe a picture are drawn with OpenGL, the rest go through the null renderer, so
// a headless run pays for pictures alone. Without a window everything goes through the null renderer;
// a screenshot request then opens an offscreen window for itself when allowed to, else fails with a
// logged error.
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/render/FrameParams.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ScreenshotService.h"
#include "engine/render/UiCollector.h"

namespace engine {

class Window;
class World;
namespace render {
class GlRenderer;
}

class RenderSystem : public FrameSystem, public ScreenshotService {
  public:
    // Becomes `world`'s ScreenshotService until destroyed. `window` (may be null) must outlive it. With
    // `offscreenOnDemand` and no window, the first picture asked for opens a hidden offscreen one.
    RenderSystem(World& world, Window* window, std::filesystem::path contentDir,
                 bool offscreenOnDemand = false);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // False, with the reason, when there is a window but its context cannot run the renderer.
    bool ready(std::string* error) const;

    void render(World& world) override;
    void requestScreenshot(const std::string& path, int scale) override;
    // Draws the world as it is now into a picture of `scale` times the screen size and writes it: the
    // last frame of a run, taken after the loop.
    bool screenshotNow(World& world, const std::string& path, int scale, std::string& error);

    // The renderer that drew the last frame ("opengl" or "null"), and its statistics.
    const render::Renderer& lastRenderer() const { return *last_; }
    // Screenshots written since the start, for tests and the log.
    int screenshotsWritten() const { return written_; }
    // Requested screenshots that could not be written since the last call: {path, error}. Each is also
    // logged; a scripted run stops on one it asked for.
    std::vector<std::pair<std::string, std::string>> takeFailedScreenshots() {
        return std::exchange(failed_, {});
    }

  private:
    struct Request {
        std::string path;
        int scale;
    };
    bool startGl();
    void openOffscreen();
    void collect(World& world);
    void setFrameSize();
    // Draws the collected frame offscreen at the request's scale and writes it; `replay` reuses the
    // cameras of the frame's first drawing instead of notifying the camera again.
    bool capture(const Request& r, bool replay, std::string& error);
    void reportPassTimes() const;  // to the log and standard error, when timing was asked for

    World& world_;
    Window* window_;
    std::unique_ptr<Window> ownWindow_;  // opened for pictures when there was none
    bool offscreenOnDemand_;
    std::unique_ptr<render::GlRenderer> gl_;
    render::NullRenderer null_;
    render::Renderer* last_ = &null_;
    std::string glError_;
    UiCollector ui_;
    render::FrameParams frame_;
    render::SceneDrawList scene_;
    render::UiDrawList uiList_;
    std::vector<Request> pending_;
    int written_ = 0;
    std::vector<std::pair<std::string, std::string>> failed_;
    bool timePasses_ = false;
    bool shownFirstFrame_ = false;
    int skyBakes_ = 0;
    int shadowBakes_ = 0;
    std::vector<render::PassTimes> timed_;
};

}  // namespace engine
