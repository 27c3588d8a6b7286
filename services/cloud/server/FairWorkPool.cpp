#include "services/cloud/server/FairWorkPool.h"

#include <algorithm>

namespace services {

FairWorkPool::FairWorkPool(int threads, int maxRunningPerParty) : maxRunning_(std::max(1, maxRunningPerParty)) {
  for (int i = 0; i < std::max(1, threads); ++i) sleepers_.push_back(std::make_unique<Sleeper>());
  for (const auto& sleeper : sleepers_) threads_.emplace_back([this, me = sleeper.get()] { Work(*me); });
}

FairWorkPool::~FairWorkPool() { Stop(); }

void FairWorkPool::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  for (const auto& sleeper : sleepers_) sleeper->wake.notify_one();
  for (auto& thread : threads_)
    if (thread.joinable()) thread.join();
  threads_.clear();
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    for (auto& [party, lane] : lanes_) std::move(lane.jobs.begin(), lane.jobs.end(), std::back_inserter(dropped));
    lanes_.clear();
    ready_.clear();
    idle_.clear();
  }
}

bool FairWorkPool::MakeReadyLocked(const std::string& party, Lane& lane) {
  if (lane.ready || lane.jobs.empty() || lane.running >= maxRunning_) return false;
  lane.ready = true;
  ready_.push_back(party);
  return true;
}

FairWorkPool::Sleeper* FairWorkPool::TakeSleeperLocked() {
  if (idle_.empty()) return nullptr;
  Sleeper* sleeper = idle_.back();
  idle_.pop_back();
  sleeper->woken = true;
  return sleeper;
}

// A worker is woken after the lock is let go: woken while it is held, it would only wait
// for it again, and on a busy core each such wait is two more context switches. The
// sleepers live as long as the pool, so the signal outlives the wait it ends.
void FairWorkPool::Submit(const std::string& party, std::function<void()> job) {
  Sleeper* wake = nullptr;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    Lane& lane = lanes_[party];
    lane.jobs.push_back(std::move(job));
    if (MakeReadyLocked(party, lane)) wake = TakeSleeperLocked();
  }
  if (wake) wake->wake.notify_one();
}

void FairWorkPool::Work(Sleeper& me) {
  std::unique_lock lock(mutex_);
  for (;;) {
    while (!stopping_ && ready_.empty()) {
      idle_.push_back(&me);
      me.wake.wait(lock, [&] { return me.woken || stopping_; });
      if (!me.woken) std::erase(idle_, &me);
      me.woken = false;
    }
    if (stopping_) return;
    const std::string party = std::move(ready_.front());
    ready_.pop_front();
    Lane& lane = lanes_[party];
    lane.ready = false;
    std::function<void()> job = std::move(lane.jobs.front());
    lane.jobs.pop_front();
    ++lane.running;
    // To the back of the line: the others go first.
    Sleeper* other = MakeReadyLocked(party, lane) ? TakeSleeperLocked() : nullptr;
    lock.unlock();
    if (other) other->wake.notify_one();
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
