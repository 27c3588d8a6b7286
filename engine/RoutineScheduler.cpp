/*
 * Runs routines and delayed method calls for components. Start makes a RoutineTask and resumes it
 * at once; after each resume Settle looks at how the frame stopped and ends the task, sends it to
 * the worker pool or puts it in one of three wait lists. Run goes through the list of its phase
 * and resumes what is due, while DrainMainQueue brings back tasks that were on a worker. Frames
 * are destroyed and the lists changed on the main thread; workers only resume a frame and post its
 * return. Stopping a routine may therefore only mark it, and its task is freed later.
 */
#include "engine/RoutineScheduler.h"

#include "engine/AsyncOperation.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/RoutineTask.h"
#include "engine/Time.h"
#include "engine/WorkerPool.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

using detail::RoutineTask;
using detail::RoutineToken;
using detail::WaitKind;
using Place = RoutineTask::Place;

namespace {

// One pending Invoke. It is called in a pass whose frame is later than frameStamp and whose time
// has reached due. Cancelling only sets the flag, because the records may be in the middle of
// RunInvokes, which sweeps them out at its end.
struct InvokeRecord {
  Component* owner;
  std::shared_ptr<detail::LifeToken> ownerLife;
  std::string method;
  float due;
  float rate;  // > 0 repeats
  int frameStamp;
  bool cancelled = false;
};

// The demangled name is allocated with malloc and must go back through free; when demangling
// fails, the raw name is used.
std::string ClassName(const Component& c) {
  const char* raw = typeid(c).name();
  int status = 0;
  char* pretty = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
  std::string out = status == 0 && pretty ? pretty : raw;
  std::free(pretty);
  return out;
}

std::string Describe(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

// No token at all counts as alive.
bool Alive(const std::shared_ptr<detail::LifeToken>& life) { return !life || life->alive; }

}  // namespace

struct RoutineScheduler::Impl {
  Impl(bool deterministicMode, int workerThreads)
      : deterministic(deterministicMode),
        pool(std::make_unique<WorkerPool>(workerThreads, deterministicMode)) {
    clock.frameCount = [] { return Time::frameCount(); };
    clock.time = [] { return Time::time(); };
    clock.realtime = [] { return Time::realtimeSinceStartup(); };
  }
  ~Impl();

  const bool deterministic;
  std::unique_ptr<WorkerPool> pool;
  Clock clock;
  // Work posted back to the main thread holds this weakly, so it does nothing once we are gone.
  std::shared_ptr<int> life = std::make_shared<int>(0);
  bool shuttingDown = false;

  // Owns the tasks; the lists below hold plain pointers. A task must be out of its wait list
  // before it is freed.
  std::vector<std::unique_ptr<RoutineTask>> tasks;
  std::unordered_map<const Component*, std::vector<RoutineTask*>> byOwner;  // running only
  std::vector<RoutineTask*> afterUpdate;
  std::vector<RoutineTask*> fixedUpdate;
  std::vector<RoutineTask*> endOfFrame;
  // The list a RunList pass is working through, empty between passes.
  std::vector<RoutineTask*> scratch;
  std::vector<InvokeRecord> invokes;
  // Stopped routines left in the fixed-step list, which no pass visits while time stands still.
  std::size_t goneFromFixedUpdate = 0;

  // Engine time read once per pass; outside a pass it is read when needed.
  bool inPass = false;
  int frame = 0;
  float now = 0.0f;
  float real = 0.0f;

  void ReadClock() {
    frame = clock.frameCount();
    now = clock.time();
    real = clock.realtime();
  }
  // Within a pass the values read at its start stay in force, so waits begun in one pass share the
  // same time.
  void ReadClockOutsidePass() {
    if (!inPass) ReadClock();
  }

