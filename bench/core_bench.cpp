// Frame-loop overhead of the engine core: one frame with N components that each do a trivial
// Update, FixedUpdate and LateUpdate (and a frame of five fixed steps), the cost of timed
// sequences waiting, and of following a Ref (its liveness check).
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"

namespace {

class Ticker : public engine::Component {
public:
    int updates = 0;
    void FixedUpdate() override { ++updates; }
    void Update() override { ++updates; }
    void LateUpdate() override { ++updates; }
};

class Waiter : public engine::Component {
public:
    engine::Sequence loop() {
        for (;;) co_await engine::wait(0.5f);
    }
};

void BM_FrameWithComponents(benchmark::State& state) {
    engine::Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) engine::GameObject::create("o")->addComponent<Ticker>();
    engine.tick(0.02f);
    for (auto _ : state) engine.tick(0.02f);  // one fixed step per frame
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithComponents)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A slow frame that catches up with five fixed steps: the frame looks for components waiting
// for Start before each step as well as before Update.
void BM_FrameOfFiveStepsWithComponents(benchmark::State& state) {
    engine::Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) engine::GameObject::create("o")->addComponent<Ticker>();
    engine.tick(0.02f);
    for (auto _ : state) engine.tick(0.1f);
}
BENCHMARK(BM_FrameOfFiveStepsWithComponents)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithWaitingSequences(benchmark::State& state) {
    engine::Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* w = engine::GameObject::create("o")->addComponent<Waiter>();
        w->startSequence("loop", w->loop());
    }
    for (auto _ : state) engine.tick(0.02f);
}
BENCHMARK(BM_FrameWithWaitingSequences)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_RefArrow(benchmark::State& state) {
    engine::Engine engine;
    engine::Ref<Ticker> ref(engine::GameObject::create("o")->addComponent<Ticker>());
    for (auto _ : state) {
        benchmark::DoNotOptimize(ref);
        ++ref->updates;
    }
}
BENCHMARK(BM_RefArrow);

}  // namespace
