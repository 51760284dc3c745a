#pragma once
// The one wiring of a run's systems: the game, the tests, the benchmarks and the tools all create them
// here, so a run of any kind has the same frame.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/AutomationScript.h"
#include "engine/math/Vec.h"

namespace engine {
class AudioSystem;
class Engine;
class EventSystem;
class InputSystem;
class PhysicsWorld;
class RenderSystem;
class SceneManager;
class Window;
class World;
}  // namespace engine

namespace velk {

class StateDump;

struct SystemsConfig {
    std::filesystem::path contentDir;
    // Searched for sound clips after contentDir/sounds (the build synthesises them next to the executables).
    std::vector<std::filesystem::path> soundDirs;
    // No window and no sound device: fixed frame time, the null renderer.
    bool headless = true;
    // A headless run that takes pictures: an offscreen OpenGL context from the start.
    bool picture = false;
    // The window's size (or the offscreen picture's).
    int width = 1280, height = 720;
    // A window run's frame cap (--fps): at most that many a second, 0 for uncapped; none follows the display.
    std::optional<int> windowFps;
    // A window run's start: full screen or not, and vsync (the player's settings).
    bool fullscreen = false;
    bool vsync = true;

    // A headless run of this content folder, with the sounds the build synthesised next to the running
    // executable.
    static SystemsConfig headlessRun(std::filesystem::path contentDir);
};

class Systems {
  public:
    // Creates every system of a run into `engine`, which must outlive them, and adds them to its frame in
    // this order: input, scenes, physics, UI events, render, audio. Null, with the reason, when a window or
    // a picture was asked for and no OpenGL context can be had.
    static std::unique_ptr<Systems> create(engine::Engine& engine, const SystemsConfig& config,
                                           std::string& error);
    // A headless run without pictures, which needs no device and so cannot fail for want of one; throws
    // std::runtime_error if it does all the same.
    static std::unique_ptr<Systems> createHeadless(engine::Engine& engine, std::filesystem::path contentDir);
    // Clears the scene, then takes the systems out of the frame, last created first.
    ~Systems();
    Systems(const Systems&) = delete;
    Systems& operator=(const Systems&) = delete;

    engine::InputSystem& input();
    engine::SceneManager& scenes();
    engine::PhysicsWorld& physics();
    engine::EventSystem& events();
    engine::RenderSystem& render();
    engine::AudioSystem& audio();
    engine::Window* window();  // null in a headless run without pictures

    // The entries each system and the game add to a state dump.
    void addDumpContributors(StateDump& dump);

    // The named scene, or the first of the build; false with the reason when it does not load.
    bool loadFirstScene(const std::optional<std::string>& scene, std::string& error);

    // Sleeps to hold the target frame rate in a window run without vsync.
    void pace(int targetFps, std::chrono::steady_clock::time_point start, double frameStart);
    // The centre of the active UI rectangle whose object has this name.
    bool findClickTarget(const std::string& name, engine::Vec2& centre) const;
    void answerAdvert(const std::string& answer);
    // Through the world's screenshot service: written at the end of the next frame.
    void requestScreenshot(const std::string& path);
    bool screenshotNow(const std::string& path, std::string& error);
    // Requested screenshots that failed since the last call, as {path, "screenshot 'PATH': reason"}.
    std::vector<std::pair<std::string, std::string>> takeFailedScreenshots();
    // Feeds window events to the input; `record` gets the input as script commands. With `toInput` false
    // the events only reach `record` (a replay being watched takes the player's input for its controls).
    void pumpWindow(bool& quit, const std::function<void(ScriptCommand)>& record, bool toInput = true);
    // Gives a script's input command (keys, pointer, touch, click) to the input; false with the reason for
    // a click on a name that has no active UI rectangle. Other commands are no input and do nothing.
    bool feedInput(const ScriptCommand& c, std::string& error);
    static bool isInput(ScriptCommand::Kind kind);

  private:
    struct Parts;
    explicit Systems(engine::Engine& engine);
    bool build(const SystemsConfig& config, std::string& error);
    engine::Engine& engine_;
    std::unique_ptr<Parts> p_;
};

}  // namespace velk
