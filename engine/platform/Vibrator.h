#pragma once
// The device vibrator's stand-in: a rumble on each open game controller, nothing where there is none.
// Every request is remembered for the state dump, so a headless run shows what a phone would have done.
#include <vector>

#include "engine/core/DumpJson.h"

namespace engine {

class World;

class Vibrator {
  public:
    Vibrator() = delete;
    static void vibrate(long milliseconds);
    static void cancel();
    // Durations of the requests since the previous call (a cancel is recorded as 0), oldest first.
    static std::vector<long> takeRequests();
    // The state dump's "vibrations" entry.
    static void fillDump(DumpJson& dump, World& world);
};

}  // namespace engine
