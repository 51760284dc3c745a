#include "app/Systems.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "app/AppIcon.h"
#include "app/StateDump.h"
#include "engine/ads/AdService.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineTypes.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Key.h"
#include "engine/input/Pad.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Application.h"
#include "engine/platform/DisplayOptions.h"
#include "engine/platform/LinkOpener.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Vibrator.h"
#include "engine/platform/Window.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/ProgramBinaryCache.h"
#include "engine/render/RenderSystem.h"
#include "engine/scenes/SceneManager.h"
#include "engine/time/FramePacer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRect.h"
#include "game/Game.h"
#include "game/settings/PlayerSettings.h"

namespace velk {

// The members start out null and are filled by build; window and mixer may stay null for a whole
// run.
struct Systems::Parts {
    // Declared in creation order; destroyed in reverse, before the engine's world.
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::InputSystem> input;
    std::unique_ptr<engine::SceneManager> scenes;
    std::unique_ptr<engine::PhysicsWorld> physics;
    std::unique_ptr<engine::EventSystem> events;
    std::unique_ptr<engine::RenderSystem> render;
    std::unique_ptr<engine::audio::Mixer> mixer;  // the sound device in a window run; none headless
    std::unique_ptr<engine::AudioSystem> audio;
    std::unique_ptr<engine::AdService> ads;
    engine::FramePacer pacer;
    // The blocking state last written to the log, so that pace logs a change once and not on each
    // frame.
    bool swapsBlockLogged = false;
    // Set once watchScreen has run, so the destructor resets Screen just when this object
    // installed its handler.
    bool watchingScreen = false;
};

Systems::Systems(engine::Engine& engine) : engine_(engine), p_(std::make_unique<Parts>()) {}

Systems::~Systems() {
    // Scene objects go before the systems they are enlisted in; GL objects before their context.
    engine_.world().clearScene();
    if (p_->watchingScreen) {
        engine::DisplayOptions::setHandler(nullptr);
        engine::Screen::setResolutionHandler(nullptr);
        engine::Screen::setRenderSize(0, 0);
    }
    for (engine::FrameSystem* s : std::initializer_list<engine::FrameSystem*>{
             p_->ads.get(), p_->audio.get(), p_->render.get(), p_->events.get(), p_->physics.get(),
             p_->scenes.get(), p_->input.get()})
        if (s) engine_.removeSystem(s);
    p_->ads.reset();
    p_->audio.reset();
    p_->mixer.reset();
    p_->render.reset();
    p_->events.reset();
    p_->physics.reset();
    p_->scenes.reset();
    p_->input.reset();
    p_->window.reset();
}

// This and the accessors below dereference without a check, so they need a build that succeeded;
// window() alone gives a pointer, null in a headless run without a picture.
engine::InputSystem& Systems::input() {
    return *p_->input;
}
engine::SceneManager& Systems::scenes() {
    return *p_->scenes;
}
engine::PhysicsWorld& Systems::physics() {
    return *p_->physics;
}
engine::EventSystem& Systems::events() {
    return *p_->events;
}
engine::RenderSystem& Systems::render() {
    return *p_->render;
}
engine::AudioSystem& Systems::audio() {
    return *p_->audio;
}
engine::Window* Systems::window() {
    return p_->window.get();
}

namespace {

// A resolution asked for by game code becomes the resolution the world is drawn at; the window (or a
// headless run's picture) keeps its size.
void keepWindowSize() {
    engine::Screen::setResolutionHandler(
        [](int width, int height, bool) { engine::Screen::setRenderSize(width, height); });
}

// The window run keeps Screen's facts true: the desktop as the native size, and a resolution asked for by
// game code becomes the resolution the world is drawn at, scaled to the window; the window's size and full
// screen stay the player's choice (F11) on a desktop.
void watchScreen(engine::Window& window) {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(window.sdlWindow());
    if (display >= 0 && SDL_GetDesktopDisplayMode(display, &mode) == 0) {
        float dpi = 96;
        SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr);
        engine::Screen::setNative(mode.w, mode.h, dpi > 0 ? dpi : 96);
    }
    keepWindowSize();
}

// The desktop shows the game's own icon on its window, drawn as the installed icons are.
void setWindowIcon(engine::Window& window, const std::filesystem::path& contentDir) {
    std::string why;
    auto colours = IconColours::fromContent(contentDir, why);
    if (!colours) {
        engine::log::info("window icon: " + why);
        return;
    }
    constexpr int kSize = 64;
    std::vector<std::uint8_t> pixels = AppIcon(*colours).pixels(kSize);
    if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kSize, kSize, 32, kSize * 4,
                                                               SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(window.sdlWindow(), icon);
        SDL_FreeSurface(icon);
    }
}

}  // namespace

