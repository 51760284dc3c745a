// The SDL side of the mixer: the device, the driver fallback and the audio-thread callback.
#include <SDL.h>

#include "engine/audio/AlsaQuiet.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"

namespace engine::audio {

void Mixer::audioCallback(void* user, std::uint8_t* stream, int bytes) {
    static_cast<Mixer*>(user)->mix(reinterpret_cast<float*>(stream),
                                   bytes / static_cast<int>(sizeof(float) * kMixChannels));
}

bool Mixer::openWithCurrentDriver() {
    SDL_AudioSpec want{};
    want.freq = kMixRate;
    want.format = AUDIO_F32SYS;
    want.channels = kMixChannels;
    want.samples = 1024;  // about 21 ms a buffer
    want.callback = &Mixer::audioCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // no allowed changes: SDL converts to whatever the hardware wants, so mix() stays in our format
    device_.store(SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0), std::memory_order_release);
    return device_ != 0;
}

bool Mixer::openDevice(std::string* error) {
    if (opener_.joinable()) return waitForDevice(error);
    return openWithFallback(error);
}

bool Mixer::openWithFallback(std::string* error) {
    if (device_ != 0) return true;
    std::string failure;
    quietAlsa();
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            ownsSubsystem_ = true;
        } else {
            failure = SDL_GetError();
        }
    }
    if (failure.empty() && !openWithCurrentDriver()) failure = SDL_GetError();
    if (device_ == 0) {
        // no sound card (a server, a container): the dummy driver keeps the callback running, silently
        SDL_AudioQuit();
        if (SDL_AudioInit("dummy") != 0 || !openWithCurrentDriver()) {
            if (error)
                *error = "cannot open an audio device: " + failure + "; dummy driver: " + SDL_GetError();
            SDL_AudioQuit();
            if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
            ownsSubsystem_ = false;
            return false;
        }
        ownsDriver_ = !ownsSubsystem_ && SDL_WasInit(SDL_INIT_AUDIO) == 0;
        // Nothing is wrong with the game: a machine without a card plays silently, said once.
        log::info("audio: no sound device (" + failure + "); the dummy driver plays silently");
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void Mixer::openDeviceInBackground() {
    if (opener_.joinable() || device_ != 0) return;
    openError_.clear();
    opener_ = std::thread([this] {
        if (!openWithFallback(&openError_)) log::warning("no sound device: " + openError_);
        SDL_TLSCleanup();  // SDL keeps its error text per thread; this thread is not one of SDL's
    });
}

bool Mixer::waitForDevice(std::string* error) {
    if (opener_.joinable()) opener_.join();
    if (device_ != 0) return true;
    if (error) *error = openError_.empty() ? "the audio device was never opened" : openError_;
    return false;
}

void Mixer::closeDevice() {
    if (opener_.joinable()) opener_.join();
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // waits for the callback to return
    device_ = 0;
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (ownsDriver_) SDL_AudioQuit();
    ownsSubsystem_ = ownsDriver_ = false;
}

std::string Mixer::driverName() const {
    if (device_ == 0) return {};
    const char* name = SDL_GetCurrentAudioDriver();
    return name ? name : "";
}

}  // namespace engine::audio
