#pragma once
// Wires the engine and the game into one run: the window or headless loop, the automation script,
// recording, dumps and screenshots.
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/AutomationScript.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/StateDump.h"

namespace engine {
class Engine;
class Window;
}  // namespace engine

namespace velk {

class Systems;

class Runner {
  public:
    Runner(engine::Options options, std::string argv0);
    ~Runner();
    // The process exit status: 0 done, 1 a run-time failure (a scene that does not load, no OpenGL
    // where a picture was asked for), 2 a bad script.
    int run();

  private:
    bool setUp(std::string& error, int& status);
    std::string findContentDir() const;
    bool loadFirstScene(std::string& error);
    void loop();
    // Applies one script command; false when the run must stop (quit, or an error: status set).
    bool apply(const engine::ScriptCommand& c, double now);
    void feedWindowEvents(double now, bool& quit);
    void writeDump();
    void finish();
    void record(engine::ScriptCommand c, double now);

    engine::Options options_;
    std::string argv0_;
    int status_ = 0;
    engine::AutomationScript script_;
    bool haveScript_ = false;
    std::optional<engine::AutomationScript> recording_;
    unsigned long long seed_ = 0;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<Systems> systems_;
    std::unique_ptr<engine::StateDump> dump_;
    std::ofstream dumpFile_;
    bool dumpToStdout_ = false;
    double now_ = 0;
};

}  // namespace velk
