// Costs that grow with the player's data: the state dump of a store of N saved values, and reading a
// build list of N scene names. Both should grow in proportion to N (see the complexity line).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/StateDump.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/scenes/SceneManager.h"

namespace {

// The store goes in through setPrefs() because capture() is handed only the world. Filling it
// happens before the timed loop.
void BM_StateDumpOfStore(benchmark::State& state) {
    auto store = engine::Prefs::inMemory();
    for (int i = 0; i < state.range(0); ++i) {
        const std::string key = "Level_" + std::to_string(i);
        // Alternates the two value types: key Level_1 holds the number 1, Level_2 the string
        // "Level_3".
        if (i % 2)
            store->setInt(key, i);
        else
            store->setString(key, "Level_" + std::to_string(i + 1));
    }
    engine::setPrefs(std::move(store));
    engine::Engine engine;
    velk::StateDump dump;
    size_t bytes = 0;
    // Times both halves, collecting the state and turning it into text. Using the size keeps the
    // result from being discarded.
    for (auto _ : state) bytes = velk::StateDump::text(dump.capture(engine.world())).size();
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetComplexityN(state.range(0));
    // Takes the global store away again, so that up to a million entries do not stay behind for
    // the next benchmark.
    engine::setPrefs(nullptr);
}
// Runs with 10,000, 100,000 and 1,000,000 values; Complexity() without an argument picks the
// growth curve that fits best.
BENCHMARK(BM_StateDumpOfStore)
    ->RangeMultiplier(10)
    ->Range(10'000, 1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_BuildListOfNames(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("build-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    {
        // The inner block closes the file, and so flushes it, before the first manager reads it.
        std::ofstream f(dir / "build.json");
        f << R"({"scenes": [)";
        for (int i = 0; i < state.range(0); ++i) f << (i ? "," : "") << "\"Scene" << i << '"';
        f << "]}";
    }
    engine::Engine engine;
    int count = 0;
    for (auto _ : state) {
        // A new manager for each iteration, since constructing it is what reads the build list.
        // The engine is made once, outside the timing.
        engine::SceneManager scenes(engine, dir);
        count = scenes.sceneCount();
    }
    // A reader that stopped early would look fast, so a short count turns the result into an
    // error.
    if (count != state.range(0)) state.SkipWithError("the build list did not read completely");
    state.SetComplexityN(state.range(0));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BuildListOfNames)
    ->RangeMultiplier(10)
    ->Range(1'000, 100'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
