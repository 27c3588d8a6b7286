/*
 * Turns a co_await into data for the scheduler. await_ready decides whether the wait is over
 * already; if not, await_suspend copies the wait into the routine's task, and control returns to
 * whoever resumed the frame. Nothing is queued here: the scheduler reads the task afterwards and
 * does that.
 */
#include "engine/Routine.h"

#include "engine/AsyncOperation.h"
#include "engine/RoutineTask.h"
#include "engine/WorkerPool.h"

namespace engine {

namespace detail {
bool OnRoutineWorkerThread() noexcept { return WorkerPool::OnWorkerThread(); }
}  // namespace detail

bool RoutineWait::await_ready() const {
  using detail::WaitKind;
  // Predicates and operations belong to the main thread: on a worker they are not looked at
  // here, the routine goes home and they are checked there.
  const bool onWorker = detail::OnRoutineWorkerThread();
  switch (kind_) {
    // An empty predicate, routine or operation counts as fulfilled, so the wait does not suspend.
    case WaitKind::Until: return !predicate_ || (!onWorker && predicate_());
    case WaitKind::While: return !predicate_ || (!onWorker && !predicate_());
    case WaitKind::Routine: return !routine_ || !routine_->running.load(std::memory_order_acquire);
    case WaitKind::Operation: return !operation_ || (!onWorker && operation_->isDone());
    case WaitKind::ToWorker: return onWorker;
    case WaitKind::ToMain: return !onWorker;
    // Time and frame waits always suspend, WaitForSeconds(0) included.
    default: return false;
  }
}

void RoutineWait::await_suspend(std::coroutine_handle<detail::RoutinePromise> frame) noexcept {
  using detail::WaitKind;
  detail::RoutineTask& task = *frame.promise().task;
  // The innermost frame, which may be nested in the root; the next resume has to continue there.
  task.leaf = frame;
  task.kind = kind_;
  task.seconds = seconds_;
  switch (kind_) {
    case WaitKind::Until:
    case WaitKind::While: task.predicate = std::move(predicate_); break;
    case WaitKind::Routine: task.awaited = std::move(routine_); break;
    case WaitKind::Operation: task.operation = std::move(operation_); break;
    default: break;
  }
}

bool RoutineHandle::IsRunning() const noexcept {
  return token_ && token_->running.load(std::memory_order_acquire);
}

RoutineWait RoutineHandle::operator co_await() const {
  RoutineWait wait(detail::WaitKind::Routine);
  // Sharing the token keeps its running flag readable after the awaited routine's task is freed.
  wait.routine_ = token_;
  return wait;
}

RoutineWait operator co_await(const std::shared_ptr<AsyncOperation>& operation) {
  RoutineWait wait(detail::WaitKind::Operation);
  wait.operation_ = operation;
  return wait;
}

}  // namespace engine
