#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/WorldCollector.h"

namespace engine {

// A failed GL start doesn't throw; ready() reports it afterwards.
RenderSystem::RenderSystem(World& world, Window* window, std::filesystem::path contentDir,
                           bool offscreenOnDemand)
    : world_(world), window_(window), offscreenOnDemand_(offscreenOnDemand), ui_(std::move(contentDir)) {
    if (window_) startGl();
    world_.setService<ScreenshotService>(this);
}

bool RenderSystem::startGl() {
    window_->makeCurrent();
    gl_ = render::GlRenderer::create({}, &glError_);
    // Only a window on screen is the player's device; offscreen pictures stand in for one.
    if (!window_->headless()) GraphicsDevice::setRendererName(window_->glDescription());
    // Benchmarks ask for each pass's time; the waits it takes cost a little, so players never pay them.
    const char* timing = std::getenv("VELKMOTO_PASS_TIMES");
    timePasses_ = gl_ && timing && std::string(timing) == "1";
    if (timePasses_) gl_->setPassTiming(true);
    std::string why;
    if (gl_ && !gl_->textReady(&why)) log::error(why);
    return gl_ != nullptr;
}

namespace {

// Works on a copy, since nth_element reorders it. An even count gives the upper middle value: for
// 1, 2, 3, 4 index 2 is taken, giving 3.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

}  // namespace

void RenderSystem::reportPassTimes() const {
    if (timed_.empty()) return;
    std::vector<double> shadows, sky, opaque, transparent, post, ui, swap;
    for (const render::PassTimes& t : timed_) {
        shadows.push_back(t.shadows);
        sky.push_back(t.sky);
        opaque.push_back(t.opaque);
        transparent.push_back(t.transparent);
        post.push_back(t.post);
        ui.push_back(t.ui);
        swap.push_back(t.swap);
    }
    char line[320];
    std::snprintf(
        line, sizeof line,
        "pass times, median ms over %zu frames: opaque %.2f, sky %.2f, shadows %.2f, see-through %.2f, "
        "post and scaling %.2f, UI %.2f, swap %.2f; sky baked %d times, still shadows drawn %d times",
        timed_.size(), median(opaque), median(sky), median(shadows), median(transparent), median(post),
        median(ui), median(swap), skyBakes_, shadowBakes_);
    log::info(line);
    std::fprintf(stderr, "%s\n", line);
}

RenderSystem::~RenderSystem() {
    reportPassTimes();
    // Cleared only if still this object, so a service set later by someone else stays.
    if (world_.service<ScreenshotService>() == this) world_.setService<ScreenshotService>(nullptr);
    // The renderer is released with its context current and before the window that owns the
    // context, because GL objects can only be deleted there.
    if (gl_ && window_) window_->makeCurrent();
    gl_.reset();
    ownWindow_.reset();
}

bool RenderSystem::ready(std::string* error) const {
    // Having no window counts as ready, since the null renderer then does the drawing.
    if (!window_ || gl_) return true;
    if (error) *error = "the renderer cannot start on this OpenGL context: " + glError_;
    return false;
}

void RenderSystem::collect(World& world) {
    setFrameSize();
    WorldCollector::collect(world, frame_, scene_);
    ui_.collect(world, uiList_);
}

void RenderSystem::setFrameSize() {
    // Headless screens have no window size: Screen holds the size the run was given.
    frame_.width = std::max(Screen::width(), 1);
    frame_.height = std::max(Screen::height(), 1);
    if (window_ && !window_->headless()) {
        PixelSize s = window_->size();
        frame_.width = std::max(s.width, 1);
        frame_.height = std::max(s.height, 1);
    }
    const float scale = QualitySettings::worldScale();
    const int baseW = Screen::renderWidth() > 0 ? Screen::renderWidth() : frame_.width;
    const int baseH = Screen::renderHeight() > 0 ? Screen::renderHeight() : frame_.height;
    const bool own = Screen::renderWidth() > 0 || scale < 1;
    frame_.worldWidth = own ? std::max(static_cast<int>(static_cast<float>(baseW) * scale), 1) : 0;
    frame_.worldHeight = own ? std::max(static_cast<int>(static_cast<float>(baseH) * scale), 1) : 0;
    frame_.uiScale = 1;
}

void RenderSystem::openOffscreen() {
    // Uses the size in frame_, so collect() must have run first. Does nothing when any window
    // exists already.
    if (window_ || !offscreenOnDemand_) return;
    offscreenOnDemand_ = false;  // one try: a machine without GL stays without it
    WindowOptions wo;
    wo.headless = true;
    wo.width = frame_.width;
    wo.height = frame_.height;
    ownWindow_ = Window::create(wo, &glError_);
    window_ = ownWindow_.get();
    if (window_)
        startGl();
    else
        glError_ = "no OpenGL context can be had here (" + glError_ + ")";
}

bool RenderSystem::capture(const Request& r, bool replay, std::string& error) {
    if (!gl_) {
        error =
            window_
                ? "the renderer did not start: " + glError_
                : std::string("no OpenGL context in this run (a headless run without a picture asked for)");
        return false;
    }
    window_->makeCurrent();
    // A copy, so the replaced callbacks don't stay in frame_ for later drawings.
    render::FrameParams f = frame_;
    if (replay) {
        // The camera's listeners heard this frame already: draw again with the cameras they left.
        const render::FrameStats& s = gl_->lastFrameStats();
        f.onPreCull = [cull = s.cullCamera](render::CameraParams& c) { c = cull; };
        f.onPreRender = [draw = s.drawCamera](render::CameraParams& c) { c = draw; };
    }
    // On this path the scene is drawn anew at the requested size, not enlarged from an earlier
    // picture.
    return gl_->renderScreenshot(f, scene_, uiList_, std::max(r.scale, 1), r.path, &error);
}

void RenderSystem::render(World& world) {
    std::vector<Request> due;
    due.swap(pending_);
    if (due.empty() && !(gl_ && !window_->headless())) {
        // A frame nobody sees: no draw lists, but the camera's listeners hear it as in a window.
        setFrameSize();
        WorldCollector::bindCamera(world, frame_);
        scene_.clear();
        uiList_.clear();
        null_.render(frame_, scene_, uiList_);
        last_ = &null_;
        return;
    }
    collect(world);
    if (!due.empty()) openOffscreen();
    const bool onScreen = gl_ && !window_->headless();
    int drawnScale = 0;  // the scale the renderer's last picture of this frame has; 0 before it has one
    if (onScreen) {
        window_->makeCurrent();
        render::FrameParams f = frame_;
        f.toScreen = true;
        gl_->render(f, scene_, uiList_);
        drawnScale = 1;
    } else if (due.empty() || !gl_) {
        null_.render(frame_, scene_, uiList_);
    }
    for (const Request& r : due) {
        std::string error;
        bool ok = false;
        if (gl_ && r.scale == drawnScale) {
            ok = gl_->screenshot(r.path, &error);
        } else {
            ok = capture(r, drawnScale != 0, error);
            if (gl_) drawnScale = r.scale;
        }
        if (ok) {
            ++written_;
        } else {
            log::error("screenshot '" + r.path + "': " + error);
            failed_.emplace_back(r.path, error);
        }
    }
    last_ = drawnScale ? static_cast<render::Renderer*>(gl_.get()) : &null_;
    if (onScreen) {
        auto before = std::chrono::steady_clock::now();
        window_->swap();
        if (!shownFirstFrame_) {
            // On the wall clock, so a launcher can tell its own start from the first picture.
            shownFirstFrame_ = true;
            char line[96];
            std::snprintf(
                line, sizeof line, "first frame on screen at %.3f s of the wall clock",
                std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count());
            log::info(line);
        }
        if (timePasses_) {
            render::PassTimes t = gl_->lastFrameStats().passTimes;
            t.swap =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
            timed_.push_back(t);
            skyBakes_ += gl_->lastFrameStats().skyBakes;
            shadowBakes_ += gl_->lastFrameStats().shadowBakes;
        }
    }
}

void RenderSystem::requestScreenshot(const std::string& path, int scale) {
    pending_.push_back({path, std::max(scale, 1)});
}

// Draws afresh with the camera callbacks run again, as no earlier drawing of this collected state
// exists. Failure goes back through `error` alone and isn't added to failed_.
bool RenderSystem::screenshotNow(World& world, const std::string& path, int scale, std::string& error) {
    collect(world);
    openOffscreen();
    bool ok = capture({path, std::max(scale, 1)}, false, error);
    if (ok) ++written_;
    if (gl_) last_ = gl_.get();
    return ok;
}

}  // namespace engine
