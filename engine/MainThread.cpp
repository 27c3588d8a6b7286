#include "engine/MainThread.h"

#include "engine/GlobalState.h"
#include "engine/Log.h"

#include <atomic>
#include <cstdio>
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

Queue& TheQueue() {
  static Queue queue;
  return queue;
}

std::atomic<std::thread::id> mainThread{};

// Work a run left posted belongs to that run's objects.
[[maybe_unused]] const bool kReset = GlobalState::Register("main-thread queue", [] {
  Queue& q = TheQueue();
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(q.mutex);
    dropped.swap(q.work);
  }
});

}  // namespace

void MainThread::Post(std::function<void()> work) {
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
    batch.swap(q.work);
  }
  int ran = 0;
  for (auto& work : batch) {
    try {
      work();
    } catch (const std::exception& e) {
      Log::Error(std::string("Main-thread work failed: ") + e.what());
    } catch (...) {
      Log::Error("Main-thread work failed with an unknown exception");
    }
    ++ran;
  }
  return ran;
}

}  // namespace engine
