#pragma once

#include <cstdint>
#include <random>

// One random generator per thread, so that shuffles on worker threads need no lock.
class ThreadSafeRandom {
 public:
  ThreadSafeRandom() = delete;

  // The calling thread's generator, made on the thread's first call.
  static std::mt19937& ThisThreadsRandom();

  // The seed a thread's generator starts from: the milliseconds since the system started times
  // the current time's millisecond (0-999), wrapping in 32 bits.
  static std::uint32_t NewSeed();

  // A seeded run: every thread's generator, the workers' included, starts again from `seed` at
  // its next draw, so what the threads draw repeats with the seed.
  static void Seed(std::uint32_t seed);
  // Threads made from now on start from NewSeed again; generators already made keep their state.
  static void Unseed();
};