  RoutineTask* Add(Component& owner, Routine::Frame frame, std::string name);
  void Free(RoutineTask* t);
  void MarkEnded(RoutineTask* t);
  static void DestroyFrame(RoutineTask* t);
  void End(RoutineTask* t);
  void Kill(RoutineTask* t);
  void Resume(RoutineTask* t);
  void Settle(RoutineTask* t);
  void Register(RoutineTask* t);
  void Submit(RoutineTask* t);
  void PostBack(RoutineTask* t);
  void Arrive(RoutineTask* t);
  bool Due(RoutineTask& t) const;
  void RunList(std::vector<RoutineTask*>& list, bool checkDue);
  void RunInvokes();
  void PruneFixedUpdate();
  void Fail(RoutineTask* t, const std::string& why);
  std::string Label(const RoutineTask& t) const;
};

// Order matters: first the posted returns are made void, then the tasks are marked stopped, then
// the pool is shut down, and only after that are the frames destroyed. Clearing token->task keeps
// handles that outlive the scheduler from leading to freed tasks.
RoutineScheduler::Impl::~Impl() {
  shuttingDown = true;
  life.reset();
  for (auto& t : tasks) {
    t->stopped.store(true, std::memory_order_release);
    if (t->token) {
      t->token->running.store(false, std::memory_order_release);
      t->token->task = nullptr;
    }
  }
  // Jobs still queued see their routine stopped and do not resume it; running ones finish their
  // slice. After this no other thread touches a frame.
  pool.reset();
  for (auto& t : tasks) DestroyFrame(t.get());
}

// Root and leaf start as the same frame; leaf moves when a nested routine suspends. The plain
// pointer stays good when the vector grows, because the task itself is on the heap.
RoutineTask* RoutineScheduler::Impl::Add(Component& owner, Routine::Frame frame, std::string name) {
  auto task = std::make_unique<RoutineTask>();
  RoutineTask* t = task.get();
  t->root = frame;
  t->leaf = frame;
  t->owner = &owner;
  t->ownerLife = owner.LifeToken();
  t->name = std::move(name);
  t->token = std::make_shared<RoutineToken>();
  t->token->task = t;
  t->slot = tasks.size();
  frame.promise().task = t;
  tasks.push_back(std::move(task));
  byOwner[&owner].push_back(t);
  return t;
}

// Removes in constant time by swapping with the last task, whose slot is then corrected. With four
// tasks, freeing slot 1 moves the task of slot 3 there and sets its slot to 1. The order of tasks
// is not kept.
void RoutineScheduler::Impl::Free(RoutineTask* t) {
  const std::size_t slot = t->slot;
  if (slot != tasks.size() - 1) {
    std::swap(tasks[slot], tasks.back());
    tasks[slot]->slot = slot;
  }
  tasks.pop_back();
}

void RoutineScheduler::Impl::MarkEnded(RoutineTask* t) {
  // token->task is non-null exactly until the routine is marked ended, so a second call does
  // nothing.
  if (!t->token->task) return;
  t->token->task = nullptr;
  t->token->running.store(false, std::memory_order_release);
  auto it = byOwner.find(t->owner);
  // StopAll has removed the owner's entry before it gets here.
  if (it == byOwner.end()) return;
  auto& list = it->second;
  list.erase(std::remove(list.begin(), list.end(), t), list.end());
  if (list.empty()) byOwner.erase(it);
}

void RoutineScheduler::Impl::DestroyFrame(RoutineTask* t) {
  // Destroying the root also destroys nested frames, since each is owned by a Nested object in its
  // caller's frame. The exchange makes a second call harmless to the frame.
  if (Routine::Frame frame = std::exchange(t->root, {})) frame.destroy();
  t->predicate = nullptr;
  t->awaited.reset();
  t->operation.reset();
}

// Marks the routine first, because destroying the frame runs destructors of its locals, and a Stop
// made from one of them must find the routine already ended. t is freed on return.
void RoutineScheduler::Impl::End(RoutineTask* t) {
  MarkEnded(t);
  DestroyFrame(t);
  Free(t);
}

// Stops a routine without freeing its task. A waiting one loses its frame now but stays in its
// list as Gone until a pass or PruneFixedUpdate drops it; freeing it here would leave a dangling
// pointer in the list. In other states only the flag is set, and Settle ends the task later.
void RoutineScheduler::Impl::Kill(RoutineTask* t) {
  if (!t->token->task) return;
  MarkEnded(t);
  t->stopped.store(true, std::memory_order_release);
  // A routine being resumed, on a worker or on its way back is ended where it next stops.
  if (t->place == Place::Waiting) {
    t->place = Place::Gone;
    if (t->kind == WaitKind::FixedUpdate) ++goneFromFixedUpdate;
    DestroyFrame(t);
  }
}

// Frees the stopped tasks without resuming the others, which keep their order.
void RoutineScheduler::Impl::PruneFixedUpdate() {
  std::erase_if(fixedUpdate, [this](RoutineTask* t) {
    if (t->place != Place::Gone) return false;
    Free(t);
    return true;
  });
  goneFromFixedUpdate = 0;
}

std::string RoutineScheduler::Impl::Label(const RoutineTask& t) const {
  // The owner may be gone by now, so it is looked at only while its token says alive.
  std::string who = Alive(t.ownerLife) ? ClassName(*t.owner) : std::string("a destroyed component");
  if (t.name.empty()) return "A routine of " + who;
  return "Routine \"" + t.name + "\" of " + who;
}

void RoutineScheduler::Impl::Fail(RoutineTask* t, const std::string& why) {
  // The label is built before End, which frees t.
  Log::Error(Label(*t) + " failed: " + why);
  End(t);
}

// Continues the innermost frame and sorts out where it stopped. The task may be freed by the time
// this returns, so callers must not touch t afterwards.
void RoutineScheduler::Impl::Resume(RoutineTask* t) {
  t->place = Place::Running;
  // The objects of the finished wait are released first, since the frame's next await_suspend
  // stores new ones in the same fields.
  if (t->predicate) t->predicate = nullptr;
  if (t->awaited) t->awaited.reset();
  if (t->operation) t->operation.reset();
  t->leaf.resume();
  Settle(t);
}

void RoutineScheduler::Impl::Settle(RoutineTask* t) {
  // Checked before the stop flag, so an exception from a routine that was stopped while it ran is
  // still logged. Only the root's error counts: one from a nested routine is rethrown in its
  // caller and may be caught there.
  if (t->root.done()) {
    if (const std::exception_ptr error = t->root.promise().error) {
      Fail(t, Describe(error));
    } else {
      End(t);
    }
    return;
  }
  if (t->stopped.load(std::memory_order_relaxed) || !Alive(t->ownerLife) || shuttingDown) {
    End(t);
    return;
  }
  switch (t->kind) {
    case WaitKind::ToWorker: Submit(t); return;
    case WaitKind::ToMain: PostBack(t); return;
    default: Register(t); return;
  }
}

// Puts a suspended task in the list its wait belongs to. For WaitForSeconds(0.5) at time 10 in
// frame 100 the deadline is 10.5 and the stamp 100, so it can resume from frame 101 on once the
// time is reached. A negative delay counts as 0.
void RoutineScheduler::Impl::Register(RoutineTask* t) {
  t->place = Place::Waiting;
  switch (t->kind) {
    // These two lists need no stamp: a running pass has swapped its list away, so a task added
    // meanwhile waits for the next pass of that phase.
    case WaitKind::FixedUpdate: fixedUpdate.push_back(t); return;
    case WaitKind::EndOfFrame: endOfFrame.push_back(t); return;
    case WaitKind::Seconds:
      ReadClockOutsidePass();
      t->deadline = now + std::max(0.0f, t->seconds);
      break;
    case WaitKind::SecondsRealtime:
      ReadClockOutsidePass();
      t->deadline = real + std::max(0.0f, t->seconds);
      break;
    default:
      if (!inPass) frame = clock.frameCount();
      break;
  }
  t->frameStamp = frame;
  afterUpdate.push_back(t);
}

void RoutineScheduler::Impl::Submit(RoutineTask* t) {
  // Set before the job is handed over, so a Stop from now on only raises the flag and leaves the
  // frame to the worker.
  t->place = Place::Worker;
  pool->Submit([this, t, alive = std::weak_ptr<int>(life)] {
    // A routine stopped while queued is not resumed, but its return is posted all the same, so
    // that the main thread can destroy its frame and free its task.
    if (!t->stopped.load(std::memory_order_acquire)) t->leaf.resume();
    MainThread::Post([this, t, alive] {
      // Neither this nor t may be used before the lock succeeds; once the scheduler is gone, both
      // are dangling.
      if (alive.lock()) Arrive(t);
    });
  });
}

void RoutineScheduler::Impl::PostBack(RoutineTask* t) {
  t->place = Place::Returning;
  MainThread::Post([this, t, alive = std::weak_ptr<int>(life)] {
    if (alive.lock()) Arrive(t);
  });
}

void RoutineScheduler::Impl::Arrive(RoutineTask* t) {
  t->place = Place::Running;
  // Being here is all that ToMain waits for, so the routine goes on directly. Other waits begun on
  // a worker are registered by Settle only now: WaitForSeconds(2) counts its two seconds from this
  // arrival, not from the co_await.
  if (t->kind == WaitKind::ToMain && !t->root.done() &&
      !t->stopped.load(std::memory_order_relaxed) && Alive(t->ownerLife)) {
    Resume(t);
    return;
  }
  Settle(t);
}

// The frame test keeps time and predicate waits from ending in the frame they began in, and comes
// first so that a predicate is not called before then. Waits for a routine or an operation have no
// such test. A predicate may throw; RunList turns that into a failure of its routine.
bool RoutineScheduler::Impl::Due(RoutineTask& t) const {
  switch (t.kind) {
    case WaitKind::NextFrame: return frame > t.frameStamp;
    case WaitKind::Seconds: return frame > t.frameStamp && now >= t.deadline;
    case WaitKind::SecondsRealtime: return frame > t.frameStamp && real >= t.deadline;
    case WaitKind::Until: return frame > t.frameStamp && (!t.predicate || t.predicate());
    case WaitKind::While: return frame > t.frameStamp && (!t.predicate || !t.predicate());
    case WaitKind::Routine: return !t.awaited || !t.awaited->running.load(std::memory_order_acquire);
    case WaitKind::Operation: return !t.operation || t.operation->isDone();
    default: return true;
  }
}

// Visits each task that was in the list when the pass began. Swapping the list away first means
// that tasks which wait again during the pass land in the emptied list and are not visited twice.
// All passes share scratch, so one must not start inside another.
void RoutineScheduler::Impl::RunList(std::vector<RoutineTask*>& list, bool checkDue) {
  scratch.swap(list);
  for (std::size_t i = 0; i < scratch.size(); ++i) {
    RoutineTask* t = scratch[i];
    // Stopped while it waited, perhaps by a routine resumed earlier in this pass. Its frame is
    // already gone and only the task is left to free.
    if (t->place == Place::Gone) {
      Free(t);
      continue;
    }
    // The owner was destroyed without the routine being stopped; it ends here without running
    // again.
    if (!Alive(t->ownerLife)) {
      End(t);
      continue;
    }
    if (checkDue) {
      // Only the check is inside the try. Exceptions from the routine's own code are kept in its
      // promise and reported by Settle.
      bool due = false;
      try {
        due = Due(*t);
      } catch (const std::exception& e) {
        Fail(t, e.what());
        continue;
      } catch (...) {
        Fail(t, "unknown exception");
        continue;
      }
      if (!due) {
        list.push_back(t);
        continue;
      }
    }
    Resume(t);
  }
  scratch.clear();
}

void RoutineScheduler::Impl::RunInvokes() {
  // Calls added by the called methods lie beyond this count and are first looked at in the next
  // pass.
  const std::size_t count = invokes.size();
  for (std::size_t i = 0; i < count; ++i) {
    InvokeRecord& r = invokes[i];
    if (r.cancelled || frame <= r.frameStamp || now < r.due) continue;
    if (!Alive(r.ownerLife)) {
      r.cancelled = true;
      continue;
    }
    // The record is updated before the call. A one-shot call thus no longer counts as pending
    // inside its own method, which may Invoke itself again, and a cancel made there is not
    // overwritten.
    if (r.rate > 0.0f) {
      // Counted from the due time, not from now, so the rhythm does not drift. With due 1.0 and
      // rate 0.5, a call made late at 1.8 sets due to 1.5; the next frame calls again, catching up
      // by one call per frame.
      r.due += r.rate;
      r.frameStamp = frame;
    } else {
      r.cancelled = true;
    }
    Component* owner = r.owner;
    const std::string method = r.method;  // the call may add invokes and move the records
    const MessageTable* table = owner->Messages();
    const MessageTable::Entry* entry = table ? table->Find(method) : nullptr;
    if (!entry || !entry->call) continue;
    try {
      if (!entry->call(*owner, MessageArg{}))
        Log::Error("Invoke: " + ClassName(*owner) + "." + method + " takes an argument");
    } catch (const std::exception& e) {
      Log::Error("Invoke: " + ClassName(*owner) + "." + method + " failed: " + e.what());
    } catch (...) {
      Log::Error("Invoke: " + ClassName(*owner) + "." + method + " failed");
    }
  }
  std::erase_if(invokes, [](const InvokeRecord& r) { return r.cancelled; });
}

RoutineScheduler::RoutineScheduler(bool deterministic, int workerThreads)
    : impl_(std::make_unique<Impl>(deterministic, workerThreads)) {}

RoutineScheduler::~RoutineScheduler() = default;

bool RoutineScheduler::deterministic() const { return impl_->deterministic; }

void RoutineScheduler::SetClock(Clock clock) { impl_->clock = std::move(clock); }

// Runs the routine up to its first wait before returning. An invalid routine, or a scheduler that
// is shutting down, gives an empty handle, and a frame not taken over is destroyed with the
// parameter.
RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine, std::string name) {
  MainThread::AssertMainThread("RoutineScheduler::Start");
  if (impl_->shuttingDown || !routine.valid()) return {};
  RoutineTask* t = impl_->Add(owner, routine.Release(), std::move(name));
  // Made before Resume, because a routine without a wait has ended and its task is freed when
  // Resume returns. The handle then reads as not running.
  RoutineHandle handle(t->token);
  impl_->Resume(t);
  return handle;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  MainThread::AssertMainThread("RoutineScheduler::Stop");
  // A routine that has ended or was stopped before has no task, so stopping it again does nothing.
  if (impl_->shuttingDown || !handle.token_ || !handle.token_->task) return;
  impl_->Kill(handle.token_->task);
}

