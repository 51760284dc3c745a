/*
 * Keeps SDL's game controllers open between start and stop, with one entry in open_ for each
 * opened pad. start opens those already present, and handle follows later arrivals and removals.
 * In a run without a window, pump takes the events off SDL's queue and passes them to both handle
 * and the Input.
 */
#include "engine/input/Gamepads.h"

#include <SDL2/SDL.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine {

Gamepads::~Gamepads() {
    stop();
}

bool Gamepads::start(bool withoutWindow, std::string* error) {
    if (started_) return true;
    withoutWindow_ = withoutWindow;
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, withoutWindow ? "1" : "0");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        if (error) *error = std::string("no game controllers: ") + SDL_GetError();
        return false;
    }
    started_ = true;
    // Pads plugged in before the start are announced as added too; opening twice is harmless.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) open(i);
    return true;
}

void Gamepads::stop() {
    if (!started_) return;
    for (auto& [id, c] : open_) SDL_GameControllerClose(c);
    open_.clear();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started_ = false;
}

void Gamepads::open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    const int id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0 || open_.count(id)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        log::warning(std::string("gamepad: cannot open: ") + SDL_GetError());
        return;
    }
    open_[id] = c;
    const char* name = SDL_GameControllerName(c);
    log::info(std::string("gamepad connected: ") + (name ? name : "unnamed"));
}

void Gamepads::close(int instanceId) {
    auto it = open_.find(instanceId);
    if (it == open_.end()) return;
    const char* name = SDL_GameControllerName(it->second);
    log::info(std::string("gamepad disconnected: ") + (name ? name : "unnamed"));
    SDL_GameControllerClose(it->second);
    open_.erase(it);
}

void Gamepads::handle(const SDL_Event& e) {
    if (!started_) return;
    // SDL puts a device index in an added event but an instance id in a removed one. The index can
    // shift as pads come and go, so open_ is keyed by the instance id.
    if (e.type == SDL_CONTROLLERDEVICEADDED) open(e.cdevice.which);
    if (e.type == SDL_CONTROLLERDEVICEREMOVED) close(e.cdevice.which);
}

void Gamepads::pump(Input& input) {
    if (!started_ || !withoutWindow_) return;
    SDL_PumpEvents();
    SDL_Event events[64];
    int n;
    // Events outside this range stay queued. With 130 waiting, the batches are 64, 64 and 2, and
    // the next call returns 0 and ends the loop.
    while ((n = SDL_PeepEvents(events, 64, SDL_GETEVENT, SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE)) >
           0) {
        for (int i = 0; i < n; ++i) {
            handle(events[i]);
            input.feedSdlEvent(events[i], 0);
        }
    }
}

}  // namespace engine
