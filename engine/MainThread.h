#pragma once

#include <functional>

namespace engine {

// The main thread's queue, drained once a frame by the engine. Post from any thread.
class MainThread {
 public:
  static void Post(std::function<void()> work);
  static bool IsMainThread();
  // Debug builds abort with a message when an engine object is touched off the main thread.
  static void AssertMainThread(const char* what);
  // The thread that constructs the Engine becomes the main thread.
  static void BindToCurrentThread();
};

}  // namespace engine
