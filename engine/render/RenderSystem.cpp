#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/WorldCollector.h"

namespace engine {

RenderSystem::RenderSystem(World& world, Window* window, std::filesystem::path contentDir)
    : world_(world), window_(window), ui_(std::move(contentDir)) {
    if (window_) {
        window_->makeCurrent();
        gl_ = render::GlRenderer::create({}, &glError_);
        std::string why;
        if (gl_ && !gl_->textReady(&why)) log::error(why);
    }
    world_.setService<ScreenshotService>(this);
}

RenderSystem::~RenderSystem() {
    if (world_.service<ScreenshotService>() == this) world_.setService<ScreenshotService>(nullptr);
    if (gl_ && window_) window_->makeCurrent();
    gl_.reset();
}

bool RenderSystem::ready(std::string* error) const {
    if (!window_ || gl_) return true;
    if (error) *error = "the renderer cannot start on this OpenGL context: " + glError_;
    return false;
}

render::Renderer& RenderSystem::glOrNull() {
    return gl_ ? static_cast<render::Renderer&>(*gl_) : null_;
}

void RenderSystem::collect(World& world) {
    // Headless screens have no window size: Screen holds the size the run was given.
    frame_.width = std::max(Screen::width(), 1);
    frame_.height = std::max(Screen::height(), 1);
    if (window_ && !window_->headless()) {
        PixelSize s = window_->size();
        frame_.width = std::max(s.width, 1);
        frame_.height = std::max(s.height, 1);
    }
    frame_.uiScale = 1;
    WorldCollector::collect(world, frame_, scene_);
    ui_.collect(world, uiList_);
}

bool RenderSystem::capture(const Request& r, std::string& error) {
    if (!gl_) {
        error =
            window_
                ? "the renderer did not start: " + glError_
                : std::string("no OpenGL context in this run (a headless run without a picture asked for)");
        return false;
    }
    window_->makeCurrent();
    return gl_->renderScreenshot(frame_, scene_, uiList_, std::max(r.scale, 1), r.path, &error);
}

void RenderSystem::render(World& world) {
    collect(world);
    std::vector<Request> due;
    due.swap(pending_);
    const bool onScreen = gl_ && window_ && !window_->headless();
    if (onScreen) {
        window_->makeCurrent();
        render::FrameParams f = frame_;
        f.toScreen = true;
        gl_->render(f, scene_, uiList_);
        last_ = gl_.get();
        for (const Request& r : due) {
            std::string error;
            // The picture on screen is the one asked for at scale 1; larger ones are drawn again offscreen.
            bool ok = r.scale <= 1 ? gl_->screenshot(r.path, &error) : capture(r, error);
            if (ok)
                ++written_;
            else
                log::error("screenshot '" + r.path + "': " + error);
        }
        window_->swap();
        return;
    }
    if (due.empty() || !gl_) {
        null_.render(frame_, scene_, uiList_);
        last_ = &null_;
    }
    bool drawn = false;
    for (const Request& r : due) {
        std::string error;
        // The camera callbacks run once a frame: later pictures of the same frame reuse the first drawing.
        bool ok = drawn && r.scale <= 1 ? gl_->screenshot(r.path, &error) : capture(r, error);
        if (gl_) {
            last_ = gl_.get();
            drawn = drawn || r.scale <= 1;
        }
        if (ok)
            ++written_;
        else
            log::error("screenshot '" + r.path + "': " + error);
    }
}

void RenderSystem::requestScreenshot(const std::string& path, int scale) {
    pending_.push_back({path, std::max(scale, 1)});
}

bool RenderSystem::screenshotNow(World& world, const std::string& path, int scale, std::string& error) {
    collect(world);
    bool ok = capture({path, std::max(scale, 1)}, error);
    if (ok) ++written_;
    if (gl_) last_ = gl_.get();
    return ok;
}

}  // namespace engine
