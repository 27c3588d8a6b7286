#pragma once

#include <atomic>
#include <cstddef>

namespace services {

// One bound on the bytes that requests still arriving or running may hold, for the whole
// process. A connection reserves before it reads; what cannot be reserved is refused, so the
// bound is reached by turning requests away, never by growing past it.
class MemoryBudget {
 public:
  explicit MemoryBudget(std::size_t limit) : limit_(limit) {}

  // False, reserving nothing, when fewer than `keepFree` bytes would be left.
  bool Reserve(std::size_t bytes, std::size_t keepFree = 0);
  void Release(std::size_t bytes);
  std::size_t Used() const { return used_.load(std::memory_order_relaxed); }
  std::size_t Limit() const { return limit_; }

 private:
  const std::size_t limit_;
  std::atomic<std::size_t> used_{0};
};

}  // namespace services
