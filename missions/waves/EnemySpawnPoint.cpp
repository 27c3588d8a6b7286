/*
 * Spawns zombies at one place on the map, either repeatedly or once. SpawnLoop waits, checks the
 * mission state, the player's distance, the sight line kept up to date by FixedUpdate and the
 * enemy limits, then calls SpawnFromCached. That draws an action from EnemyRegistry and starts its
 * loader, which answers through ContinueSpawn or SpawnFailed. Repeating points share the
 * registry's IsSpawning flag, so whichever point sets it must also see it cleared; once-only
 * points neither set nor clear it.
 */
#include "missions/waves/EnemySpawnPoint.h"

#include "backend/TitleKeys.h"
#include "core/Helpers.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/physics/Physics.h"
#include "missions/zombies/AIZombie.h"
#include "missions/zombies/DistanceTools.h"
#include "missions/waves/EnemyRegistry.h"
#include "missions/LevelManager.h"
#include "missions/MissionHooks.h"

#include <chrono>
#include <exception>

// Invoke refers to these methods by string, so a name must match here and at its Invoke call.
const engine::MessageTable* EnemySpawnPoint::Messages() const {
  static const auto table = engine::MessageTable::Of<EnemySpawnPoint>({
      {"SpawnFromCached", &EnemySpawnPoint::SpawnFromCached},
      {"KillSelf", &EnemySpawnPoint::KillSelf},
  });
  return &table;
}

void EnemySpawnPoint::Awake() {
  myTransf = &transform();
  engine::Vector3 p = transform().position();
  p.y = 1.0f;
  transform().SetPosition(p);
  engine::Transform* parent = transform().parent();
  // After these two steps the point has no parent, whatever depth it was placed at, before it is
  // kept across scene loads.
  if (parent && parent->parent()) parent->SetParent(nullptr, true);
  if (transform().parent()) transform().SetParent(nullptr, true);
  if (!LevelManager::IsMainMenu()) engine::DontDestroyOnLoad(gameObject());
}

void EnemySpawnPoint::Init() {
  // Must be set before SpawnLoop starts, as the loop ends as soon as it finds this false.
  spawn = true;
  if (!MissionHooks::Current().NetworkGame()) {
    if (SpawnOnceOnStart)
      Invoke("SpawnFromCached", 1.0f);
    else
      StartCoroutine(SpawnLoop());
  } else {
    checkDistance = true;
  }
}

void EnemySpawnPoint::FixedUpdate() {
  MissionHooks& hooks = MissionHooks::Current();
  if (!spawn || hooks.GameEnded() || hooks.Paused() || hooks.NetworkGame()) return;
  engine::Transform* camera = hooks.playerCamera ? hooks.playerCamera() : nullptr;
  // The player stands in when there is no camera. With neither, the last sight result is kept; it
  // begins as false, so a point does not spawn from its loop before one check has found the view
  // blocked.
  if (!camera) camera = hooks.Player();
  if (!camera) return;
  const int mask = EnemyRegistry::Current().EnemyLinecastMask;
  isViewObstructed = engine::Physics::Linecast(transform().position() + transform().up(), camera->position() + camera->up(),
                                               mask, engine::QueryTriggerInteraction::Ignore);
}

engine::Routine EnemySpawnPoint::SpawnLoop() {
  while (spawn) {
    // The wait comes first, so every continue below costs a full Delay and the loop cannot spin
    // within one frame.
    co_await engine::WaitForSeconds(Delay);
    MissionHooks& hooks = MissionHooks::Current();
    if (hooks.Paused() || hooks.PlayerDead() || hooks.GameEnded() || SpawnOnceOnStart) continue;
    engine::Transform* player = hooks.Player();
    if (!player) continue;
    // The player has to be between the two distances: at 3 or 70 units the point skips its turn,
    // at 20 it goes on.
    if (DistanceTools::IsWithinDistance(transform(), *player, MIN_PLAYER_DISTANCE) ||
        !DistanceTools::IsWithinDistance(transform(), *player, MAX_PLAYER_DISTANCE))
      continue;
    if (!isViewObstructed) continue;
    int limit = TitleKeys::CachedMaxEnemies;
    // EASY and TUTORIAL allow half the enemies, rounded down: a limit of 15 becomes 7.
    if (const MissionHooks::Quest* quest = hooks.CurrentQuest())
      if (quest->difficulty == Difficulty::EASY || quest->difficulty == Difficulty::TUTORIAL) limit /= 2;
    EnemyRegistry& registry = EnemyRegistry::Current();
    if (registry.LiveEnemies() >= limit || registry.IsEnoughEnemiesAlready()) continue;
    if (registry.IsSpawning) {
      Helpers::DebugLog("EnemySpawnPoint: another point is spawning");
      continue;
    }
    SpawnFromCached();
  }
}

