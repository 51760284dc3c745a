#pragma once
// The game controllers plugged in: SDL's game controller layer, opened on demand and followed as pads come
// and go. What the pads report goes to the Input through its SDL events; this class only holds the devices
// (which the vibrator then rumbles).
#include <SDL2/SDL_events.h>

#include <map>
#include <string>

namespace engine {

class Input;

class Gamepads {
  public:
    Gamepads() = default;
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Starts SDL's game controller layer and opens every controller already plugged in. A window run's
    // event loop hands the pads' events on; `withoutWindow` (a headless run) hears them without a focused
    // window and takes them off SDL's queue itself, in pump().
    bool start(bool withoutWindow, std::string* error = nullptr);
    void stop();
    bool started() const { return started_; }

    // Opens a controller that was plugged in and closes one that was pulled out; other events pass by.
    void handle(const SDL_Event& e);
    // Started without a window: takes the joystick and controller events off SDL's queue, handles them and
    // feeds them to `input`. Nothing otherwise.
    void pump(Input& input);

    int count() const { return static_cast<int>(open_.size()); }

  private:
    void open(int deviceIndex);
    void close(int instanceId);

    bool started_ = false;
    bool withoutWindow_ = false;
    std::map<int, SDL_GameController*> open_;  // by joystick instance id
};

}  // namespace engine
