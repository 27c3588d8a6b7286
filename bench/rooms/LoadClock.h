#pragma once

#include <time.h>

#include <chrono>
#include <cstdint>

// The one clock every process of a run shares (the system's monotonic clock), so that a time
// stamped by one bot can be read by another bot in another process.
inline std::int32_t StampMicros() {
  return static_cast<std::int32_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch()).count() &
      0x7fffffff);
}

inline double MillisSince(std::int32_t stamp) {
  return static_cast<double>((StampMicros() - stamp) & 0x7fffffff) / 1000.0;
}

inline double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

inline double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}
