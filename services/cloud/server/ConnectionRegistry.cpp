#include "services/cloud/server/ConnectionRegistry.h"

#include <algorithm>

namespace services {

ConnectionRegistry::ConnectionRegistry(int maxConnections, int maxPerAddress)
    : maxConnections_(std::max(1, maxConnections)), maxPerAddress_(std::max(1, maxPerAddress)) {}

std::uint64_t ConnectionRegistry::Admit(const std::string& address, IdleFlag idle, Evict evict) {
  Evict victim;
  std::uint64_t id = 0;
  {
    std::lock_guard lock(mutex_);
    auto& mine = byAddress_[address];
    const std::size_t held = mine.size();
    if (held >= static_cast<std::size_t>(maxPerAddress_)) return 0;
    if (members_.size() >= static_cast<std::size_t>(maxConnections_)) {
      // The heaviest holders first; only one that holds more than the newcomer would after
      // getting in gives way.
      std::vector<std::pair<std::size_t, const std::string*>> holders;
      for (const auto& [other, ids] : byAddress_)
        if (ids.size() > held + 1) holders.emplace_back(ids.size(), &other);
      std::sort(holders.begin(), holders.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
      for (const auto& [count, other] : holders) {
        auto& ids = byAddress_[*other];
        const auto it = std::find_if(ids.begin(), ids.end(), [&](std::uint64_t candidate) {
          return members_.at(candidate).idle->load();
        });
        if (it == ids.end()) continue;
        const auto member = members_.find(*it);
        victim = std::move(member->second.evict);
        members_.erase(member);
        ids.erase(it);
        break;
      }
      if (!victim) {
        if (mine.empty()) byAddress_.erase(address);
        return 0;
      }
    }
    id = nextId_++;
    members_.emplace(id, Member{address, std::move(idle), std::move(evict)});
    byAddress_[address].push_back(id);
  }
  if (victim) victim();
  return id;
}

void ConnectionRegistry::Remove(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  const auto it = members_.find(id);
  if (it == members_.end()) return;  // evicted, already counted out
  const auto ids = byAddress_.find(it->second.address);
  if (ids != byAddress_.end()) {
    std::erase(ids->second, id);
    if (ids->second.empty()) byAddress_.erase(ids);
  }
  members_.erase(it);
}

int ConnectionRegistry::Count() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(members_.size());
}

}  // namespace services
