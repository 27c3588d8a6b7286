/*
 * Ties a zombie kind to its template object, with the spawn action as an optional extra.
 */
#pragma once

#include "backend/SpawnAction.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

#include <optional>

// A zombie template already loaded, by kind.
struct CachedPrefab {
  CachedPrefab() = default;
  CachedPrefab(::ZombieType type, engine::GameObject* prefab) : ZombieType(type), Prefab(prefab) {}
  CachedPrefab(::ZombieType type, engine::GameObject* prefab, const ::SpawnAction& action)
      : ZombieType(type), SpawnAction(action), Prefab(prefab) {}
  ::ZombieType ZombieType = ::ZombieType::WOMAN_VEXINE;
  // Stays empty unless the three-argument constructor was used, so test it before reading.
  std::optional<::SpawnAction> SpawnAction;
  engine::Ref<engine::GameObject> Prefab;
};
