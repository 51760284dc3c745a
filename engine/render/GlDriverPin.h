#pragma once

namespace engine::render {

// Keeps the loaded Mesa DRI driver in memory for the rest of the process. EGL unloads it when the last
// display goes, and what the driver still holds then is reachable only from its own data: the leak checker
// of sanitizer builds reports that as lost, and every GL test fails at exit. Does nothing where no such
// driver is loaded.
void pinGlDriver();

}  // namespace engine::render
