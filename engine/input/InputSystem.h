#pragma once
#include "engine/core/FrameSystem.h"
#include "engine/input/Gamepads.h"
#include "engine/input/Input.h"

namespace engine {

// Owns the world's Input and turns the events queued since the last frame into this frame's state,
// at the start of the frame. Registers the Input as a world service for the lifetime of the system,
// so declare it after the Engine that owns the world.
class InputSystem : public FrameSystem {
  public:
    explicit InputSystem(World& world);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    Input& input() { return input_; }
    // Not started by itself: a window run starts it, a headless run only when a test asks.
    Gamepads& gamepads() { return gamepads_; }
    void sampleInput(World& world) override;

  private:
    World& world_;
    Input input_;
    Gamepads gamepads_;
};

}  // namespace engine
