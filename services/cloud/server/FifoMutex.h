#pragma once

#include <condition_variable>
#include <deque>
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
  struct Waiter {
    std::condition_variable cv;
    bool granted = false;
  };

  std::mutex mutex_;
  std::deque<Waiter*> waiters_;
  bool held_ = false;
};

}  // namespace services
