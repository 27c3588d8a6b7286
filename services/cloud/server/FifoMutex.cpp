#include "services/cloud/server/FifoMutex.h"

namespace services {

void FifoMutex::lock() {
  std::unique_lock guard(mutex_);
  if (!held_) {
    held_ = true;
    return;
  }
  Waiter waiter;
  waiters_.push_back(&waiter);
  waiter.cv.wait(guard, [&] { return waiter.granted; });
}

void FifoMutex::unlock() {
  std::lock_guard guard(mutex_);
  if (waiters_.empty()) {
    held_ = false;
    return;
  }
  // Ownership passes straight to the oldest waiter; the lock never looks free in between.
  Waiter* next = waiters_.front();
  waiters_.pop_front();
  next->granted = true;
  next->cv.notify_one();
}

}  // namespace services
