// Typed reads of the save store: a 500-key store read from one and from four threads at once
// (the main thread and worker-thread saves read it together).

#include "core/save/SaveManager.h"

#include "engine/Culture.h"

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kKeys = 500;

std::vector<std::string>& KeyNames() {
  static std::vector<std::string> keys = [] {
    std::vector<std::string> k;
    for (int i = 0; i < kKeys; ++i) k.push_back("key_" + std::to_string(i));
    return k;
  }();
  return keys;
}

void FillStore() {
  std::map<std::string, std::string> values;
  for (int i = 0; i < kKeys; ++i) values.emplace(KeyNames()[static_cast<std::size_t>(i)], std::to_string(i * 37));
  SaveManager::InitCloud(values);
}

void BM_SaveManagerGetInt(benchmark::State& state) {
  if (state.thread_index() == 0) FillStore();
  engine::CultureScope culture(engine::Culture::EnUS());
  const std::vector<std::string>& keys = KeyNames();
  std::size_t i = static_cast<std::size_t>(state.thread_index()) * 131;
  std::int64_t sum = 0;
  for (auto _ : state) {
    sum += SaveManager::GetInt(keys[i % keys.size()], -1);
    ++i;
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveManagerGetInt)->Threads(1)->Threads(4)->UseRealTime();

// The same reads while a fifth thread keeps writing (and so queuing) keys.
void BM_SaveManagerGetIntWhileWriting(benchmark::State& state) {
  if (state.thread_index() == 0) FillStore();
  engine::CultureScope culture(engine::Culture::EnUS());
  const std::vector<std::string>& keys = KeyNames();
  std::size_t i = static_cast<std::size_t>(state.thread_index()) * 131;
  std::int64_t sum = 0;
  const bool writer = state.thread_index() == state.threads() - 1;
  for (auto _ : state) {
    if (writer) {
      SaveManager::SetInt(keys[i % keys.size()], static_cast<int>(i));
      if (i % 64 == 0)
        while (SaveManager::TakeModifiedKey()) {
        }
    } else {
      sum += SaveManager::GetInt(keys[i % keys.size()], -1);
    }
    ++i;
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveManagerGetIntWhileWriting)->Threads(5)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
