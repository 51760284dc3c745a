#include "engine/audio/AlsaQuiet.h"

#include <dlfcn.h>

namespace engine::audio {
namespace {

// libasound's snd_lib_error_handler_t.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
void silentAlsaError(const char*, int, const char*, int, const char*, ...) {}
using SetHandler = int (*)(AlsaErrorHandler);

}  // namespace

void quietAlsa() {
    // SDL opens the same library by name, so the handler set here is the one its ALSA driver meets. The
    // handle is never closed: the handler must outlive every later load of the library by SDL.
    static void* const alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&silentAlsaError);
}

}  // namespace engine::audio
