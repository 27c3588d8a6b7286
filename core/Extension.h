#pragma once

#include "core/ThreadSafeRandom.h"

#include <random>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// Helpers on lists and on the scene hierarchy. The hierarchy helpers are main-thread calls.
class Extension {
 public:
  Extension() = delete;

  // Fisher-Yates from the end with the calling thread's generator; a list of one draws nothing.
  template <class T>
  static void Shuffle(std::vector<T>& list) {
    std::mt19937& random = ThreadSafeRandom::ThisThreadsRandom();
    auto n = list.size();
    while (n > 1) {
      std::uniform_int_distribution<decltype(n)> draw(0, n - 1);
      const auto k = draw(random);
      --n;
      using std::swap;
      swap(list[k], list[n]);
    }
  }

  // Every transform under and including transform (inactive ones too when asked) loses its
  // parent and becomes a root object, keeping its place in the world.
  static void UnparentChildren(engine::Transform& transform, bool includeInactive);

  // The first object, depth-first from parent itself, named name; nullptr when none is.
  static engine::GameObject* FindObject(engine::GameObject& parent, std::string_view name, bool includeInactive);

  // Whether the object is active in the scene hierarchy.
  static bool GetActive(const engine::GameObject& object);
};
