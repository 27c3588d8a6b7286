#pragma once

// Routines: C++20 coroutines started on a component and ended with it.
//
//   engine::Routine Reload() {
//     co_await engine::WaitForSeconds(reloadTime);   // scaled time; 0 waits one frame
//     co_await engine::ToWorker();                    // long work off the main thread
//     ...                                             // no engine or widget calls here
//     co_await engine::ToMain();                      // resumes at the next main-queue drain
//   }
//   engine::RoutineHandle h = StartCoroutine(Reload());
//
// Awaitables: NextFrame(), WaitForSeconds(s), WaitForSecondsRealtime(s), WaitForEndOfFrame(),
// WaitForFixedUpdate(), WaitUntil(pred), WaitWhile(pred), ToWorker(), ToMain(); a Routine
// (runs nested on the same owner, the caller resumes as soon as it ends); a RoutineHandle
// (waits until that routine ends); a std::shared_ptr<AsyncOperation> (waits until it is done).
//
// A Routine does nothing until it is started; starting runs it at once up to its first wait.
// A routine ends when it returns, when it is stopped, or when its owner's object is deactivated
// or destroyed. Its frame, with its parameters and whatever locals are still alive, is destroyed
// on the main thread, even when it ends on a worker or its owner dies while it is on one (locals
// whose scope closes on a worker are destroyed there, as any code after ToWorker()).
// An exception that escapes a nested routine reaches its caller at the co_await; one that
// escapes the outermost routine is logged and ends that routine only.
//
// On a worker (after ToWorker()) only ToMain(), ToWorker() and nested routines keep running
// there; any other wait first carries the routine back to the main thread, where it starts.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class AsyncOperation;
class RoutineScheduler;

namespace detail {

struct RoutinePromise;
struct RoutineTask;   // one started routine; owned by its scheduler
struct RoutineToken;  // shared by a started routine and its handles

enum class WaitKind : unsigned char {
  NextFrame,
  Seconds,
  SecondsRealtime,
  EndOfFrame,
  FixedUpdate,
  Until,
  While,
  Routine,    // a RoutineHandle's routine ends
  Operation,  // an AsyncOperation is done
  ToWorker,
  ToMain,
};

bool OnRoutineWorkerThread() noexcept;

}  // namespace detail

// What a routine is waiting for. Made by the functions below; only co_await it.
class [[nodiscard]] RoutineWait {
 public:
  bool await_ready() const;
  void await_suspend(std::coroutine_handle<detail::RoutinePromise> frame) noexcept;
  void await_resume() const noexcept {}

 private:
  friend RoutineWait NextFrame() noexcept;
  friend RoutineWait WaitForSeconds(float seconds) noexcept;
  friend RoutineWait WaitForSecondsRealtime(float seconds) noexcept;
  friend RoutineWait WaitForEndOfFrame() noexcept;
  friend RoutineWait WaitForFixedUpdate() noexcept;
  friend RoutineWait WaitUntil(std::function<bool()> predicate);
  friend RoutineWait WaitWhile(std::function<bool()> predicate);
  friend RoutineWait ToWorker() noexcept;
  friend RoutineWait ToMain() noexcept;
  friend class RoutineHandle;
  friend RoutineWait operator co_await(const std::shared_ptr<AsyncOperation>& operation);

  explicit RoutineWait(detail::WaitKind kind, float seconds = 0.0f) noexcept
      : kind_(kind), seconds_(seconds) {}

  detail::WaitKind kind_;
  float seconds_;
  std::function<bool()> predicate_;
  std::shared_ptr<detail::RoutineToken> routine_;
  std::shared_ptr<AsyncOperation> operation_;
};

// The coroutine type of every routine. Movable, not copyable; it owns its frame until it is
// started (StartCoroutine) or awaited (nested), and destroys a frame that was never started.
class [[nodiscard]] Routine {
 public:
  using promise_type = detail::RoutinePromise;
  using Frame = std::coroutine_handle<detail::RoutinePromise>;

