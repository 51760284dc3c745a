#pragma once
// The game window and its OpenGL context. Headless mode uses SDL's offscreen video driver (EGL), which
// needs no X server; the renderer then draws into its own offscreen targets.
#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/math/Vec.h"

namespace engine {

enum class GlApi {
    Core33,  // desktop OpenGL 3.3 core
    Es30,    // OpenGL ES 3.0, as on phones
};

struct WindowOptions {
    std::string title = "VelkMoto";
    int width = 1280, height = 720;
    bool headless = false;
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;  // ignored headless
    GlApi api = GlApi::Core33;
};

struct PixelSize {
    int width = 0, height = 0;
    bool operator==(const PixelSize&) const = default;
};

class Window {
  public:
    // Null, with the reason in `error`, where no window or OpenGL context can be had.
    static std::unique_ptr<Window> create(const WindowOptions& options, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drawable size in pixels (differs from the window size on high-density screens).
    PixelSize size() const;
    bool headless() const { return headless_; }
    GlApi api() const { return api_; }
    bool isFullscreen() const;
    void setFullscreen(bool fullscreen);
    void toggleFullscreen() { setFullscreen(!isFullscreen()); }
    bool setVsync(bool on);
    void setTitle(const std::string& title);

    // Next pending SDL event, for the input layer to consume; false when none is left.
    bool pollEvent(SDL_Event& event);
    // Drains the queue, handing each event to `handler`.
    void pumpEvents(const std::function<void(const SDL_Event&)>& handler);
    void swap();
    void makeCurrent();

    SDL_Window* sdlWindow() const { return window_; }
    // Renderer name and version as the driver reports them, e.g. "llvmpipe ... / 4.5 (Core Profile) ...".
    std::string glDescription() const;

  private:
    Window() = default;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool headless_ = false;
    GlApi api_ = GlApi::Core33;
};

}  // namespace engine
