#pragma once

#include "backend/SpawnAction.h"
#include "engine/DateTime.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "missions/zombies/CachedPrefab.h"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class AIZombie;
class EnemySpawnPoint;
class ItemSpawnPoint;

// The enemy side of the mission controller: the table from zombie kind to template, the registry
// of live zombies, the despawn queue, the mission's spawn queue with its boss rule, the stop
// condition of kill quests, the cash of a drop and the supplies of a collect quest. One per
// running engine; the mission controller's Init calls Init here.
class EnemyRegistry {
 public:
  static EnemyRegistry& Current();

  static constexpr std::string_view VEXINE = "Vexine";
  static constexpr std::string_view DOCTOR = "DoctorHalvek";
  static constexpr std::string_view BURN_VICTIM = "BurnVictim";
  static constexpr std::string_view GORVASH = "Gorvash";
  static constexpr std::string_view MECHANIC = "Mechanic";
  static constexpr std::string_view TRUNMOR = "Trunmor";
  static constexpr std::string_view ROTTEN = "Rotten";
  static constexpr std::string_view MUTANT = "MutantFighter";
  static constexpr std::string_view PARASITE = "Parasite";
  static constexpr std::string_view SKELETON = "SkeletonMonster";
  static constexpr std::string_view DESERT = "Desert";
  static constexpr std::string_view SCORCHER = "Scorcher";
  static constexpr std::string_view NETWORK_SUFFIX = "Network";

  const std::map<ZombieType, std::string_view> Zombies{
      {ZombieType::WOMAN_VEXINE, VEXINE}, {ZombieType::DOCTOR, DOCTOR},   {ZombieType::BURN_VICTIM, BURN_VICTIM},
      {ZombieType::GORVASH, GORVASH},     {ZombieType::MECHANIC, MECHANIC}, {ZombieType::TRUNMOR, TRUNMOR},
      {ZombieType::ROTTEN, ROTTEN},       {ZombieType::MUTANT, MUTANT},
  };

  std::vector<engine::Ref<AIZombie>> EnemiesList;
  std::deque<engine::Ref<engine::GameObject>> DespawnZombies;
  std::vector<SpawnAction> SpawnQueue;
  std::vector<CachedPrefab> ZombieCacheList;
  std::vector<engine::Ref<engine::GameObject>> Prefabs;
  std::vector<engine::Ref<engine::GameObject>> CachedPrefabs;
  engine::DateTime lastBossSpawn;
  // One zombie is created at a time, across all spawn points.
  bool IsSpawning = false;
  // Layers that block a spawn point's sight line.
  int EnemyLinecastMask = ~0;

  // Empties the lists, stamps the boss clock and builds the queue.
  void Init();
  // The boss clock stands still while the mission is paused: the mission controller reports
  // each change of its pause.
  void SetPaused(bool paused);

  void AddEnemy(AIZombie& zombie);
  void RemoveEnemy(AIZombie& zombie);
  std::string GetUniqueID();
  bool IsIDUnique(std::string_view id) const;
  int GetActiveBosses() const;
  int LiveEnemies() const;
  engine::GameObject* GetEnemyObject() const;
  void Despawn(engine::GameObject& body);
  void CleanDespawn();
  std::optional<std::string_view> GetZombieName(ZombieType type) const;

  void GenerateSpawnQueue();
  std::vector<SpawnAction> GetEnemies(bool isBoss) const;
  std::optional<SpawnAction> GetNextEnemyFromQueue();
  bool IsEnoughEnemiesAlready() const;
  int GetCashLoot() const;

  // Loads the kind's template over frames, creates an inactive instance at the point and hands
  // it to the point. A kind without a template, or one that fails to load, is skipped with a
  // warning and the point is told, so that spawning goes on.
  engine::Routine GetZombiePrefabFromResourcesAsync(SpawnAction action, EnemySpawnPoint& point);
  engine::GameObject* GetZombiePrefabFromResources(ZombieType type);
  engine::GameObject* GetEnemyPrefab(ZombieType type);
  engine::GameObject* GetEnemyPrefabKept(ZombieType type);
  static std::string TrimObjName(std::string_view name) { return std::string(name); }

  void InitCollectableItems();
  void SpawnCollectable(ItemSpawnPoint& point, int kind);

 private:
  std::optional<SpawnAction> Pick(bool isBoss);
  engine::DateTime Now() const;
  std::optional<engine::DateTime> pausedSince_;
};