SystemsConfig SystemsConfig::headlessRun(std::filesystem::path contentDir) {
    SystemsConfig c;
    c.contentDir = std::move(contentDir);
    // With an error code read_symlink does not throw, so a system without /proc merely goes
    // without the extra folder. For a program at /opt/game/bin/run the folder added is
    // /opt/game/bin/content/sounds.
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) c.soundDirs.push_back(exe.parent_path() / "content" / "sounds");
    return c;
}

// Wraps create for callers that want an exception instead of an error text; the pointer it returns
// is never null.
std::unique_ptr<Systems> Systems::createHeadless(engine::Engine& engine, std::filesystem::path contentDir) {
    std::string error;
    auto systems = create(engine, SystemsConfig::headlessRun(std::move(contentDir)), error);
    if (!systems) throw std::runtime_error("the headless systems: " + error);
    return systems;
}

// On failure the half-built object is destroyed on return, which undoes what build had set up so
// far, and error holds the reason.
std::unique_ptr<Systems> Systems::create(engine::Engine& engine, const SystemsConfig& config,
                                         std::string& error) {
    std::unique_ptr<Systems> systems(new Systems(engine));
    if (!systems->build(config, error)) return nullptr;
    return systems;
}

bool Systems::build(const SystemsConfig& config, std::string& error) {
    engine::registerTypes();
    game::registerTypes();
    // A headless run's screen is the size it was given, as a phone's is its panel.
    if (config.headless) {
        engine::Screen::setNative(config.width, config.height, 96);
        keepWindowSize();
        p_->watchingScreen = true;
    }
    engine::GraphicsDevice::reset();
    if (!config.headless) {
        // The sound device opens while the window and its context are made; no device is no reason to
        // stop, the game goes on silent (the mixer logs why).
        p_->mixer = std::make_unique<engine::audio::Mixer>();
        p_->mixer->openDeviceInBackground();
        // Linked programs are kept between runs: a launch links its shaders instead of compiling them.
        engine::render::ProgramBinaryCache::setFolder(engine::render::ProgramBinaryCache::defaultFolder());
    }
    if (!config.headless || config.picture) {
        engine::WindowOptions wo;
        wo.width = config.width;
        wo.height = config.height;
        wo.headless = config.headless;
        wo.title = engine::Application::productName();
        wo.fullscreen = config.fullscreen;
        wo.vsync = config.vsync;
        std::string why;
        p_->window = engine::Window::create(wo, &why);
        if (!p_->window) {
            error = "no OpenGL context can be had here (" + why + ")";
            return false;
        }
        auto size = p_->window->size();
        engine::Screen::setSize(size.width, size.height);
        if (!config.headless) {
            watchScreen(*p_->window);
            p_->watchingScreen = true;
            setWindowIcon(*p_->window, config.contentDir);
            // The settings page's full screen and vsync reach the window the moment they change.
            engine::Window* window = p_->window.get();
            engine::DisplayOptions::setHandler([window] {
                if (window->isFullscreen() != engine::DisplayOptions::fullScreen())
                    window->setFullscreen(engine::DisplayOptions::fullScreen());
                window->setVsync(engine::DisplayOptions::vsync());
            });
            SDL_DisplayMode mode;
            int display = SDL_GetWindowDisplayIndex(p_->window->sdlWindow());
            int hz = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
            engine::GraphicsDevice::setDisplayHz(hz);
            // A desktop with vsync on paces to its display; a phone keeps to the game's frame target.
            bool displayPaces = SDL_GL_GetSwapInterval() != 0;
#ifdef __ANDROID__
            displayPaces = false;
#endif
            p_->pacer.configure(config.windowFps, hz, displayPaces);
            double rate = p_->pacer.rate(engine::Application::targetFrameRate());
            engine::log::info(
                "frame pacing: display " +
                (hz > 0 ? std::to_string(hz) + " Hz" : std::string("rate unknown")) +
                (rate > 0 ? ", at most " + std::to_string(static_cast<int>(rate)) + " fps" : ", uncapped") +
                (displayPaces ? "; vsync on, the display sets the pace"
                              : "; the game's frame target sets it"));
        }
    }
    std::vector<std::filesystem::path> soundDirs = {config.contentDir / "sounds"};
    soundDirs.insert(soundDirs.end(), config.soundDirs.begin(), config.soundDirs.end());
    engine::AudioClip::setSearchPaths(soundDirs);

    engine::World& world = engine_.world();
    p_->input = std::make_unique<engine::InputSystem>(world);
    // A window run hears the player's pads; a headless run stays deterministic and hears only the script's.
    if (!config.headless) {
        std::string why;
        if (!p_->input->gamepads().start(false, &why)) engine::log::warning(why);
    }
    p_->scenes = std::make_unique<engine::SceneManager>(engine_, config.contentDir);
    p_->physics = std::make_unique<engine::PhysicsWorld>(world);
    p_->events = std::make_unique<engine::EventSystem>(world);
    // A headless run whose game code asks for a picture (a screenshot key in a script) opens one then.
    p_->render =
        std::make_unique<engine::RenderSystem>(world, p_->window.get(), config.contentDir, config.headless);
    if (!p_->render->ready(&error)) return false;
    p_->audio = std::make_unique<engine::AudioSystem>(engine_, p_->mixer.get());
    p_->ads = std::make_unique<engine::AdService>(engine_, engine::Application::settings().ads);
    // The frame order within each phase is the order of this list.
    for (engine::FrameSystem* s : std::initializer_list<engine::FrameSystem*>{
             p_->input.get(), p_->scenes.get(), p_->physics.get(), p_->events.get(), p_->render.get(),
             p_->audio.get(), p_->ads.get()})
        engine_.addSystem(s);
    return true;
}

