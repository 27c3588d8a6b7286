#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace services {

// Who holds the backend's connections. Each address may hold only so many; when all of them
// are taken, a newcomer still gets in by closing an idle connection of the address that holds
// the most, so that a few addresses hoarding idle sockets cannot lock everyone else out.
class ConnectionRegistry {
 public:
  ConnectionRegistry(int maxConnections, int maxPerAddress);

  // Whether the connection waits for a request with nothing of one read yet.
  using IdleFlag = std::shared_ptr<std::atomic<bool>>;
  // Closes the connection; called outside the registry's lock, from any thread.
  using Evict = std::function<void()>;

  // The connection's id, or 0 when it is refused.
  std::uint64_t Admit(const std::string& address, IdleFlag idle, Evict evict);
  void Remove(std::uint64_t id);
  int Count() const;
  int MaxConnections() const { return maxConnections_; }

 private:
  struct Member {
    std::string address;
    IdleFlag idle;
    Evict evict;
  };

  const int maxConnections_;
  const int maxPerAddress_;
  mutable std::mutex mutex_;
  std::unordered_map<std::uint64_t, Member> members_;
  std::unordered_map<std::string, std::vector<std::uint64_t>> byAddress_;
  std::uint64_t nextId_ = 1;
};

}  // namespace services