void RoutineScheduler::Stop(const Component& owner, std::string_view name) {
  MainThread::AssertMainThread("RoutineScheduler::Stop");
  if (impl_->shuttingDown) return;
  auto it = impl_->byOwner.find(&owner);
  if (it == impl_->byOwner.end()) return;
  // A copy, because Kill removes tasks from the original list and erases it when it becomes empty.
  // Kill does not free tasks, so the copied pointers stay good.
  const std::vector<RoutineTask*> running = it->second;
  for (RoutineTask* t : running)
    if (t->name == name) impl_->Kill(t);
}

void RoutineScheduler::StopAll(const Component& owner) {
  MainThread::AssertMainThread("RoutineScheduler::StopAll");
  if (impl_->shuttingDown) return;
  auto it = impl_->byOwner.find(&owner);
  if (it == impl_->byOwner.end()) return;
  const std::vector<RoutineTask*> running = std::move(it->second);
  // With the entry gone, MarkEnded need not search and shrink the list for each task.
  impl_->byOwner.erase(it);
  for (RoutineTask* t : running) impl_->Kill(t);
}

// Counts routines not yet marked ended; one stopped while on a worker is left out although its
// slice may still be running.
int RoutineScheduler::RunningCount(const Component& owner) const {
  auto it = impl_->byOwner.find(&owner);
  return it == impl_->byOwner.end() ? 0 : static_cast<int>(it->second.size());
}