void Systems::addDumpContributors(StateDump& dump) {
    // The lambdas keep raw pointers to the parts, so the dump must not capture once this object is
    // gone. Contributors run in the order added here, and a later one sees what the earlier ones
    // wrote.
    engine::EventSystem* events = p_->events.get();
    engine::AudioSystem* audio = p_->audio.get();
    dump.addContributor([events](StateDump::Json& d, engine::World& w) { events->fillDump(d, w); });
    engine::AdService* ads = p_->ads.get();
    dump.addContributor([audio](StateDump::Json& d, engine::World& w) { audio->fillDump(d, w); });
    dump.addContributor([ads](StateDump::Json& d, engine::World& w) { ads->fillDump(d, w); });
    dump.addContributor(&engine::Vibrator::fillDump);
    dump.addContributor(&engine::LinkOpener::fillDump);
    dump.addContributor(&game::fillDump);
}

bool Systems::loadFirstScene(const std::optional<std::string>& scene, std::string& error) {
    auto& sm = *p_->scenes;
    // An error the scene manager already holds is reported first, ahead of any complaint about the
    // scene list.
    if (!sm.lastError().empty()) {
        error = sm.lastError();
        return false;
    }
    // With no scene asked for, the first one in the build list is the starting scene.
    std::string name = scene ? *scene : (sm.buildScenes().empty() ? "" : sm.buildScenes().front());
    if (name.empty()) {
        error = "the build lists no scenes";
        return false;
    }
    const auto& build = sm.buildScenes();
    // Checked before loading so that a mistyped name gets the list of choices: asking for "c" in a
    // build of "a" and "b" gives "no scene 'c' in the build; its scenes are: a b".
    if (std::find(build.begin(), build.end(), name) == build.end()) {
        // Said once, by the caller, with what the player may ask for instead.
        error = "no scene '" + name + "' in the build; its scenes are:";
        for (const auto& s : build) error += " " + s;
        return false;
    }
    if (!sm.loadSceneNow(name)) {
        // The manager's own reason wins; the general text covers a failure that left none.
        error = sm.lastError().empty() ? "cannot load the scene '" + name + "'" : sm.lastError();
        return false;
    }
    return true;
}

