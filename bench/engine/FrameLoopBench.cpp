// Cost of the frame loop's Update dispatch over 10,000 components, beside a plain loop of
// virtual Update calls over the very same components in the same run: the difference is what
// the frame adds (flags, lists, the other phases), not where the objects lie in memory.

#include "engine/Engine.h"
#include "engine/GameObject.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr int kComponents = 10'000;

class Worker final : public engine::Component {
 public:
  void Update() override { ++ticks; }
  long ticks = 0;
};

struct EngineLoop {
  EngineLoop() : engine(Options()) {
    engine::BuildScope scope;
    for (int i = 0; i < kComponents; ++i) components.push_back(&engine::GameObject::Create("Worker").AddComponent<Worker>());
  }
  // The baseline: a virtual call on each component, nothing else.
  void RunPlain() {
    for (engine::Component* c : components) c->Update();
  }
  static engine::EngineOptions Options() {
    engine::EngineOptions options;
    options.deterministic = true;
    options.workerThreads = 1;
    options.randomSeed = 1;
    return options;
  }
  void Warm() {
    // The first frames start every component and drop the empty LateUpdate / FixedUpdate.
    for (int i = 0; i < 3; ++i) engine.Step();
  }
  engine::Engine engine;
  std::vector<engine::Component*> components;
};

void PerCall(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kComponents);
  state.counters["per_call"] =
      benchmark::Counter(static_cast<double>(kComponents), benchmark::Counter::kIsIterationInvariantRate |
                                                               benchmark::Counter::kInvert);
}

void BM_PlainVirtualLoop(benchmark::State& state) {
  EngineLoop loop;
  loop.Warm();
  for (auto _ : state) {
    loop.RunPlain();
    benchmark::ClobberMemory();
  }
  PerCall(state);
}
BENCHMARK(BM_PlainVirtualLoop);

void BM_EngineUpdateDispatch(benchmark::State& state) {
  EngineLoop loop;
  loop.Warm();
  for (auto _ : state) {
    loop.engine.Step();
    benchmark::ClobberMemory();
  }
  PerCall(state);
}
BENCHMARK(BM_EngineUpdateDispatch);

// Both loops in one benchmark, each frame timed on its own: "ratio" is engine / plain.
void BM_DispatchRatio(benchmark::State& state) {
  EngineLoop loop;
  loop.Warm();
  using Clock = std::chrono::steady_clock;
  Clock::duration plainTime{}, engineTime{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    loop.RunPlain();
    benchmark::ClobberMemory();
    const auto t1 = Clock::now();
    loop.engine.Step();
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    plainTime += t1 - t0;
    engineTime += t2 - t1;
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["plain_ns_per_call"] =
      std::chrono::duration<double, std::nano>(plainTime).count() / (iterations * kComponents);
  state.counters["engine_ns_per_call"] =
      std::chrono::duration<double, std::nano>(engineTime).count() / (iterations * kComponents);
  state.counters["ratio"] =
      plainTime.count() > 0 ? static_cast<double>(engineTime.count()) / static_cast<double>(plainTime.count()) : 0.0;
}
BENCHMARK(BM_DispatchRatio);

}  // namespace

BENCHMARK_MAIN();
