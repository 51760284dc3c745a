#pragma once
// Keeps libasound from printing to stderr on its own. Without a sound card it writes a screenful of
// "ALSA lib ..." lines before SDL even hears that the device failed; SDL's own error text already says
// why, and the mixer logs that once.
namespace engine::audio {

// Gives libasound a silent error handler if the library is on this machine; harmless to call again.
void quietAlsa();

}  // namespace engine::audio
