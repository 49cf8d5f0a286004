// Per-frame cost of the core loop per updated component and per routine, at 10,000 of each,
// and the heap allocations a steady-state frame makes (counted by replacing operator new).
//   build/<dir>/bench/bench_core_frame
// Counters: ns_per_item (frame time / items), allocs_per_frame.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/core.h"

#include "bench/counting_new.h"

namespace {
using namespace engine;

constexpr int kItems = 10000;
constexpr double kDt = 1.0 / 60.0;

// A typical small per-frame behaviour: move along y and wrap around.
class Mover : public Component {
public:
    float y = 0, speed = 1;

protected:
    void OnUpdate() override {
        y -= speed * Time::deltaTime();
        if (y < -1) y = 50;
    }
};

class Host : public Component {};

Routine EveryFrame(float* sink) {
    while (true) {
        *sink += 1;
        co_await NextFrame{};
    }
}

Routine Sleeper() {
    while (true) co_await Seconds{1e9f};
}

void Fresh() {
    Engine::ResetForTests();
    Log::SetStderrEnabled(false);
}

// Runs frames and reports time and allocations per item and per frame.
void RunFrames(benchmark::State& state, int items) {
    for (int i = 0; i < 3; ++i) Engine::RunFrame(kDt);  // starts, first resumes, buffers grown
    const long long before = allocations.load();
    for (auto _ : state) Engine::RunFrame(kDt);
    const long long made = allocations.load() - before;
    state.counters["ns_per_item"] =
        benchmark::Counter(static_cast<double>(items),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(made) / state.iterations());
    state.counters["items"] = items;
}

void BM_FrameOfUpdatedComponents(benchmark::State& state) {
    Fresh();
    for (int i = 0; i < kItems; ++i) {
        auto* m = SceneObject::Create("mover")->AddComponent<Mover>();
        m->y = static_cast<float>(i % 97);
    }
    RunFrames(state, kItems);
    Fresh();
}
BENCHMARK(BM_FrameOfUpdatedComponents)->Unit(benchmark::kMicrosecond);

void BM_FrameOfResumedRoutines(benchmark::State& state) {
    Fresh();
    float sink = 0;
    // 100 owners with 100 routines each, every routine resumed every frame.
    for (int o = 0; o < kItems / 100; ++o) {
        auto* host = SceneObject::Create("host")->AddComponent<Host>();
        for (int r = 0; r < 100; ++r) host->StartRoutine(EveryFrame(&sink));
    }
    RunFrames(state, kItems);
    benchmark::DoNotOptimize(sink);
    Fresh();
}
BENCHMARK(BM_FrameOfResumedRoutines)->Unit(benchmark::kMicrosecond);

void BM_FrameOfWaitingRoutines(benchmark::State& state) {
    Fresh();
    for (int o = 0; o < kItems / 100; ++o) {
        auto* host = SceneObject::Create("host")->AddComponent<Host>();
        for (int r = 0; r < 100; ++r) host->StartRoutine(Sleeper());
    }
    RunFrames(state, kItems);
    Fresh();
}
BENCHMARK(BM_FrameOfWaitingRoutines)->Unit(benchmark::kMicrosecond);

// The loop itself with nothing in it, for reference.
void BM_EmptyFrame(benchmark::State& state) {
    Fresh();
    RunFrames(state, 1);
    Fresh();
}
BENCHMARK(BM_EmptyFrame);
}  // namespace

BENCHMARK_MAIN();
