#include "game/progression/LevelStatsRecorder.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "game/core/VelkEvents.h"
#include "game/progression/LevelStats.h"

namespace game {

void LevelStatsRecorder::onEnable() {
    Velk::onEnable();
    subscribe(VelkEvents::OnPlayerCrash, &LevelStatsRecorder::OnPlayerCrash);
    subscribe(VelkEvents::OnGameComplete, &LevelStatsRecorder::OnGameComplete);
}

void LevelStatsRecorder::onStart() {
    if (!world().sceneName.empty()) LevelStats::countTry(world().sceneName);
}

void LevelStatsRecorder::OnPlayerCrash(const Sender&, const EventArgs&) {
    // A crash after the finish line is not a crash of the ride.
    if (!finished_ && !world().sceneName.empty()) LevelStats::countCrash(world().sceneName);
}

void LevelStatsRecorder::OnGameComplete(const Sender&, const EventArgs&) {
    if (finished_) return;
    finished_ = true;
}

VELK_REFLECT(LevelStatsRecorder, Velk) {}

}  // namespace game
