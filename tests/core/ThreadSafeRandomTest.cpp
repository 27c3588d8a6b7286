/*
 * Checks that a seed set on one thread governs the draws of other threads too, whether they drew
 * before it or started after it. A worker draws four unseeded numbers, then trades places with the
 * main thread through a mutex, a step flag and a condition variable, and draws again once the seed
 * is 42. The seeded draws are compared with a plain std::mt19937 given the same number.
 */
#include "core/ThreadSafeRandom.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace {

std::vector<std::uint32_t> Draws(int count) {
  std::vector<std::uint32_t> out;
  for (int i = 0; i < count; ++i) out.push_back(static_cast<std::uint32_t>(ThreadSafeRandom::ThisThreadsRandom()()));
  return out;
}

std::vector<std::uint32_t> DrawsOnAWorker(int count) {
  std::vector<std::uint32_t> out;
  std::thread([&] { out = Draws(count); }).join();
  return out;
}

// A worker that drew before the seed was set follows it as well as one made after.
TEST(ThreadSafeRandomSeed, EveryThreadsGeneratorFollowsTheRunsSeed) {
  std::vector<std::uint32_t> before;
  std::vector<std::uint32_t> afterFirstSeed;
  std::vector<std::uint32_t> afterSecondSeed;
  std::thread worker;
  {
    std::mutex m;
    std::condition_variable cv;
    int step = 0;
    worker = std::thread([&] {
      before = Draws(4);
      std::unique_lock lock(m);
      step = 1;
      cv.notify_all();
      cv.wait(lock, [&] { return step == 2; });
      afterFirstSeed = Draws(4);
    });
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return step == 1; });
    ThreadSafeRandom::Seed(42);
    step = 2;
    cv.notify_all();
    lock.unlock();
    // The worker still waits on the lock, the flag and the signal: they must outlive it.
    worker.join();
  }
  const std::vector<std::uint32_t> mainDraws = Draws(4);
  afterSecondSeed = DrawsOnAWorker(4);
  // Setting the same seed again restarts the sequence, so a second new worker repeats the first
  // one's four numbers.
  ThreadSafeRandom::Seed(42);
  EXPECT_EQ(DrawsOnAWorker(4), afterSecondSeed);

  std::mt19937 expected(42);
  std::vector<std::uint32_t> fromSeed;
  for (int i = 0; i < 4; ++i) fromSeed.push_back(static_cast<std::uint32_t>(expected()));
  EXPECT_EQ(afterFirstSeed, fromSeed);
  EXPECT_EQ(mainDraws, fromSeed);
  EXPECT_EQ(afterSecondSeed, fromSeed);
  EXPECT_NE(before, fromSeed);
  // The seed reaches beyond this test's own threads, so it must not stay set for later tests.
  ThreadSafeRandom::Unseed();
}

}  // namespace
