// One second of a level ridden headless through the engine: 60 frames at 60 fps, 50 physics steps, with the
// game's systems as a headless run has them (the shared wiring: input, scenes, physics, UI events, the null
// renderer, audio without a device).
// The bike rides at full throttle from its start; each repetition starts from a freshly loaded level.
// The ghost cases measure the ghost's share: recording the ride, and recording it while a ghost rides along.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "app/Systems.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/scenes/SceneManager.h"
#include "game/Game.h"
#include "game/core/PrefKeys.h"
#include "game/ghost/GhostFiles.h"
#include "game/ghost/GhostRace.h"
#include "game/ghost/GhostRig.h"
#include "game/ghost/GhostRun.h"

namespace {

namespace fs = std::filesystem;
constexpr double kFrame = 1.0 / 60;

enum class Ghost { Off, Recording, Racing };

// A ghost of the level: the bike's poses over twenty seconds at full throttle, one per physics step, from
// 1.2 s into the ride, so that it rides ahead of the bike, fully shown: the case that costs most.
bool writeGhost(engine::Engine& eng, engine::SceneManager& scenes, const char* level) {
    engine::World& world = eng.world();
    if (!scenes.loadSceneNow(level)) return false;
    world.service<engine::Input>()->pressKey("UpArrow");
    engine::Object* bike = world.findWithTag("Player");
    if (!bike) return false;
    game::GhostRun run;
    run.level = level;
    run.rider = bike->name();
    run.tracks = game::GhostRig::trackPaths(*bike);
    const game::GhostRig rig(*bike, run.tracks);
    std::vector<game::GhostPose> poses;
    std::vector<bool> shown;
    for (int frame = 0; frame < 20 * 60; ++frame) {
        const std::int64_t steps = world.time().fixedStepCount;
        eng.run(1, kFrame);
        for (std::int64_t s = steps; frame >= 72 && s < world.time().fixedStepCount; ++s) {
            rig.capture(poses, shown);
            run.addSample(poses, shown);
        }
    }
    world.service<engine::Input>()->releaseKey("UpArrow");
    eng.run(1, kFrame);
    std::string error;
    return game::GhostFiles::save(run, game::GhostFiles::pathFor(level, run.rider), error);
}

void levelSecond(benchmark::State& state, const char* level, Ghost ghost = Ghost::Off) {
    // Each case starts as a fresh run does: nothing the game keeps in statics is left by the one before.
    game::resetStatics();
    engine::log::setStderr(false);
    engine::setPrefs(engine::Prefs::inMemory());
    engine::Engine eng;
    engine::World& world = eng.world();
    auto systems = velk::Systems::createHeadless(eng, fs::path(VELKMOTO_SOURCE_DIR) / "content");
    engine::SceneManager& scenes = systems->scenes();
    const fs::path ghosts = fs::temp_directory_path() / ("velk-bench-ghosts-" + std::to_string(::getpid()));
    fs::remove_all(ghosts);
    if (ghost != Ghost::Off) game::GhostFiles::setFolder(ghosts.string());
    if (ghost == Ghost::Racing && !writeGhost(eng, scenes, level)) {
        state.SkipWithError("no ghost could be written");
        return;
    }
    double ridden = 0;
    double shown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Past the tutorial's first loads, so the ride starts on the first frame.
        engine::prefs().setInt(game::PrefKeys::AlreadyShownCount, 2);
        if (!scenes.loadSceneNow(level)) {
            state.SkipWithError(scenes.lastError().c_str());
            break;
        }
        world.service<engine::Input>()->pressKey("UpArrow");
        eng.run(30, kFrame);  // the bike gets going
        engine::Object* bike = world.findWithTag("Player");
        const double from = bike ? bike->transform().position().x : 0;
        state.ResumeTiming();
        eng.run(60, kFrame);
        state.PauseTiming();
        if (bike) ridden = bike->transform().position().x - from;
        if (auto* race = world.findObjectOfType<game::GhostRace>(); race && race->model())
            shown = race->model()->fade();
        // Released, so that the next repetition's press is a new one.
        world.service<engine::Input>()->releaseKey("UpArrow");
        eng.run(1, kFrame);
        state.ResumeTiming();
    }
    // Seconds of game per second of wall clock: the run's speed as a multiple of real time.
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["metres"] = ridden;  // how far the bike rode in the measured second
    if (ghost == Ghost::Racing) state.counters["ghost_shown"] = shown;  // 1: drawn in full at the end
    systems.reset();
    engine::setPrefs(nullptr);
    game::resetStatics();
    game::GhostFiles::setFolder({});
    fs::remove_all(ghosts);
}

}  // namespace

BENCHMARK_CAPTURE(levelSecond, AirportLevel1, "AirportLevel1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(levelSecond, AirportLevel1_recordingGhost, "AirportLevel1", Ghost::Recording)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(levelSecond, AirportLevel1_racingGhost, "AirportLevel1", Ghost::Racing)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(levelSecond, ForestLevel1, "ForestLevel1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(levelSecond, WaterLevel1, "WaterLevel1")->Unit(benchmark::kMillisecond);
