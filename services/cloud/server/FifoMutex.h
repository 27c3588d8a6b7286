#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

namespace services {

// A lock handed over in arrival order. Writers queue on the store's one write lock; with a
// plain mutex a few of them could wait far longer than the rest, which is what a latency
// percentile sees.
class FifoMutex {
 public:
  void lock();
  void unlock();

 private:
  // Each thread waits on a signal of its own, given after the queue's lock is let go: woken
  // while it is held, the waiter would only wait again for it, two more context switches on
  // a busy core.
  struct Waiter {
    std::mutex mutex;
    std::condition_variable cv;
    bool granted = false;
  };

  std::mutex mutex_;
  std::deque<std::shared_ptr<Waiter>> waiters_;
  bool held_ = false;
};

}  // namespace services