void Systems::pace(int targetFps, std::chrono::steady_clock::time_point start, double frameStart) {
    double now = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    p_->pacer.setPlayerCap(engine::DisplayOptions::frameRateCap());
    engine::GraphicsDevice::setLastFrameWork(now - frameStart);
    double wait = p_->pacer.afterFrame(targetFps, frameStart, now);
    if (p_->pacer.swapsBlock() != p_->swapsBlockLogged) {
        p_->swapsBlockLogged = p_->pacer.swapsBlock();
        engine::log::info(p_->swapsBlockLogged
                              ? "frame pacing: the swap waits for the display"
                              : "frame pacing: the swap does not wait; frames are slept to the rate");
    }
    if (wait > 0)
        std::this_thread::sleep_until(start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                  std::chrono::duration<double>(now + wait)));
}

// Takes the first live, active object of that name that has a UiRect; a namesake without one is
// passed over and the search goes on. When nothing matches, centre is left untouched.
bool Systems::findClickTarget(const std::string& name, engine::Vec2& centre) const {
    for (auto& o : engine_.world().objects()) {
        if (o->isDestroyed() || o->name() != name || !o->activeInHierarchy()) continue;
        if (auto* r = o->getComponent<engine::UiRect>()) {
            centre = r->screenRect().center();
            return true;
        }
    }
    return false;
}

void Systems::answerAdvert(const std::string& answer) {
    p_->ads->answer(answer);
}

void Systems::requestScreenshot(const std::string& path) {
    if (auto* shots = engine_.world().service<engine::ScreenshotService>()) shots->requestScreenshot(path, 1);
}

// Reports the outcome at once, unlike requestScreenshot. The text that render puts into error is
// wrapped with the path, in the same form takeFailedScreenshots uses.
bool Systems::screenshotNow(const std::string& path, std::string& error) {
    if (!p_->render->screenshotNow(engine_.world(), path, 1, error)) {
        error = "screenshot '" + path + "': " + error;
        return false;
    }
    return true;
}

std::vector<std::pair<std::string, std::string>> Systems::takeFailedScreenshots() {
    auto failed = p_->render->takeFailedScreenshots();
    // The bindings are references, so this rewrites the error texts inside the list that is
    // returned.
    for (auto& [path, error] : failed) error = "screenshot '" + path + "': " + error;
    return failed;
}

// Must list the same kinds feedInput handles: that method accepts any other kind without doing
// anything, so a kind added to one needs adding to the other.
bool Systems::isInput(ScriptCommand::Kind kind) {
    switch (kind) {
        case ScriptCommand::KeyDown:
        case ScriptCommand::KeyUp:
        case ScriptCommand::Tap:
        case ScriptCommand::PointerDown:
        case ScriptCommand::PointerMove:
        case ScriptCommand::PointerUp:
        case ScriptCommand::TouchDown:
        case ScriptCommand::TouchMove:
        case ScriptCommand::TouchUp:
        case ScriptCommand::PadButtonDown:
        case ScriptCommand::PadButtonUp:
        case ScriptCommand::PadAxis:
        case ScriptCommand::Click:
            return true;
        default:
            return false;
    }
}

