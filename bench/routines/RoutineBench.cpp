// Cost of resuming a routine, beside a plain virtual call per item in the same run.

#include "engine/Component.h"
#include "engine/MainThread.h"
#include "engine/Routine.h"
#include "engine/RoutineScheduler.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using engine::RoutineScheduler;

struct Owner : engine::Component {};

engine::Routine EveryFrame(long* counter) {
  for (;;) {
    co_await engine::NextFrame();
    ++*counter;
  }
}

engine::Routine EveryHalfSecond(long* counter) {
  for (;;) {
    co_await engine::WaitForSeconds(0.5f);
    ++*counter;
  }
}

struct Bench {
  explicit Bench(bool seconds, int routines) : scheduler(true, 1), owners(routines) {
    engine::MainThread::BindToCurrentThread();
    scheduler.SetClock({[this] { return frame; }, [this] { return time; }, [this] { return time; }});
    for (auto& o : owners) {
      o = std::make_unique<Owner>();
      scheduler.Start(*o, seconds ? EveryHalfSecond(&counter) : EveryFrame(&counter));
    }
  }
  ~Bench() {
    for (auto& o : owners) scheduler.Forget(*o);
  }
  void Frame(float dt) {
    ++frame;
    time += dt;
    scheduler.Run(RoutineScheduler::Phase::AfterUpdate);
  }

  RoutineScheduler scheduler;
  std::vector<std::unique_ptr<Owner>> owners;
  int frame = 0;
  float time = 0.0f;
  long counter = 0;
};

// Every routine is due every frame: the cost of one resume and its re-registration.
void BM_ResumeNextFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Bench b(false, n);
  for (auto _ : state) b.Frame(0.02f);
  benchmark::DoNotOptimize(b.counter);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ResumeNextFrame)->Arg(1000)->Arg(10000);

// Timed waits that are mostly not due: 1 frame in 25 resumes, the rest only checks the deadline.
void BM_WaitForSecondsPass(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Bench b(true, n);
  for (auto _ : state) b.Frame(0.02f);
  benchmark::DoNotOptimize(b.counter);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_WaitForSecondsPass)->Arg(10000);

struct Base {
  virtual ~Base() = default;
  virtual void Tick() = 0;
};
struct Derived : Base {
  long count = 0;
  void Tick() override { ++count; }
};

// The baseline: one virtual call per item.
void BM_VirtualCallBaseline(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<Base>> items;
  for (int i = 0; i < n; ++i) items.push_back(std::make_unique<Derived>());
  for (auto _ : state)
    for (auto& item : items) item->Tick();
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_VirtualCallBaseline)->Arg(10000);

// A full hop to the worker and back in deterministic mode, through the fixed drain point.
void BM_HopRoundTrip(benchmark::State& state) {
  engine::MainThread::BindToCurrentThread();
  RoutineScheduler scheduler(true, 1);
  scheduler.SetClock({[] { return 0; }, [] { return 0.0f; }, [] { return 0.0f; }});
  Owner owner;
  auto hopper = []() -> engine::Routine {
    for (;;) {
      co_await engine::ToWorker();
      co_await engine::ToMain();
    }
  };
  scheduler.Start(owner, hopper());
  for (auto _ : state) scheduler.DrainMainQueue();
  scheduler.Forget(owner);
  scheduler.DrainMainQueue();
}
BENCHMARK(BM_HopRoundTrip);

}  // namespace

BENCHMARK_MAIN();
