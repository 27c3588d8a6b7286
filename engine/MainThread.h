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

  // Completions of work started on the main thread (a backend call, say). Reserve() is called
  // when the work starts and hands back the way its result comes home; call it once, from any
  // thread, with what the main thread should run. A delivery dropped uncalled counts as called
  // with nothing to run.
  //
  // Outside a lockstep run a delivery is a plain Post. In a lockstep run each frame first waits
  // for every completion reserved before the frame began and runs them in the order they were
  // reserved, so a result lands at the same frame however long the work took.
  using Delivery = std::function<void(std::function<void()>)>;
  static Delivery Reserve();
  static void SetLockstep(bool on);
  static bool Lockstep();
  // The engine marks the start of each frame: what is reserved from here on belongs to the next.
  static void BeginFrame();
  // Blocks until the completions due this frame are in, then runs them; returns how many ran
  // work. Main thread only (the routine scheduler's drain calls it).
  static int RunCompletions();
};

}  // namespace engine
