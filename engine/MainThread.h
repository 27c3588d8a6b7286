#pragma once

#include <functional>

namespace engine {

// The main thread's queue, drained once a frame by the engine. Post from any thread.
class MainThread {
 public:
  static void Post(std::function<void()> work);
  static bool IsMainThread();
  // Debug builds abort with a message when an engine object is touched off the main thread.
  // Before any thread is bound there is no main thread to check against, and nothing aborts.
  static void AssertMainThread(const char* what);
  // The thread that constructs the Engine becomes the main thread.
  static void BindToCurrentThread();

  // Runs the work posted before this call, in posting order; work posted while it runs waits
  // for the next call. An exception escaping one piece of work is logged and ends that piece
  // only. Returns how many ran. Main thread only (the routine scheduler's drain calls it).
  static int RunPosted();
};

}  // namespace engine
