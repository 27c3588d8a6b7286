#include "services/cloud/server/FairWorkPool.h"

#include <algorithm>

namespace services {

FairWorkPool::FairWorkPool(int threads, int maxRunningPerParty) : maxRunning_(std::max(1, maxRunningPerParty)) {
  for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { Work(); });
}

FairWorkPool::~FairWorkPool() { Stop(); }

void FairWorkPool::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& thread : threads_)
    if (thread.joinable()) thread.join();
  threads_.clear();
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    for (auto& [party, lane] : lanes_) std::move(lane.jobs.begin(), lane.jobs.end(), std::back_inserter(dropped));
    lanes_.clear();
    ready_.clear();
  }
}

bool FairWorkPool::MakeReadyLocked(const std::string& party, Lane& lane) {
  if (lane.ready || lane.jobs.empty() || lane.running >= maxRunning_) return false;
  lane.ready = true;
  ready_.push_back(party);
  return true;
}

// A worker is woken after the lock is let go: woken while it is held, it would only wait
// for it again, and on a busy core each such wait is two more context switches.
void FairWorkPool::Submit(const std::string& party, std::function<void()> job) {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    Lane& lane = lanes_[party];
    lane.jobs.push_back(std::move(job));
    wake = MakeReadyLocked(party, lane);
  }
  if (wake) wake_.notify_one();
}

void FairWorkPool::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !ready_.empty(); });
    if (stopping_) return;
    const std::string party = std::move(ready_.front());
    ready_.pop_front();
    Lane& lane = lanes_[party];
    lane.ready = false;
    std::function<void()> job = std::move(lane.jobs.front());
    lane.jobs.pop_front();
    ++lane.running;
    const bool more = MakeReadyLocked(party, lane);  // to the back of the line: the others go first
    lock.unlock();
    if (more) wake_.notify_one();
    job();
    job = nullptr;  // what the job holds goes before the lock is taken again
    lock.lock();
    const auto it = lanes_.find(party);
    if (it == lanes_.end()) continue;
    --it->second.running;
    // What this makes ready, this thread takes next itself; nobody need be woken for it.
    if (it->second.jobs.empty() && it->second.running == 0 && !it->second.ready) lanes_.erase(it);
    else MakeReadyLocked(party, it->second);
  }
}

}  // namespace services
