#include "services/cloud/server/FifoMutex.h"

namespace services {

void FifoMutex::lock() {
  // Shared with the queue, so that the signal outlives a waiter gone before it returned.
  thread_local const auto mine = std::make_shared<Waiter>();
  {
    std::lock_guard guard(mutex_);
    if (!held_) {
      held_ = true;
      return;
    }
    waiters_.push_back(mine);
  }
  std::unique_lock wait(mine->mutex);
  mine->cv.wait(wait, [&] { return mine->granted; });
  mine->granted = false;
}

void FifoMutex::unlock() {
  std::shared_ptr<Waiter> next;
  {
    std::lock_guard guard(mutex_);
    if (waiters_.empty()) {
      held_ = false;
      return;
    }
    // Ownership passes straight to the oldest waiter; the lock never looks free in between.
    next = std::move(waiters_.front());
    waiters_.pop_front();
  }
  {
    std::lock_guard grant(next->mutex);
    next->granted = true;
  }
  next->cv.notify_one();
}

}  // namespace services
