#pragma once

#include <string_view>

namespace engine {

class SpawnPool;

// The pools of the current engine by name. A pool registers itself when it wakes and leaves when
// it is destroyed.
class PoolManager {
 public:
  // nullptr, with a warning, when no pool has that name.
  static SpawnPool* Find(std::string_view poolName);
  static bool Exists(std::string_view poolName);

  // For SpawnPool.
  static bool Register(SpawnPool& pool);
  static void Unregister(const SpawnPool& pool);
};

}  // namespace engine
