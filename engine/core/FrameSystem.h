#pragma once

namespace engine {

class World;

// An engine subsystem that takes part in the frame at fixed points. Engine::frame is the one place
// that states the order; systems only fill in their phase.
class FrameSystem {
  public:
    virtual ~FrameSystem() = default;
    virtual void sampleInput(World&) {}                // 1
    virtual void switchScene(World&) {}                // 2
    virtual void stepPhysics(World&, float /*dt*/) {}  // 4, after the behaviours' physics-step hooks
    virtual void deliverUiEvents(World&) {}            // 6
    virtual void render(World&) {}                     // 9
    virtual void endFrame(World&) {}                   // 10, after the destruction queue
};

}  // namespace engine