// The method is looked up here to report a wrong name at once, and again by name at each call. The
// stamp puts the first call in a later frame even with no delay, and a rate of 0 or less means a
// single call.
void RoutineScheduler::Invoke(Component& owner, std::string method, float delaySeconds,
                              float repeatRate) {
  MainThread::AssertMainThread("RoutineScheduler::Invoke");
  if (impl_->shuttingDown) return;
  const MessageTable* table = owner.Messages();
  const MessageTable::Entry* entry = table ? table->Find(method) : nullptr;
  if (!entry) {
    Log::Error("Invoke: " + ClassName(owner) + " has no method \"" + method + "\"");
    return;
  }
  if (!entry->call) {
    Log::Error("Invoke: " + ClassName(owner) + "." + method + " is a routine; start it instead");
    return;
  }
  impl_->ReadClockOutsidePass();
  impl_->invokes.push_back(InvokeRecord{&owner, owner.LifeToken(), std::move(method),
                                        impl_->now + std::max(0.0f, delaySeconds), repeatRate,
                                        impl_->frame});
}

void RoutineScheduler::CancelInvoke(const Component& owner) {
  for (auto& r : impl_->invokes)
    if (r.owner == &owner) r.cancelled = true;
}

void RoutineScheduler::CancelInvoke(const Component& owner, std::string_view method) {
  for (auto& r : impl_->invokes)
    if (r.owner == &owner && r.method == method) r.cancelled = true;
}

