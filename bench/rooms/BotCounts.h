#pragma once

#include <cstdint>

// What bots count of a load, summed from threads to processes to the run.
struct BotCounts {
  std::uint64_t violations = 0, calls = 0, streams = 0, sentCalls = 0, sentStreams = 0;

  void Add(const BotCounts& other) {
    violations += other.violations;
    calls += other.calls;
    streams += other.streams;
    sentCalls += other.sentCalls;
    sentStreams += other.sentStreams;
  }
};
