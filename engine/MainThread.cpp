/*
 * Carries work from other threads to the main thread by two routes: a plain queue drained by
 * RunPosted, and numbered slots run in reservation order by RunCompletions. Reserve picks the
 * route when the work starts, from the lockstep flag. Each route has its own mutex, and neither is
 * held while work runs, so work may itself post or reserve. BeginFrame has to come before
 * RunCompletions in a frame, since it decides which slots are due.
 */
#include "engine/MainThread.h"

#include "engine/GlobalState.h"
#include "engine/Log.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <cstdlib>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace engine {
namespace {

struct Queue {
  std::mutex mutex;
  std::deque<std::function<void()>> work;
};

// Built on first use, so a Post made during static initialisation still finds a constructed queue.
Queue& TheQueue() {
  static Queue queue;
  return queue;
}

// The default id matches no running thread, so IsMainThread is false everywhere until a thread is
// bound.
std::atomic<std::thread::id> mainThread{};

// Shared by the open list and its Filler; filled and work are guarded by Completions::mutex.
struct Slot {
  std::uint64_t sequence = 0;
  // Kept apart from work, because a slot filled with nothing is still filled.
  bool filled = false;
  std::function<void()> work;
};

struct Completions {
  std::mutex mutex;
  std::condition_variable filled;
  std::deque<std::shared_ptr<Slot>> open;  // reservation order
  // Never goes back, not even on reset, so sequences stay unique and open stays sorted.
  std::uint64_t next = 0;
  std::uint64_t dueBefore = 0;  // sequences below this are due in the current frame
  bool lockstep = false;
};

Completions& TheCompletions() {
  static Completions completions;
  return completions;
}

// Fills its slot once: with the delivered work, or with nothing when the last copy of the
// delivery goes without being called, so that no frame waits for a result that cannot come.
class Filler {
 public:
  explicit Filler(std::shared_ptr<Slot> slot) : slot_(std::move(slot)) {}
  ~Filler() { Fill({}); }
  Filler(const Filler&) = delete;
  Filler& operator=(const Filler&) = delete;

  void Fill(std::function<void()> work) {
    Completions& c = TheCompletions();
    // Declared before the lock so that surplus work is destroyed after the mutex is released.
    std::function<void()> dropped;
    {
      std::lock_guard lock(c.mutex);
      if (slot_->filled) {
        dropped = std::move(work);
      } else {
        slot_->filled = true;
        slot_->work = std::move(work);
      }
    }
    c.filled.notify_all();
  }

 private:
  std::shared_ptr<Slot> slot_;
};

// Work a run left posted belongs to that run's objects.
[[maybe_unused]] const bool kReset = GlobalState::Register("main-thread queue", [] {
  Queue& q = TheQueue();
  // The closures die after the lock is gone, since destroying one may run code that takes the same
  // mutex.
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(q.mutex);
    dropped.swap(q.work);
  }
  Completions& c = TheCompletions();
  std::deque<std::shared_ptr<Slot>> open;
  {
    std::lock_guard lock(c.mutex);
    open.swap(c.open);
    c.dueBefore = c.next;
    c.lockstep = false;
  }
});

void RunGuarded(std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& e) {
    Log::Error(std::string("Main-thread work failed: ") + e.what());
  } catch (...) {
    Log::Error("Main-thread work failed with an unknown exception");
  }
}

}  // namespace

void MainThread::Post(std::function<void()> work) {
  // Calling an empty std::function would throw, so it never enters the queue.
  if (!work) return;
  Queue& q = TheQueue();
  std::lock_guard lock(q.mutex);
  q.work.push_back(std::move(work));
}

bool MainThread::IsMainThread() {
  return mainThread.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

void MainThread::AssertMainThread([[maybe_unused]] const char* what) {
#ifndef NDEBUG
  const std::thread::id bound = mainThread.load(std::memory_order_relaxed);
  if (bound != std::thread::id{} && bound != std::this_thread::get_id()) {
    std::fprintf(stderr, "[fatal] %s used off the main thread\n", what ? what : "engine object");
    std::fflush(stderr);
    std::abort();
  }
#endif
}

void MainThread::BindToCurrentThread() {
  mainThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
}

int MainThread::RunPosted() {
  Queue& q = TheQueue();
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(q.mutex);
    // Swapping out the whole batch lets work call Post without deadlocking on this mutex.
    batch.swap(q.work);
  }
  int ran = 0;
  for (auto& work : batch) {
    RunGuarded(work);
    // Counts pieces that threw as well.
    ++ran;
  }
  return ran;
}

MainThread::Delivery MainThread::Reserve() {
  Completions& c = TheCompletions();
  std::shared_ptr<Slot> slot;
  {
    std::lock_guard lock(c.mutex);
    if (!c.lockstep) return [](std::function<void()> work) { Post(std::move(work)); };
    slot = std::make_shared<Slot>();
    // Numbering and appending under one lock keep open in sequence order, which lets
    // RunCompletions look only at the front.
    slot->sequence = c.next++;
    c.open.push_back(slot);
  }
  // std::function needs a copyable target, so copies of the delivery share one Filler.
  auto filler = std::make_shared<Filler>(std::move(slot));
  return [filler](std::function<void()> work) { filler->Fill(std::move(work)); };
}

void MainThread::SetLockstep(bool on) {
  Completions& c = TheCompletions();
  std::lock_guard lock(c.mutex);
  c.lockstep = on;
  // Leaving lockstep, what is still open runs as it arrives, through later RunCompletions.
  c.dueBefore = c.next;
}

bool MainThread::Lockstep() {
  Completions& c = TheCompletions();
  std::lock_guard lock(c.mutex);
  return c.lockstep;
}

void MainThread::BeginFrame() {
  Completions& c = TheCompletions();
  std::lock_guard lock(c.mutex);
  // With next at 5, slots up to 4 become due and slot 5 waits for the following frame.
  c.dueBefore = c.next;
}

int MainThread::RunCompletions() {
  Completions& c = TheCompletions();
  int ran = 0;
  std::unique_lock lock(c.mutex);
  for (;;) {
    if (c.open.empty() || c.open.front()->sequence >= c.dueBefore) break;
    const std::shared_ptr<Slot> front = c.open.front();
    if (!front->filled) {
      if (!c.lockstep) break;  // outside lockstep nothing waits; it runs on a later call
      // The wait releases the mutex, so Fill can get in.
      c.filled.wait(lock, [&] { return front->filled; });
    }
    c.open.pop_front();
    std::function<void()> work = std::move(front->work);
    lock.unlock();
    if (work) {
      RunGuarded(work);
      ++ran;
    }
    // Destroys the closure while unlocked: it may hold the last copy of a Delivery, whose Filler
    // locks this mutex.
    work = nullptr;
    lock.lock();
  }
  return ran;
}

}  // namespace engine
