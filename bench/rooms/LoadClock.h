#pragma once

#include <time.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>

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

// Seconds this process's threads, those alive now, have spent runnable but waiting for a core.
// A server that waits much of a second shares its cores with other work, which then sets its
// latency.
inline double ProcessRunQueueSeconds() {
  double seconds = 0;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    std::ifstream stat(task.path() / "schedstat");
    unsigned long long running = 0, waiting = 0;
    if (stat >> running >> waiting) seconds += static_cast<double>(waiting) / 1e9;
  }
  return seconds;
}
