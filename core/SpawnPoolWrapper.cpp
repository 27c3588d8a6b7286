/*
 * Looks up the pool by name on every call and passes the request on to it, keeping no pool pointer
 * in between. An unknown pool gives nullptr, false or no action, depending on the return type.
 */
#include "core/SpawnPoolWrapper.h"

#include "engine/pool/PoolManager.h"
#include "engine/pool/SpawnPool.h"

#include <string>

// Drops the instance pointer; a caller that needs the object uses the overload with a rotation and
// can pass engine::Identity().
void SpawnPoolWrapper::Spawn(std::string_view pool, std::string_view name, const engine::Vector3& position) {
  Spawn(pool, name, position, engine::Identity());
}

engine::GameObject* SpawnPoolWrapper::Spawn(std::string_view pool, std::string_view name,
                                            const engine::Vector3& position, const engine::Quaternion& rotation) {
  engine::SpawnPool* found = engine::PoolManager::Find(pool);
  return found ? found->Spawn(name, position, rotation) : nullptr;
}

engine::GameObject* SpawnPoolWrapper::SpawnParticle(std::string_view pool, std::string_view name,
                                                    const engine::Vector3& position) {
  engine::SpawnPool* found = engine::PoolManager::Find(pool);
  return found ? found->SpawnParticle(name, position, engine::Identity()) : nullptr;
}

void SpawnPoolWrapper::Despawn(std::string_view pool, engine::GameObject& instance) {
  if (engine::SpawnPool* found = engine::PoolManager::Find(pool)) found->Despawn(instance);
}

bool SpawnPoolWrapper::AddToPool(std::string_view pool, std::string_view templateName) {
  engine::SpawnPool* found = engine::PoolManager::Find(pool);
  if (!found) return false;
  engine::PrefabPoolSettings entry;
  // The entry gets its own copy of the name, so the caller's view need only live for this call.
  entry.templateName = std::string(templateName);
  SetDefaultSettings(entry);
  return found->AddPrefabPool(std::move(entry));
}

void SpawnPoolWrapper::SetDefaultSettings(engine::PrefabPoolSettings& entry) {
  entry.preloadAmount = 4;
  entry.limitInstances = true;
  entry.limitAmount = 4;
  // With four instances out, a fifth spawn takes over the oldest, so a pointer kept to a spawned
  // object may come to refer to one that is in use elsewhere.
  entry.limitFIFO = true;
}