bool RoutineScheduler::IsInvoking(const Component& owner) const {
  return std::any_of(impl_->invokes.begin(), impl_->invokes.end(),
                     [&](const InvokeRecord& r) { return !r.cancelled && r.owner == &owner; });
}

bool RoutineScheduler::IsInvoking(const Component& owner, std::string_view method) const {
  return std::any_of(impl_->invokes.begin(), impl_->invokes.end(), [&](const InvokeRecord& r) {
    return !r.cancelled && r.owner == &owner && r.method == method;
  });
}

// Drops what still refers to the component by plain pointer: its routines and its pending calls.
void RoutineScheduler::Forget(const Component& owner) {
  StopAll(owner);
  CancelInvoke(owner);
}

void RoutineScheduler::Run(Phase phase) {
  MainThread::AssertMainThread("RoutineScheduler::Run");
  Impl& s = *impl_;
  if (s.shuttingDown) return;
  // Read once, so that everything in this pass is judged by the same frame and times.
  s.ReadClock();
  s.inPass = true;
  switch (phase) {
    case Phase::AfterFixedUpdate:
      // The pass below frees the stopped tasks in this list itself, so the count starts again.
      s.goneFromFixedUpdate = 0;
      s.RunList(s.fixedUpdate, false);
      break;
    case Phase::AfterUpdate:
      // With no fixed steps running, stopped tasks would pile up in that list; this clears them
      // once more than 64 are counted.
      if (s.goneFromFixedUpdate > 64) s.PruneFixedUpdate();
      s.RunInvokes();
      s.RunList(s.afterUpdate, true);
      break;
    case Phase::EndOfFrame: s.RunList(s.endOfFrame, false); break;
  }
  s.inPass = false;
}

void RoutineScheduler::DrainMainQueue() {
  MainThread::AssertMainThread("RoutineScheduler::DrainMainQueue");
  // Queued jobs run here to their end first, so the returns they post are already in the queue
  // that is drained below.
  if (impl_->deterministic) impl_->pool->RunUntilIdle();
  const bool wasInPass = impl_->inPass;
  // Arriving routines may begin time waits. With the flag off these read the clock afresh instead
  // of using values left from a pass; the old state is put back for a drain called within one.
  impl_->inPass = false;
  MainThread::RunCompletions();
  MainThread::RunPosted();
  impl_->inPass = wasInPass;
}

}  // namespace engine
