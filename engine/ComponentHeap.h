#pragma once

#include <cstddef>

namespace engine {

// Storage for components: objects of one size class sit side by side in large blocks, so the
// frame loop, which walks components in creation order, reads memory in order instead of
// hopping between every object's scattered allocations. Freed slots are reused; blocks live
// until the process ends. Any thread may allocate and free.
class ComponentHeap {
 public:
  static void* Allocate(std::size_t size);
  static void Free(void* pointer, std::size_t size) noexcept;
};

}  // namespace engine
