/*
 * Gives each thread its own generator and lets any thread reseed them all. Seed and Unseed change
 * the shared state under a mutex and publish a new generation number. A thread compares that
 * number with the last one it saw whenever it asks for its generator, and takes the lock only when
 * they differ.
 */
#include "core/ThreadSafeRandom.h"

#include "engine/GlobalState.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>

namespace {

struct SeedState {
  std::mutex mutex;
  // Bumped by every Seed; a thread whose generator saw an older one reseeds.
  std::uint64_t generation = 0;
  bool seeded = false;
  std::uint32_t seed = 0;
};

// Built on first use, so a call made during static initialisation still finds a constructed mutex.
SeedState& State() {
  static SeedState state;
  return state;
}

// Copy of SeedState::generation that can be read without the lock. It is stored only while the
// mutex is held, which keeps the two in step.
std::atomic<std::uint64_t> g_generation{0};

[[maybe_unused]] const bool kReset = engine::GlobalState::Register("thread random seed", [] { ThreadSafeRandom::Unseed(); });

}  // namespace

std::uint32_t ThreadSafeRandom::NewSeed() {
  using namespace std::chrono;
  const auto sinceStart = static_cast<std::uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  const auto millisecond = static_cast<std::uint32_t>(
      duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() % 1000);
  // Unsigned arithmetic wraps: 10,000,000 times 500 is 5,000,000,000, which becomes 705,032,704.
  return sinceStart * millisecond;
}

std::mt19937& ThreadSafeRandom::ThisThreadsRandom() {
  thread_local std::mt19937 Local(NewSeed());
  // Starts at 0, so a thread created after a Seed call finds a different generation on its first
  // call and takes the seed at once.
  thread_local std::uint64_t seenGeneration = 0;
  const std::uint64_t current = g_generation.load(std::memory_order_acquire);
  if (current != seenGeneration) {
    SeedState& s = State();
    std::lock_guard lock(s.mutex);
    // Read from the guarded field, not from current: another Seed may have run since the load, and
    // the generation noted must belong to the seed used below.
    seenGeneration = s.generation;
    if (s.seeded) Local.seed(s.seed);
  }
  return Local;
}

void ThreadSafeRandom::Seed(std::uint32_t seed) {
  SeedState& s = State();
  std::lock_guard lock(s.mutex);
  s.seeded = true;
  s.seed = seed;
  g_generation.store(++s.generation, std::memory_order_release);
}

void ThreadSafeRandom::Unseed() {
  SeedState& s = State();
  std::lock_guard lock(s.mutex);
  s.seeded = false;
  g_generation.store(++s.generation, std::memory_order_release);
}
