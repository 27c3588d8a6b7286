/*
 * Counts reserved bytes against one limit with a lock-free compare-and-swap loop.
 */
#include "services/cloud/server/MemoryBudget.h"

namespace services {

bool MemoryBudget::Reserve(std::size_t bytes, std::size_t keepFree) {
  std::size_t used = used_.load(std::memory_order_relaxed);
  do {
    // Subtracting from the limit step by step avoids the overflow that adding up the sizes could
    // cause.
    if (keepFree > limit_ || bytes > limit_ - keepFree || used > limit_ - keepFree - bytes) return false;
  } while (!used_.compare_exchange_weak(used, used + bytes, std::memory_order_relaxed));
  return true;
}

void MemoryBudget::Release(std::size_t bytes) { used_.fetch_sub(bytes, std::memory_order_relaxed); }

}  // namespace services
