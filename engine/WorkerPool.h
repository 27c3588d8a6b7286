#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// The small pool that runs routines hopped off the main thread. Held mode (deterministic runs)
// keeps one worker idle until RunUntilIdle releases the queue, so work never overlaps the main
// thread and always runs in submission order.
class WorkerPool {
 public:
  WorkerPool(int threads, bool held);
  ~WorkerPool();  // runs what is still queued, then joins
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // From any thread.
  void Submit(std::function<void()> job);
  // Blocks until the queue is empty and every worker idle, work submitted by jobs included.
  // In held mode this is the only time jobs run.
  void RunUntilIdle();

  bool held() const { return held_; }
  int threads() const { return static_cast<int>(threads_.size()); }
  // True on a thread of any worker pool.
  static bool OnWorkerThread();

 private:
  void Loop();

  const bool held_;
  std::mutex mutex_;
  std::condition_variable wake_;  // workers: work or stop
  std::condition_variable idle_;  // RunUntilIdle: queue empty, nobody busy
  std::deque<std::function<void()>> queue_;
  std::size_t busy_ = 0;
  bool released_ = false;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace engine
