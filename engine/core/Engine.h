#pragma once
#include <memory>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/World.h"

namespace engine {

// The main loop. A test steps it frame by frame with a given real frame time.
class Engine {
  public:
    Engine();
    World& world() { return *world_; }
    // Systems are called in the order they were added within each phase.
    void addSystem(FrameSystem* system) { systems_.push_back(system); }
    void removeSystem(FrameSystem* system);

    // Runs one frame of `realDt` real seconds.
    void frame(double realDt);
    // Runs n frames of equal length.
    void run(int frames, double realDt);
    // Off: frames skip the render phase, so a replay can re-simulate to a moment at the speed of a headless
    // run and show only where it lands.
    void setDrawing(bool on) { drawing_ = on; }
    bool drawing() const { return drawing_; }
    // Draws the world as it stands without advancing anything (a paused replay still shows its frame).
    void redraw();

    // Restarts the scene clock (a scene was loaded).
    void resetSceneClock() { world_->time().timeSinceLevelLoad = 0; }

  private:
    void runStarts();
    std::unique_ptr<World> world_;
    std::vector<FrameSystem*> systems_;
    bool drawing_ = true;
};

}  // namespace engine
