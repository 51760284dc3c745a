// One durable write of the persistent store (WAL, synchronous FULL, a committed transaction per call),
// and a read for comparison. The store lives in a fresh directory under the working directory, so
// the numbers are those of the real disk rather than of a tmpfs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/prefs/Prefs.h"

namespace {

std::filesystem::path benchDir() {
    return std::filesystem::current_path() / ("prefs-bench-" + std::to_string(getpid()));
}

void BM_PrefsSetInt(benchmark::State& state) {
    const auto dir = benchDir();
    {
        auto prefs = engine::Prefs::open(dir);
        int i = 0;
        for (auto _ : state) prefs->setInt("TotalCurrency", ++i);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsSetInt)->Unit(benchmark::kMicrosecond);

void BM_PrefsSetStringNewKey(benchmark::State& state) {
    const auto dir = benchDir();
    {
        auto prefs = engine::Prefs::open(dir);
        int i = 0;
        for (auto _ : state) prefs->setString("Level_" + std::to_string(++i) + "BestScore", "Level_12");
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsSetStringNewKey)->Unit(benchmark::kMicrosecond);

void BM_PrefsGetInt(benchmark::State& state) {
    const auto dir = benchDir();
    {
        auto prefs = engine::Prefs::open(dir);
        prefs->setInt("TotalCurrency", 42);
        for (auto _ : state) benchmark::DoNotOptimize(prefs->getInt("TotalCurrency"));
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsGetInt)->Unit(benchmark::kMicrosecond);

}  // namespace
