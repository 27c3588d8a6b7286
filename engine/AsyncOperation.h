#pragma once

#include <functional>
#include <vector>

namespace engine {

// Progress of something that completes on a later frame (an async scene load). Routines can
// co_await a std::shared_ptr<AsyncOperation>.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  // A scene load stops at 0.9 until this is true.
  bool allowSceneActivation = true;
  int priority = 0;

  void OnCompleted(std::function<void(AsyncOperation&)> callback);

  // For the engine.
  void SetProgress(float p) { progress_ = p; }
  void Complete();

 private:
  float progress_ = 0.0f;
  bool done_ = false;
  std::vector<std::function<void(AsyncOperation&)>> completed_;
};

}  // namespace engine
