/*
 * Maps names to live pools in a service of the current engine. Find, Exists and Register go
 * through Lookup, which also drops an entry whose pool is gone, so a dead pool never blocks its
 * name.
 */
#include "engine/pool/PoolManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/pool/SpawnPool.h"

#include <map>
#include <string>

namespace engine {

namespace {

struct Pools {
  // std::less<> allows a search by string_view without building a std::string.
  std::map<std::string, Ref<SpawnPool>, std::less<>> byName;
};

Pools& ThePools() { return Engine::Current().Service<Pools>(); }

SpawnPool* Lookup(std::string_view poolName) {
  Pools& pools = ThePools();
  const auto it = pools.byName.find(poolName);
  if (it == pools.byName.end()) return nullptr;
  if (!it->second) {
    pools.byName.erase(it);
    return nullptr;
  }
  return it->second.Get();
}

}  // namespace

SpawnPool* PoolManager::Find(std::string_view poolName) {
  SpawnPool* pool = Lookup(poolName);
  if (!pool) Log::Warning("PoolManager: no pool named '" + std::string(poolName) + "'");
  return pool;
}

bool PoolManager::Exists(std::string_view poolName) { return Lookup(poolName) != nullptr; }

bool PoolManager::Register(SpawnPool& pool) {
  // Registering the same pool twice passes; a different live pool under the name is refused and
  // the first one stays.
  if (SpawnPool* existing = Lookup(pool.poolName()); existing && existing != &pool) {
    Log::Warning("PoolManager: a pool named '" + pool.poolName() + "' exists already; the new one is not registered");
    return false;
  }
  ThePools().byName[pool.poolName()] = Ref<SpawnPool>(pool);
  return true;
}

void PoolManager::Unregister(const SpawnPool& pool) {
  Pools& pools = ThePools();
  const auto it = pools.byName.find(pool.poolName());
  // The identity check keeps a pool that was refused registration from removing the one that holds
  // the name.
  if (it != pools.byName.end() && (!it->second || it->second.Get() == &pool)) pools.byName.erase(it);
}

}  // namespace engine
