#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <typeinfo>

namespace engine {

class RoutineScheduler;

struct EngineOptions {
  // Fixed frame delta and single-worker hops drained at a fixed point of the frame, so a run
  // with the same inputs and seed is reproducible.
  bool deterministic = false;
  float fixedFrameDelta = 1.0f / 60.0f;
  int workerThreads = 2;
  // A reproducible run of the whole program (implies deterministic): the device and monotonic
  // clocks follow the simulated frames, and every completion reserved through
  // MainThread::Reserve (backend answers) is waited for and delivered at the first drain after
  // the frame it was started in, so no result depends on how fast anything answered.
  bool lockstep = false;
  std::uint32_t randomSeed = 0;  // 0: seeded from the clock (deterministic runs use 1)
};

// The running engine: objects, scenes, time, routines, the main-thread queue and the worker
// pool. One exists at a time (tests make one per test); static engine calls act on it.
//
// A frame: fixed steps (0.02 s each, as many as scaled time asks), Update of every enabled
// component in creation order (Start first for new ones), routines that are due, LateUpdate,
// the main-thread queue, end-of-frame routines, destruction of what was destroyed this frame,
// then pending scene loads.
class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();  // destroys every object (OnDisable, OnDestroy) and stops the workers
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  const EngineOptions& options() const { return options_; }

  // One frame: the fixed delta in deterministic mode, else the real time since the last frame.
  void Step();
  void Step(float unscaledDeltaSeconds);

  // OnApplicationQuit to every component, then quitRequested() is true. Application::Quit()
  // leads here at the end of the frame it was asked in.
  void Quit();
  bool quitRequested() const;
  // OnApplicationPause(paused) to every component; Application::NotifyPause leads here.
  void SetPaused(bool paused);

  RoutineScheduler& routines();

  // Extension points for layers above the core (physics steps in the fixed step, the audio and
  // input layers update once a frame). Called in registration order.
  using Hook = std::function<void()>;
  int AddFixedStepHook(Hook hook);  // after every component's FixedUpdate
  int AddPreUpdateHook(Hook hook);  // before Update (input reads its injected state here)
  int AddLateFrameHook(Hook hook);  // after LateUpdate
  void RemoveHook(int id);

  // Per-engine state of the layers above (the physics world, nav meshes, audio records), made
  // on first use and destroyed with the engine after every object is gone.
  // Services go in the reverse order of their completed construction, so one made inside
  // another's constructor outlives it.
  template <class T>
  T& Service() {
    const std::type_index type(typeid(T));
    if (void* existing = FindService(type)) return *static_cast<T*>(existing);
    return *static_cast<T*>(AddService(type, std::make_shared<T>()));
  }

 private:
  void* FindService(std::type_index type) const;
  void* AddService(std::type_index type, std::shared_ptr<void> service);
  struct Impl;
  EngineOptions options_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
