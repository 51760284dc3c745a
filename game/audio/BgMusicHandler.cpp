#include "game/audio/BgMusicHandler.h"

#include <string>

#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "game/core/VelkEvents.h"

namespace game {

namespace {
constexpr int kTracks = 5;
constexpr float kMinSecondsBetweenChanges = 20;

std::string track(int n) {
    return "BG_Music" + std::to_string(n);
}
std::string randomTrack() {
    return track(engine::random().range(1, kTracks + 1));
}
}  // namespace

std::vector<std::string> BgMusicHandler::trackNames() {
    std::vector<std::string> names;
    for (int n = 1; n <= kTracks; ++n) names.push_back(track(n));
    return names;
}

// The track is drawn only when someone listens, as the request is raised only then.
void BgMusicHandler::onStart() {
    if (VelkEvents::PlayLoopSound.hasHandlers()) PlayLoopSpound(randomTrack());
}

void BgMusicHandler::PlayOneBg(const engine::Time& clock) {
    const float t = static_cast<float>(clock.timeSinceLevelLoad);
    // With the last change at 30, a call at 45 is ignored and one at 50 goes through.
    if (t - lastTime < kMinSecondsBetweenChanges && !noBg) return;
    // Nothing remembers which track is on, so all are stopped. The draw may pick the same track
    // again, which then starts over.
    for (int n = 1; n <= kTracks; ++n) VelkEvents::StopLoopSound.raise(Sender(track(n)));
    if (VelkEvents::PlayLoopSound.hasHandlers()) VelkEvents::PlayLoopSound.raise(Sender(randomTrack()));
    noBg = false;
    lastTime = t;
}

void BgMusicHandler::StopAllBG() {
    for (int n = 1; n <= kTracks; ++n) VelkEvents::StopLoopSound.raise(Sender(track(n)));
    noBg = true;
}

VELK_REFLECT(BgMusicHandler, Velk) {
    t.op("PlayOneBg", &BgMusicHandler::playOneBg).op("StopAllBG", &BgMusicHandler::stopAllBg);
}

}  // namespace game
