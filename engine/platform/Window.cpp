#include "engine/platform/Window.h"

#include <cstdlib>
#include <cstring>

#include "engine/platform/Gl.h"

namespace engine {

namespace {

void fail(std::string* error, const std::string& what) {
    if (error) *error = what;
}

}  // namespace

std::unique_ptr<Window> Window::create(const WindowOptions& options, std::string* error) {
    if (options.headless) {
        if (SDL_WasInit(SDL_INIT_VIDEO)) {
            const char* driver = SDL_GetCurrentVideoDriver();
            if (!driver || std::strcmp(driver, "offscreen") != 0) {
                fail(error, std::string("headless window: SDL video is already running with the '") +
                                (driver ? driver : "?") + "' driver, not 'offscreen'");
                return nullptr;
            }
        }
        // The hint must be in place before the video subsystem starts.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        fail(error, std::string("could not start SDL video") +
                        (options.headless ? " (offscreen driver)" : "") + ": " + SDL_GetError());
        return nullptr;
    }
    // With no display SDL falls back to drawing nowhere; a window run would then go on unseen for ever.
    // Only a run that asked for such a driver by name gets one.
    if (!options.headless) {
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
            !(asked && std::strcmp(asked, driver) == 0)) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            fail(error,
                 "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set): run with "
                 "--headless, or start a display first");
            return nullptr;
        }
    }
    // Video stays up for the rest of the process (see the GL library below).
    static bool videoKept = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    (void)videoKept;

    SDL_GL_ResetAttributes();
    if (options.api == GlApi::Es30) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.headless) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen && !options.headless) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;

    std::unique_ptr<Window> w(new Window());
    w->headless_ = options.headless;
    w->api_ = options.api;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width, options.height, flags);
    if (!w->window_) {
        fail(error, std::string("could not create the window: ") + SDL_GetError());
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        fail(error, std::string("could not create an OpenGL ") +
                        (options.api == GlApi::Es30 ? "ES 3.0" : "3.3 core") + " context: " + SDL_GetError());
        return nullptr;
    }
    // One extra reference keeps the GL library loaded after the last window goes: Mesa leaves blocks
    // behind when its driver is unloaded, and loading it again for every window costs more.
    static bool glKept = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)glKept;
    SDL_GL_MakeCurrent(w->window_, w->context_);
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    int version = major * 10 + minor;
    bool desktop = VELK_GL_IS_DESKTOP();
    if ((desktop && version < 33) || (!desktop && version < 30)) {
        fail(error, "the OpenGL context is too old: " + w->glDescription());
        return nullptr;
    }
    if (!options.headless) {
        w->setVsync(options.vsync);
        SDL_DisableScreenSaver();
    }
    return w;
}

Window::~Window() {
    // The context goes before its window, and both go before the video reference they depend on.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (!headless_) SDL_EnableScreenSaver();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

PixelSize Window::size() const {
    PixelSize s;
    SDL_GL_GetDrawableSize(window_, &s.width, &s.height);
    return s;
}

bool Window::isFullscreen() const {
    // Either kind of fullscreen counts, though setFullscreen itself only asks for the desktop
    // kind.
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void Window::setFullscreen(bool fullscreen) {
    if (headless_) return;
    SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// True when the driver accepted an interval. With `on`, -1 is tried first and 1 only if that is
// refused.
bool Window::setVsync(bool on) {
    if (!on) return SDL_GL_SetSwapInterval(0) == 0;
    // Adaptive sync tears a late frame instead of halving the rate; plain vsync where it is missing.
    return SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
}

void Window::setTitle(const std::string& title) {
    SDL_SetWindowTitle(window_, title.c_str());
}

bool Window::pollEvent(SDL_Event& event) {
    return SDL_PollEvent(&event) != 0;
}

// An empty handler still drains the queue, dropping the events.
void Window::pumpEvents(const std::function<void(const SDL_Event&)>& handler) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (handler) handler(e);
}

void Window::swap() {
    SDL_GL_SwapWindow(window_);
}

void Window::makeCurrent() {
    SDL_GL_MakeCurrent(window_, context_);
}

// Without a current context glGetString gives null, which shows as "?".
std::string Window::glDescription() const {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "?") + " / " + (version ? version : "?");
}

}  // namespace engine