  Routine() noexcept = default;
  Routine(Routine&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      frame_ = std::exchange(other.frame_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  // False for a default-constructed or moved-from routine.
  bool valid() const noexcept { return static_cast<bool>(frame_); }
  explicit operator bool() const noexcept { return valid(); }

  // Awaiting a routine runs it nested: at once, on the caller's owner, and the caller goes on
  // when it ends (an exception it let escape is rethrown here).
  class Nested {
   public:
    explicit Nested(Frame child) noexcept : child_(child) {}
    Nested(Nested&& other) noexcept : child_(std::exchange(other.child_, {})) {}
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;
    Nested& operator=(Nested&&) = delete;
    ~Nested();

    bool await_ready() const noexcept { return !child_; }
    std::coroutine_handle<> await_suspend(Frame caller) noexcept;
    void await_resume();

   private:
    Frame child_;
  };
  Nested operator co_await() && noexcept { return Nested(std::exchange(frame_, {})); }
  Nested operator co_await() & noexcept { return Nested(std::exchange(frame_, {})); }

 private:
  friend struct detail::RoutinePromise;
  friend class RoutineScheduler;
  explicit Routine(Frame frame) noexcept : frame_(frame) {}
  Frame Release() noexcept { return std::exchange(frame_, {}); }
  void Reset() noexcept {
    if (frame_) std::exchange(frame_, {}).destroy();
  }

  Frame frame_;
};

// Names one started routine. Empty by default; stays valid (and not running) after the routine
// ends. Equal when both name the same start, or both are empty.
class RoutineHandle {
 public:
  RoutineHandle() noexcept = default;

  bool IsRunning() const noexcept;
  bool empty() const noexcept { return !token_; }

  friend bool operator==(const RoutineHandle&, const RoutineHandle&) noexcept = default;

  // Waits until the routine ends (at once when it is not running).
  RoutineWait operator co_await() const;

 private:
  friend class RoutineScheduler;
  explicit RoutineHandle(std::shared_ptr<detail::RoutineToken> token) noexcept
      : token_(std::move(token)) {}

  std::shared_ptr<detail::RoutineToken> token_;
};

// Resumes after the next frame's Update.
inline RoutineWait NextFrame() noexcept { return RoutineWait(detail::WaitKind::NextFrame); }
// Scaled time: never before the next frame, never while the time scale is 0.
inline RoutineWait WaitForSeconds(float seconds) noexcept {
  return RoutineWait(detail::WaitKind::Seconds, seconds);
}
// Unscaled time since start-up; runs on while the time scale is 0.
inline RoutineWait WaitForSecondsRealtime(float seconds) noexcept {
  return RoutineWait(detail::WaitKind::SecondsRealtime, seconds);
}
// After this frame's LateUpdate and main-queue drain (the next frame's when already there).
inline RoutineWait WaitForEndOfFrame() noexcept { return RoutineWait(detail::WaitKind::EndOfFrame); }
// After the next fixed step (none happen while the time scale is 0).
inline RoutineWait WaitForFixedUpdate() noexcept { return RoutineWait(detail::WaitKind::FixedUpdate); }
// Checked now, then after each frame's Update.
inline RoutineWait WaitUntil(std::function<bool()> predicate) {
  RoutineWait wait(detail::WaitKind::Until);
  wait.predicate_ = std::move(predicate);
  return wait;
}
inline RoutineWait WaitWhile(std::function<bool()> predicate) {
  RoutineWait wait(detail::WaitKind::While);
  wait.predicate_ = std::move(predicate);
  return wait;
}
// Resumes on the worker pool (goes straight on when already there).
inline RoutineWait ToWorker() noexcept { return RoutineWait(detail::WaitKind::ToWorker); }
// Resumes on the main thread at the next main-queue drain (goes straight on when already there).
inline RoutineWait ToMain() noexcept { return RoutineWait(detail::WaitKind::ToMain); }

// Waits until the operation is done (at once when it is, or when there is none).
RoutineWait operator co_await(const std::shared_ptr<AsyncOperation>& operation);

namespace detail {

struct RoutinePromise {
  RoutineTask* task = nullptr;  // set when started or awaited; shared by nested frames
  Routine::Frame caller;        // set while running nested
  std::exception_ptr error;

  Routine get_return_object() noexcept { return Routine(Routine::Frame::from_promise(*this)); }
  std::suspend_always initial_suspend() const noexcept { return {}; }

  struct Final {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Routine::Frame frame) const noexcept {
      if (Routine::Frame caller = frame.promise().caller) return caller;
      return std::noop_coroutine();
    }
    void await_resume() const noexcept {}
  };
  Final final_suspend() const noexcept { return {}; }

  void return_void() const noexcept {}
  void unhandled_exception() noexcept { error = std::current_exception(); }
};

}  // namespace detail

inline Routine::Nested::~Nested() {
  if (child_) child_.destroy();
}

inline std::coroutine_handle<> Routine::Nested::await_suspend(Frame caller) noexcept {
  child_.promise().task = caller.promise().task;
  child_.promise().caller = caller;
  return child_;
}

inline void Routine::Nested::await_resume() {
  if (child_ && child_.promise().error) std::rethrow_exception(child_.promise().error);
}

}  // namespace engine
