/*
 * Adds the playback state to the dump, read as one copy so that its fields belong together.
 * Without a replay host, "replay" is not written at all.
 */
#include "game/replays/ReplayDump.h"

#include "engine/core/World.h"
#include "game/replays/ReplayHost.h"

namespace game {

void fillReplayDump(engine::DumpJson& dump, engine::World& world) {
    ReplayHost* host = world.service<ReplayHost>();
    if (!host) return;
    const PlaybackState s = host->playback();
    engine::DumpJson r;
    r["watching"] = s.watching;
    if (s.watching) {
        r["paused"] = s.paused;
        // The enum goes out as a plain factor, with Normal as 1.0.
        r["speed"] = s.speed == ReplaySpeed::Half ? 0.5 : s.speed == ReplaySpeed::Double ? 2.0 : 1.0;
        r["time"] = s.time;
        r["duration"] = s.duration;
        r["frame"] = s.frame;
        r["step"] = s.step;
        r["level"] = s.level;
        r["rider"] = s.rider;
    }
    dump["replay"] = r;
}

}  // namespace game
