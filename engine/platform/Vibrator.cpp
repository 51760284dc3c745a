/*
 * Rumbles the opened game controllers through SDL and logs each request's length for the state
 * dump, where 0 stands for a cancel or an empty request. Requests are logged even when headless or
 * without a controller.
 */
#include "engine/platform/Vibrator.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <mutex>

#include "engine/platform/Application.h"

namespace engine {

namespace {

std::mutex gMutex;
std::vector<long> gRequests;

// Only controllers the input layer has already opened: the vibrator never takes a device for itself.
void rumble(Uint16 strength, Uint32 ms) {
    if (Application::isHeadless() || !SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        if (SDL_GameController* c = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i)))
            SDL_GameControllerRumble(c, strength, strength, ms);
    }
}

}  // namespace

void Vibrator::vibrate(long milliseconds) {
    // Negative lengths become 0 and long ones stop at ten seconds, which also keeps the cast to
    // Uint32 below in range.
    long ms = std::clamp(milliseconds, 0L, 10000L);
    {
        std::lock_guard lock(gMutex);
        gRequests.push_back(ms);
    }
    // 0xC000 is three quarters of SDL's full strength, 0xFFFF.
    if (ms > 0) rumble(0xC000, static_cast<Uint32>(ms));
}

void Vibrator::cancel() {
    {
        std::lock_guard lock(gMutex);
        gRequests.push_back(0);
    }
    // A new rumble replaces the running one, so zero strength stops it.
    rumble(0, 0);
}

std::vector<long> Vibrator::takeRequests() {
    std::lock_guard lock(gMutex);
    return std::exchange(gRequests, {});
}

void Vibrator::fillDump(DumpJson& dump, World&) {
    dump["vibrations"] = takeRequests();
}

}  // namespace engine
