#pragma once
// The engine systems of one run, in the order they take part in the frame.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/math/Vec.h"
#include "engine/platform/AutomationScript.h"
#include "engine/platform/CommandLine.h"

namespace engine {
class Engine;
class InputSystem;
class SceneManager;
class PhysicsWorld;
class EventSystem;
class Window;
}  // namespace engine

namespace velk {

class Systems {
  public:
    Systems();
    ~Systems();
    // Creates the systems, and the window or offscreen context when one is needed. False with the reason
    // when a window or a picture was asked for and no OpenGL context can be had.
    bool create(engine::Engine& engine, const engine::Options& options, const std::string& contentDir,
                bool wantPicture, std::string& error);
    bool loadFirstScene(engine::Engine& engine, const std::optional<std::string>& scene, std::string& error);

    // After each frame: a failed mid-run load is reported, pictures asked for are written.
    void afterFrame(engine::Engine& engine);
    // Sleeps to hold the target frame rate in a window run without vsync.
    void pace(int targetFps, std::chrono::steady_clock::time_point start, double frameStart);

    // The centre of the active UI rectangle whose object has this name.
    bool findClickTarget(engine::Engine& engine, const std::string& name, engine::Vec2& centre) const;
    void answerAdvert(engine::Engine& engine, const std::string& answer);
    // Through the world's screenshot service: written at the end of the next frame.
    void requestScreenshot(const std::string& path);
    bool screenshotNow(engine::Engine& engine, const std::string& path, std::string& error);
    // Feeds window events to the input; `record` gets the input as script commands.
    void pumpWindow(engine::Engine& engine, bool& quit,
                    const std::function<void(engine::ScriptCommand)>& record);

  private:
    struct Parts;
    std::unique_ptr<Parts> p_;
};

}  // namespace velk
