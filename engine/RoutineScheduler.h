#pragma once

#include "engine/Messages.h"
#include "engine/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Component;

// Runs the routines and delayed calls of one Engine. The Engine's frame calls the Run* steps;
// components reach it through their StartCoroutine / Invoke methods.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(bool deterministic, int workerThreads);
  ~RoutineScheduler();  // destroys every routine frame and joins the workers

  RoutineHandle Start(Component& owner, Routine routine, std::string name = {});
  void Stop(const RoutineHandle& handle);
  void Stop(const Component& owner, std::string_view name);
  void StopAll(const Component& owner);  // deactivation and destruction
  int RunningCount(const Component& owner) const;

  void Invoke(Component& owner, std::string method, float delaySeconds, float repeatRate = -1.0f);
  void CancelInvoke(const Component& owner);
  void CancelInvoke(const Component& owner, std::string_view method);
  bool IsInvoking(const Component& owner) const;
  bool IsInvoking(const Component& owner, std::string_view method) const;
  void Forget(const Component& owner);  // the component is being destroyed: drop everything

  enum class Phase {
    AfterFixedUpdate,  // WaitForFixedUpdate
    AfterUpdate,       // next frame, waits in scaled / real seconds, predicates, async ops, invokes
    EndOfFrame,        // WaitForEndOfFrame
  };
  void Run(Phase phase);
  // Runs work posted to the main thread and routines hopping back with ToMain(). In
  // deterministic mode, first runs every pending ToWorker() hop on the single worker and waits
  // for the worker to go idle, so a run is reproducible.
  void DrainMainQueue();

  bool deterministic() const;

  // Engine time as the scheduler reads it: engine::Time by default. Tests of the scheduler on
  // its own supply their own. frameCount must change between one frame's Update and the next.
  struct Clock {
    std::function<int()> frameCount;
    std::function<float()> time;      // scaled
    std::function<float()> realtime;  // unscaled, since start-up
  };
  void SetClock(Clock clock);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