void EnemySpawnPoint::SpawnFromCached() {
  try {
    EnemyRegistry& registry = EnemyRegistry::Current();
    std::optional<SpawnAction> action = registry.GetNextEnemyFromQueue();
    if (!action) {
      engine::Log::Error("EnemySpawnPoint fatal error: spawn action is null!");
      return;
    }
    // Both flags are set before the loader starts, because it can report failure before its first
    // wait, and setting them afterwards could undo the reset made by SpawnFailed.
    if (!SpawnOnceOnStart) registry.IsSpawning = true;
    loaderPending_ = true;
    StartCoroutine(registry.GetZombiePrefabFromResourcesAsync(*action, *this));
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("EnemySpawnPoint: ") + e.what());
  }
}

// Called by the loader with an inactive zombie. It is placed and activated first, then initialised
// and given the action's stats. The boss flag matters beyond this zombie: GetActiveBosses counts
// by it, so a registered boss holds back the next one while it lives.
void EnemySpawnPoint::ContinueSpawn(engine::GameObject& zombie, const SpawnAction& action) {
  const auto started = std::chrono::steady_clock::now();
  loaderPending_ = false;
  try {
    zombie.transform().SetPosition(transform().position());
    zombie.transform().SetLocalRotation(transform().localRotation());
    zombie.SetActive(true);
    if (AIZombie* ai = zombie.GetComponent<AIZombie>()) {
      // A boss entry makes a boss, whatever its template says.
      ai->IsBoss = ai->IsBoss || action.IsBoss;
      ai->Init();
      ai->SetStats(action.Health, action.Damage, action.MoveSpeed, action.PauseFor, action.HeadshotBoost,
                   SpawnOnceOnStart);
      if (overrideWaypoint) ai->SetWaypoint(*overrideWaypoint);
    }
    if (SpawnOnceOnStart) Invoke("KillSelf", 4.0f);
    Helpers::DebugLogTime(started, "EnemySpawnPoint: Spawn from cached");
    // The flag is released a second later, not at once, which keeps the other points from spawning
    // in that time.
    if (!SpawnOnceOnStart) StartCoroutine(FinishedSpawning());
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("EnemySpawnPoint:") + e.what());
  }
}

void EnemySpawnPoint::SpawnFailed() {
  loaderPending_ = false;
  if (!SpawnOnceOnStart) EnemyRegistry::Current().IsSpawning = false;
}

engine::Routine EnemySpawnPoint::FinishedSpawning() {
  co_await engine::WaitForSeconds(1.0f);
  EnemyRegistry::Current().IsSpawning = false;
}

// Clearing spawn also ends the loop and the sight checks.
void EnemySpawnPoint::KillSelf() {
  spawn = false;
  engine::Destroy(gameObject());
}

// Counts the zombies found in the scene, whether or not they are in the registry's list.
int EnemySpawnPoint::GetNumberOfEnemies() { return static_cast<int>(engine::FindObjectsOfType<AIZombie>().size()); }

void EnemySpawnPoint::OnDestroy() {
  checkDistance = false;
  spawn = false;
  // A point that goes while its zombie is still loading must not hold the others back.
  if (loaderPending_ && !SpawnOnceOnStart) EnemyRegistry::Current().IsSpawning = false;
}
