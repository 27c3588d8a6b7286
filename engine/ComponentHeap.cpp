#include "engine/ComponentHeap.h"

#include <array>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

// Sanitizer builds take every component from the system heap, so that a double free or a use
// after free of a component is reported where it happens instead of being hidden by slot reuse.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUseSystemHeap = true;
#else
constexpr bool kUseSystemHeap = false;
#endif

namespace engine {
namespace {

constexpr std::size_t kGranule = alignof(std::max_align_t);
constexpr std::size_t kLargest = 1024;  // bigger components use the ordinary heap
constexpr std::size_t kClasses = kLargest / kGranule;
constexpr std::size_t kBlockBytes = 64 * 1024;

struct SizeClass {
  std::vector<void*> free;
  std::byte* next = nullptr;
  std::byte* end = nullptr;
};

struct Heap {
  std::mutex mutex;
  std::array<SizeClass, kClasses> classes;
  std::vector<std::unique_ptr<std::byte[]>> blocks;
};

Heap& TheHeap() {
  // Never destroyed: a component freed during static destruction still finds its heap.
  static Heap* const heap = new Heap;
  return *heap;
}

std::size_t SlotSize(std::size_t size) { return (size + kGranule - 1) / kGranule * kGranule; }

}  // namespace

void* ComponentHeap::Allocate(std::size_t size) {
  if (size == 0) size = 1;
  if (kUseSystemHeap || size > kLargest) return ::operator new(size);
  const std::size_t slot = SlotSize(size);
  Heap& heap = TheHeap();
  std::lock_guard lock(heap.mutex);
  SizeClass& c = heap.classes[slot / kGranule - 1];
  void* p = nullptr;
  if (!c.free.empty()) {
    p = c.free.back();
    c.free.pop_back();
  } else {
    if (c.next == nullptr || static_cast<std::size_t>(c.end - c.next) < slot) {
      heap.blocks.push_back(std::make_unique<std::byte[]>(kBlockBytes));
      c.next = heap.blocks.back().get();
      c.end = c.next + kBlockBytes;
    }
    p = c.next;
    c.next += slot;
  }
  return p;
}

void ComponentHeap::Free(void* pointer, std::size_t size) noexcept {
  if (!pointer) return;
  if (size == 0) size = 1;
  if (kUseSystemHeap || size > kLargest) {
    ::operator delete(pointer, size);
    return;
  }
  const std::size_t slot = SlotSize(size);
  Heap& heap = TheHeap();
  std::lock_guard lock(heap.mutex);
  heap.classes[slot / kGranule - 1].free.push_back(pointer);
}

}  // namespace engine