// Returns false just for a click whose target is not found, with the script line in error. An
// unknown key is a warning and the script goes on.
bool Systems::feedInput(const ScriptCommand& c, std::string& error) {
    engine::Input* input = engine_.world().service<engine::Input>();
    switch (c.kind) {
        case ScriptCommand::KeyDown:
            if (!input->pressKey(c.arg))
                engine::log::warning("script:" + std::to_string(c.line) + ": unknown key '" + c.arg + "'");
            break;
        case ScriptCommand::KeyUp:
            input->releaseKey(c.arg);
            break;
        case ScriptCommand::Tap:
            // Press and release arrive in the same call, with no frame between them.
            input->pointerDownAt(c.x, c.y);
            input->pointerUpAt(c.x, c.y);
            break;
        case ScriptCommand::PointerDown:
            input->pointerDownAt(c.x, c.y);
            break;
        case ScriptCommand::PointerMove:
            input->pointerMoveTo(c.x, c.y);
            break;
        case ScriptCommand::PointerUp:
            input->pointerUpAt(c.x, c.y);
            break;
        case ScriptCommand::TouchDown:
            input->touchDown(c.finger, c.x, c.y);
            break;
        case ScriptCommand::TouchMove:
            input->touchMove(c.finger, c.x, c.y);
            break;
        case ScriptCommand::TouchUp:
            input->touchUp(c.finger, c.x, c.y);
            break;
        case ScriptCommand::PadButtonDown:
        case ScriptCommand::PadButtonUp:
            // Both kinds share this branch; the comparison gives true for a press and false for a
            // release.
            if (auto b = engine::padButtonFromName(c.arg))
                input->padButton(engine::Input::kScriptPad, *b, c.kind == ScriptCommand::PadButtonDown);
            break;
        case ScriptCommand::PadAxis:
            if (auto a = engine::padAxisFromName(c.arg)) input->padAxis(engine::Input::kScriptPad, *a, c.x);
            // For an axis command, x carries the axis value and not a position.
            break;
        case ScriptCommand::Click: {
            engine::Vec2 centre;
            // The name is looked up when the command is applied, so the click follows the
            // rectangle to wherever the layout has it now.
            if (!findClickTarget(c.arg, centre)) {
                error = "script:" + std::to_string(c.line) + ": no active UI rectangle named '" + c.arg + "'";
                return false;
            }
            input->pointerDownAt(centre.x, centre.y);
            input->pointerUpAt(centre.x, centre.y);
            break;
        }
        default:
            break;
    }
    return true;
}

void Systems::pumpWindow(bool& quit, const std::function<void(ScriptCommand)>& record, bool toInput) {
    if (!p_->window) return;
    engine::Input& input = *engine_.world().service<engine::Input>();
    p_->window->pumpEvents([&](const SDL_Event& e) {
        if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
            quit = true;
            return;
        }
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            auto size = p_->window->size();
            engine::Screen::setSize(size.width, size.height);
        }
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input.releaseAll();
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat)
            game::PlayerSettings::setFullscreen(!p_->window->isFullscreen());
        p_->input->gamepads().handle(e);
        int h = engine::Screen::height();
        if (toInput) input.feedSdlEvent(e, engine::Screen::width(), h);
        if (!record) return;
        ScriptCommand c{};
        if (e.type == SDL_CONTROLLERBUTTONDOWN || e.type == SDL_CONTROLLERBUTTONUP) {
            const char* name = engine::padButtonName(e.cbutton.button);
            if (!name) return;
            c.kind = e.type == SDL_CONTROLLERBUTTONDOWN ? ScriptCommand::PadButtonDown
                                                        : ScriptCommand::PadButtonUp;
            c.arg = name;
            record(c);
            return;
        }
        if (e.type == SDL_CONTROLLERAXISMOTION) {
            const char* name = engine::padAxisName(e.caxis.axis);
            if (!name) return;
            c.kind = ScriptCommand::PadAxis;
            c.arg = name;
            c.x = engine::padAxisValue(e.caxis.value);
            record(c);
            return;
        }
        if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && !e.key.repeat) {
            engine::Key k = engine::keyFromSdl(e.key.keysym.sym);
            if (k == engine::Key::None) return;
            c.kind = e.type == SDL_KEYDOWN ? ScriptCommand::KeyDown : ScriptCommand::KeyUp;
            c.arg = std::string(engine::keyName(k));
            record(c);
        } else if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
                   e.type == SDL_MOUSEMOTION) {
            if (e.type != SDL_MOUSEMOTION && e.button.button != SDL_BUTTON_LEFT) return;
            if (e.type == SDL_MOUSEMOTION && !(e.motion.state & SDL_BUTTON_LMASK)) return;
            int x = e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
            int y = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
            c.kind = e.type == SDL_MOUSEBUTTONDOWN ? ScriptCommand::PointerDown
                     : e.type == SDL_MOUSEBUTTONUP ? ScriptCommand::PointerUp
                                                   : ScriptCommand::PointerMove;
            c.x = static_cast<float>(x);
            c.y = static_cast<float>(h - 1 - y);
            record(c);
        }
    });
}

}  // namespace velk
