// One second of a level ridden headless through the engine: 60 frames at 60 fps, 50 physics steps, with the
// game's systems as a headless run has them (the shared wiring: input, scenes, physics, UI events, the null
// renderer, audio without a device).
// The bike rides at full throttle from its start; each repetition starts from a freshly loaded level.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/Systems.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/scenes/SceneManager.h"
#include "game/core/PrefKeys.h"

namespace {

void levelSecond(benchmark::State& state, const char* level) {
    namespace fs = std::filesystem;
    engine::log::setStderr(false);
    engine::setPrefs(engine::Prefs::inMemory());
    engine::Engine eng;
    engine::World& world = eng.world();
    auto systems = velk::Systems::createHeadless(eng, fs::path(VELKMOTO_SOURCE_DIR) / "content");
    engine::SceneManager& scenes = systems->scenes();
    constexpr double kFrame = 1.0 / 60;
    double ridden = 0;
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
        // Released, so that the next repetition's press is a new one.
        world.service<engine::Input>()->releaseKey("UpArrow");
        eng.run(1, kFrame);
        state.ResumeTiming();
    }
    // Seconds of game per second of wall clock: the run's speed as a multiple of real time.
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["metres"] = ridden;  // how far the bike rode in the measured second
    systems.reset();
    engine::setPrefs(nullptr);
}

}  // namespace

BENCHMARK_CAPTURE(levelSecond, AirportLevel1, "AirportLevel1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(levelSecond, ForestLevel1, "ForestLevel1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(levelSecond, WaterLevel1, "WaterLevel1")->Unit(benchmark::kMillisecond);
