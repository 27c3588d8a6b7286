#include "core/ThreadSafeRandom.h"

#include <chrono>
#include <cstdint>

std::uint32_t ThreadSafeRandom::NewSeed() {
  using namespace std::chrono;
  const auto sinceStart = static_cast<std::uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  const auto millisecond = static_cast<std::uint32_t>(
      duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() % 1000);
  return sinceStart * millisecond;
}

std::mt19937& ThreadSafeRandom::ThisThreadsRandom() {
  thread_local std::mt19937 Local(NewSeed());
  return Local;
}
