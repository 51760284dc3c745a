#include "engine/input/InputSystem.h"

#include "engine/core/World.h"

namespace engine {

InputSystem::InputSystem(World& world) : world_(world) {
    world_.setService<Input>(&input_);
}

InputSystem::~InputSystem() {
    if (world_.service<Input>() == &input_) world_.setService<Input>(nullptr);
}

// Real time, not game time: menus stay navigable and the axes settle while the game is paused.
void InputSystem::sampleInput(World& world) {
    gamepads_.pump(input_);
    input_.beginFrame(world.time().unscaledDeltaTime);
}

}  // namespace engine
