#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace services {

// The threads that run requests, shared fairly between the parties that send them: each
// party (an account, or an address before login) has its own queue, the queues take turns,
// and one party runs only so many requests at once. A player who floods the server with
// requests waits behind his own, not in front of everyone else's.
class FairWorkPool {
 public:
  FairWorkPool(int threads, int maxRunningPerParty);
  ~FairWorkPool();
  FairWorkPool(const FairWorkPool&) = delete;
  FairWorkPool& operator=(const FairWorkPool&) = delete;

  void Submit(const std::string& party, std::function<void()> job);
  // Waits for the running jobs; queued ones are dropped.
  void Stop();

 private:
  struct Lane {
    std::deque<std::function<void()>> jobs;
    int running = 0;
    bool ready = false;  // in `ready_`
  };
  // Each thread waits on a signal of its own, so that the one woken is the one that went
  // idle last: its memory is still in the caches, and on a core that has just run.
  struct Sleeper {
    std::condition_variable wake;
    bool woken = false;
  };
  void Work(Sleeper& me);
  // True when the lane joined the ready line.
  bool MakeReadyLocked(const std::string& party, Lane& lane);
  // The idle thread to wake for a lane made ready, taken off the idle list; null if none.
  Sleeper* TakeSleeperLocked();

  const int maxRunning_;
  std::mutex mutex_;
  std::unordered_map<std::string, Lane> lanes_;
  std::deque<std::string> ready_;
  std::vector<Sleeper*> idle_;
  bool stopping_ = false;
  std::vector<std::unique_ptr<Sleeper>> sleepers_;
  std::vector<std::thread> threads_;
};

}  // namespace services
