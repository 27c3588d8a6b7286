#include "engine/AsyncOperation.h"

#include <utility>

namespace engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
  if (!callback) return;
  if (done_) {
    callback(*this);
    return;
  }
  completed_.push_back(std::move(callback));
}

void AsyncOperation::Complete() {
  if (done_) return;
  progress_ = 1.0f;
  done_ = true;
  std::vector<std::function<void(AsyncOperation&)>> callbacks;
  callbacks.swap(completed_);
  for (auto& callback : callbacks) callback(*this);
}

}  // namespace engine
