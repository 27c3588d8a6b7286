/*
 * Runs queued jobs on its own threads, started in submission order. One mutex guards the queue,
 * the busy count and the flags; wake_ rouses workers and idle_ reports that nothing is queued or
 * running. A held pool has a single worker that sleeps until RunUntilIdle releases it or shutdown
 * begins.
 */
#include "engine/WorkerPool.h"

#include "engine/Log.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

namespace engine {
namespace {
thread_local bool onWorker = false;
}  // namespace

WorkerPool::WorkerPool(int threads, bool held) : held_(held) {
  const int count = held ? 1 : std::max(1, threads);
  threads_.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) threads_.emplace_back([this] { Loop(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // Workers leave Loop only on an empty queue, so jobs still queued run before the join returns.
  for (auto& t : threads_) t.join();
}

void WorkerPool::Submit(std::function<void()> job) {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
    wake = !held_ || released_ || stopping_;
  }
  if (wake) wake_.notify_one();
}

void WorkerPool::RunUntilIdle() {
  std::unique_lock lock(mutex_);
  // Most frames hop nothing: leave the held worker asleep.
  if (queue_.empty() && busy_ == 0) return;
  released_ = true;
  wake_.notify_all();
  // Waiting frees the mutex for the workers. Jobs submitted by running jobs are drained too. Must
  // not be called from a job, whose own busy count would block it.
  idle_.wait(lock, [this] { return queue_.empty() && busy_ == 0; });
  released_ = false;
}

bool WorkerPool::OnWorkerThread() { return onWorker; }

void WorkerPool::Loop() {
  onWorker = true;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] {
      return stopping_ || (!queue_.empty() && (!held_ || released_));
    });
    if (queue_.empty()) {
      if (stopping_) return;
      continue;
    }
    std::function<void()> job = std::move(queue_.front());
    queue_.pop_front();
    // Counted before unlocking, so an emptied queue is not mistaken for idle.
    ++busy_;
    lock.unlock();
    try {
      job();
    } catch (const std::exception& e) {
      Log::Error(std::string("Worker job failed: ") + e.what());
    } catch (...) {
      Log::Error("Worker job failed with an unknown exception");
    }
    // Destroys the job's captures outside the lock and before idle is reported.
    job = nullptr;
    lock.lock();
    --busy_;
    if (queue_.empty() && busy_ == 0) idle_.notify_all();
  }
}

}  // namespace engine
