#pragma once

#include <functional>
#include <utility>
#include <vector>

// A multicast callback list. Each subscriber is known by its owner, so that removing before
// adding keeps a handler from ever being registered twice.
template <class... Args>
class NetworkEvent {
 public:
  void Add(const void* owner, std::function<void(Args...)> handler) { handlers_.emplace_back(owner, std::move(handler)); }
  void Remove(const void* owner) {
    std::erase_if(handlers_, [owner](const auto& entry) { return entry.first == owner; });
  }
  bool HasSubscribers() const { return !handlers_.empty(); }
  std::size_t Count() const { return handlers_.size(); }
  // Raised on a copy: a handler may subscribe or unsubscribe while it runs.
  void Raise(Args... args) const {
    const auto copy = handlers_;
    for (const auto& entry : copy) entry.second(args...);
  }

 private:
  std::vector<std::pair<const void*, std::function<void(Args...)>>> handlers_;
};
