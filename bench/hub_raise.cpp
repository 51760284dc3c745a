// Raising a hub event bound to ten behaviours, against calling ten std::functions from a vector that
// reach the same handlers: what the snapshot, the liveness check and the bound call cost per raise.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "game/core/VelkEvent.h"

namespace {

class Counter : public engine::Behaviour {
  public:
    long hits = 0;
    void Hear(const game::Sender&, const game::EventArgs&) { benchmark::DoNotOptimize(++hits); }
};

constexpr int kHandlers = 10;

std::vector<Counter*> makeCounters(engine::Engine& engine) {
    std::vector<Counter*> out;
    for (int i = 0; i < kHandlers; ++i)
        out.push_back(engine.world().createObject("C")->addComponent<Counter>());
    return out;
}

void BM_HubRaiseTenHandlers(benchmark::State& state) {
    game::VelkEvent event;
    engine::Engine engine;
    for (Counter* c : makeCounters(engine)) event.add(c, &Counter::Hear);
    const game::Sender sender;
    const game::EventArgs args;
    for (auto _ : state) event.raise(sender, args);
    state.SetItemsProcessed(state.iterations() * kHandlers);
}
BENCHMARK(BM_HubRaiseTenHandlers);

void BM_TenStdFunctions(benchmark::State& state) {
    engine::Engine engine;
    std::vector<std::function<void(const game::Sender&, const game::EventArgs&)>> handlers;
    for (Counter* c : makeCounters(engine))
        handlers.push_back([c](const game::Sender& s, const game::EventArgs& a) { c->Hear(s, a); });
    const game::Sender sender;
    const game::EventArgs args;
    for (auto _ : state)
        for (auto& h : handlers) h(sender, args);
    state.SetItemsProcessed(state.iterations() * kHandlers);
}
BENCHMARK(BM_TenStdFunctions);

}  // namespace
