#pragma once
// One run of the game from its command line: the window or headless loop over the shared wiring, the
// automation script, recording, dumps and screenshots.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/AutomationScript.h"
#include "app/CommandLine.h"
#include "app/OutputFile.h"
#include "app/StateDump.h"
#include "engine/platform/SaveLock.h"

namespace engine {
class Engine;
class Window;
class World;
}  // namespace engine

namespace velk {

class Systems;
class ReplayDirector;

class Runner {
  public:
    Runner(Options options, std::string argv0);
    ~Runner();
    // The process exit status: 0 done, 1 a run-time failure (a scene that does not load, no OpenGL
    // where a picture was asked for, an output that cannot be written), 2 a bad script. A dump reader
    // that closes its end of the pipe ends the run early, with 0.
    int run();
    // Called after every frame of the run with its world: a test or a tool watching the ride.
    void watchFrames(std::function<void(engine::World&)> watcher) { watcher_ = std::move(watcher); }

  private:
    bool setUp(std::string& error, int& status);
    void loop();
    // Applies one script command; false when the run must stop (quit, or an error: status set).
    bool apply(const ScriptCommand& c, double now);
    void feedWindowEvents(double now, bool& quit);
    // False when the run must stop: the dump could not be written, or its reader has gone.
    bool writeDump();
    // Stops the run on a screenshot the script asked for that could not be written.
    bool checkScriptScreenshots();
    void finish();
    void record(ScriptCommand c, double now);

    Options options_;
    std::string argv0_;
    int status_ = 0;
    AutomationScript script_;
    bool haveScript_ = false;
    std::optional<AutomationScript> recording_;
    unsigned long long seed_ = 0;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<Systems> systems_;
    std::unique_ptr<ReplayDirector> replays_;
    std::unique_ptr<StateDump> dump_;
    OutputFile dumpOut_;
    OutputFile recordOut_;
    // Screenshots the script asked for that the next frame writes: {path, script line}.
    std::vector<std::pair<std::string, int>> scriptShots_;
    double now_ = 0;
    std::function<void(engine::World&)> watcher_;
    bool logFileOpen_ = false;
    std::unique_ptr<engine::SaveLock> saveLock_;
};

}  // namespace velk
