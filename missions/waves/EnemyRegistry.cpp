/*
 * Keeps the enemy state of a running mission and decides what spawns next. Init empties the lists
 * and builds SpawnQueue from the current quest; GetNextEnemyFromQueue then picks an entry, a boss
 * if the boss clock has run long enough, and the async loader turns that entry into an inactive
 * zombie which it hands back to the spawn point that asked. EnemiesList holds references that turn
 * false once their zombie is gone, so the counting and lookup methods test each one before use.
 * The quest, its difficulty and its kill counts are read from MissionHooks at each call and are
 * not stored here.
 */
#include "missions/waves/EnemyRegistry.h"

#include "backend/TitleKeys.h"
#include "core/Extension.h"
#include "core/GameClock.h"
#include "core/Helpers.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "missions/zombies/AIZombie.h"
#include "missions/objects/CollectableItem.h"
#include "missions/waves/EnemySpawnPoint.h"
#include "missions/objects/ItemSpawnPoint.h"
#include "missions/MissionHooks.h"
#include "missions/zombies/ZombieTypeName.h"

#include <algorithm>
#include <cmath>

EnemyRegistry& EnemyRegistry::Current() { return engine::Engine::Current().Service<EnemyRegistry>(); }

engine::DateTime EnemyRegistry::Now() const { return GameClock::Now(); }

// The queue is cleared here although GenerateSpawnQueue clears it too, because that method returns
// early without a quest and would leave the previous mission's entries in place. Prefabs and
// CachedPrefabs are kept.
void EnemyRegistry::Init() {
  ZombieCacheList.clear();
  DespawnZombies.clear();
  EnemiesList.clear();
  SpawnQueue.clear();
  IsSpawning = false;
  pausedSince_.reset();
  lastBossSpawn = Now();
  GenerateSpawnQueue();
}

// Repeated calls with the same value are harmless to the clock: a second true keeps the first
// stamp and a second false returns early. With a boss at second 100 and a pause from 110 to 150,
// the resume moves lastBossSpawn to 140, so 10 seconds count as elapsed, the same as when the
// pause began.
void EnemyRegistry::SetPaused(bool paused) {
  if (paused) {
    if (!pausedSince_) pausedSince_ = Now();
    return;
  }
  if (!pausedSince_) return;
  // The time spent paused does not count toward the next boss.
  lastBossSpawn += Now() - *pausedSince_;
  pausedSince_.reset();
}

// Registers a zombie under its ID. An empty ID is logged but still added, while an ID already in
// the list is refused, so a second zombie with an empty ID is turned away as a duplicate.
void EnemyRegistry::AddEnemy(AIZombie& zombie) {
  if (zombie.ID.empty()) engine::Log::Error("Enemy ID is NULL");
  // Dead references go first, because the loop below dereferences each entry without a test.
  std::erase_if(EnemiesList, [](const engine::Ref<AIZombie>& z) { return !z; });
  for (const auto& z : EnemiesList)
    if (z->ID == zombie.ID) {
      engine::Log::Error("Enemy ID already exists");
      return;
    }
  EnemiesList.emplace_back(zombie);
}

// Matches by ID and not by address; a zombie that was never registered leaves the list unchanged.
void EnemyRegistry::RemoveEnemy(AIZombie& zombie) {
  if (zombie.ID.empty()) engine::Log::Error("Enemy ID is NULL");
  const auto it = std::find_if(EnemiesList.begin(), EnemiesList.end(),
                               [&](const engine::Ref<AIZombie>& z) { return z && z->ID == zombie.ID; });
  if (it != EnemiesList.end()) EnemiesList.erase(it);
}

// Draws short ids until one is not used by a registered zombie. The id is not reserved by this
// call; it counts as taken once AddEnemy has stored the zombie that carries it.
std::string EnemyRegistry::GetUniqueID() {
  for (;;) {
    std::string id = Helpers::GetUnqiueIDShort();
    if (IsIDUnique(id)) return id;
  }
}

bool EnemyRegistry::IsIDUnique(std::string_view id) const {
  return std::none_of(EnemiesList.begin(), EnemiesList.end(),
                      [&](const engine::Ref<AIZombie>& z) { return z && z->ID == id; });
}

int EnemyRegistry::GetActiveBosses() const {
  return static_cast<int>(
      std::count_if(EnemiesList.begin(), EnemiesList.end(), [](const engine::Ref<AIZombie>& z) { return z && z->IsBoss; }));
}

int EnemyRegistry::LiveEnemies() const {
  return static_cast<int>(
      std::count_if(EnemiesList.begin(), EnemiesList.end(), [](const engine::Ref<AIZombie>& z) { return bool(z); }));
}

// Returns the first registered zombie that still exists, or null if there is none.
engine::GameObject* EnemyRegistry::GetEnemyObject() const {
  for (const auto& z : EnemiesList)
    if (z) return &z->gameObject();
  return nullptr;
}

void EnemyRegistry::Despawn(engine::GameObject& body) { DespawnZombies.emplace_back(body); }

// Destroys at most one body per call, the one queued longest, which spreads the work over several
// calls. The logged size still includes that body.
void EnemyRegistry::CleanDespawn() {
  if (DespawnZombies.empty()) return;
  engine::Log::Info("CleanDespawn objects left " + std::to_string(DespawnZombies.size()));
  engine::Ref<engine::GameObject> oldest = DespawnZombies.front();
  DespawnZombies.pop_front();
  // The body may already be gone by other means; its entry has been popped either way, so it
  // cannot block the queue.
  if (oldest) engine::Destroy(*oldest);
}

// The returned view refers to the class's name constants, so it stays valid across the loader's
// wait. Kinds absent from the Zombies table give an empty result, which callers must handle before
// building a resource name.
std::optional<std::string_view> EnemyRegistry::GetZombieName(ZombieType type) const {
  const auto it = Zombies.find(type);
  if (it == Zombies.end()) {
    engine::Log::Warning("GetZombieName ret is null");
    return std::nullopt;
  }
  return it->second;
}

// Rebuilds the queue from the quest's enemy list. Without a quest or a list it logs and leaves the
// queue as it was.
void EnemyRegistry::GenerateSpawnQueue() {
  MissionHooks::Quest* quest = MissionHooks::Current().CurrentQuest();
  if (!quest || !quest->Enemies) {
    engine::Log::Error("GenerateSpawnQueue: CurrentQuest or enemiesl list is null!");
    return;
  }
  // This shuffles the quest's own list in place, so its order changes for other readers too.
  Extension::Shuffle(*quest->Enemies);
  SpawnQueue.clear();
  float boost = TitleKeys::CachedHeadshotBoost;
  Helpers::DebugLog("Headshot boost: " + std::to_string(boost));
  // A configured boost below 1 would weaken headshots, so it is replaced by 3; a value of 1.5 is
  // kept.
  if (boost < 1.0f) boost = 3.0f;
  for (const SpawnAction& entry : *quest->Enemies) {
    SpawnAction copy = SpawnAction::CopyOf(entry);
    copy.HeadshotBoost = boost;
    copy.PauseFor = 2.0f;
    SpawnQueue.push_back(std::move(copy));
  }
}

std::vector<SpawnAction> EnemyRegistry::GetEnemies(bool isBoss) const {
  std::vector<SpawnAction> out;
  for (const SpawnAction& a : SpawnQueue)
    if (a.IsBoss == isBoss) out.push_back(a);
  return out;
}

// Returns a copy of a random entry and leaves the queue as it is. The queue is rebuilt only if it
// holds no entry of the wanted sort, and the result is empty if the rebuilt one has none either.
std::optional<SpawnAction> EnemyRegistry::Pick(bool isBoss) {
  std::vector<SpawnAction> candidates = GetEnemies(isBoss);
  if (candidates.empty()) {
    GenerateSpawnQueue();
    candidates = GetEnemies(isBoss);
  }
  if (candidates.empty()) return std::nullopt;
  return candidates[Helpers::RandomRange(0, static_cast<int>(candidates.size()) - 1)];
}

// Tries for a boss first and otherwise returns a normal enemy. A boss needs a quest outside the
// tutorial, no live boss and enough time since the last one.
std::optional<SpawnAction> EnemyRegistry::GetNextEnemyFromQueue() {
  MissionHooks::Quest* quest = MissionHooks::Current().CurrentQuest();
  if (SpawnQueue.empty() && quest && quest->surviveOrCollect) GenerateSpawnQueue();
  if (GetActiveBosses() == 0 && quest && quest->difficulty != Difficulty::TUTORIAL) {
    // The extra 2 to 10 seconds are drawn anew on each call, so on HARD the wait varies between 22
    // and 30 seconds.
    const int r = Helpers::RandomRange(2, 10);
    int threshold = 60;
    switch (quest->difficulty) {
      case Difficulty::HARD: threshold = 20 + r; break;
      case Difficulty::MEDIUM: threshold = 30 + r; break;
      case Difficulty::EASY: threshold = 60 + r; break;
      default: threshold = 60; break;
    }
    // A pause still running counts as not yet passed.
    const engine::DateTime now = pausedSince_ ? *pausedSince_ : Now();
    // Elapsed time is cut to whole seconds and must exceed the threshold: against 25, a wait of
    // 25.9 seconds counts as 25 and fails, while 26 passes.
    const auto elapsed = static_cast<long long>(std::floor((now - lastBossSpawn).TotalSeconds()));
    if (elapsed > threshold) {
      engine::Log::Warning("Since last boss spawn passed: " + std::to_string(elapsed));
      std::optional<SpawnAction> boss = Pick(true);
      // The clock restarts even if no boss was found. Otherwise a quest without bosses would
      // rebuild the queue on every later call.
      lastBossSpawn = now;
      if (boss) return boss;
    }
  }
  return Pick(false);
}

// Stops a kill quest from spawning more zombies than are left to kill: with ToKill 10 and Killed
// 7, three live zombies are enough. Other quests, or none, never stop spawning here.
bool EnemyRegistry::IsEnoughEnemiesAlready() const {
  const MissionHooks::Quest* quest = MissionHooks::Current().CurrentQuest();
  if (!quest || !quest->killAmount) return false;
  return LiveEnemies() >= quest->ToKill - quest->Killed;
}

int EnemyRegistry::GetCashLoot() const {
  const MissionHooks::Quest* quest = MissionHooks::Current().CurrentQuest();
  int loot = 0;
  if (quest) switch (quest->difficulty) {
      case Difficulty::EASY: loot = Helpers::RandomRange(50, 100); break;
      case Difficulty::MEDIUM: loot = Helpers::RandomRange(100, 200); break;
      case Difficulty::HARD: loot = Helpers::RandomRange(200, 300); break;
      case Difficulty::INSANE: loot = Helpers::RandomRange(100, 200); break;
      case Difficulty::TUTORIAL: loot = Helpers::RandomRange(30, 50); break;
    }
  // Reached without a quest or with a difficulty the switch does not list, so the caller gets a
  // positive amount in every case.
  if (loot <= 0) {
    engine::Log::Warning("GetCashLoot: loot is 0. Setting to 30, this shouldnt happen");
    loot = 30;
  }
  return loot;
}

// Every path ends in either SpawnFailed or ContinueSpawn, and a new exit must keep to that, since
// the point holds the shared IsSpawning flag until it hears back. The action is taken by value
// because the caller's own copy is gone by the time the routine resumes.
engine::Routine EnemyRegistry::GetZombiePrefabFromResourcesAsync(SpawnAction action, EnemySpawnPoint& point) {
  const std::optional<std::string_view> name = GetZombieName(action.Type);
  Helpers::DebugLog("ZombiePrefab name: " + std::string(name.value_or("")));
  if (!name) {
    engine::Log::Warning("GetZombiePrefabFromResources: ret is nul - enemy type: " +
                         std::string(ZombieTypeName(action.Type)) + " prefab name: ");
    point.SpawnFailed();
    co_return;
  }
  // The template name is the table name plus the suffix, for example GorvashNetwork.
  const std::string resource = std::string(*name) + std::string(NETWORK_SUFFIX);
  // Templates are built on demand; the load completes on the next frame.
  co_await engine::NextFrame();
  if (!engine::Resources::HasTemplate(resource)) {
    engine::Log::Warning("GetZombiePrefabFromResources: could not load " + resource);
    point.SpawnFailed();
    co_return;
  }
  engine::GameObject* zombie =
      engine::Instantiate(resource, point.transform().position(), point.transform().rotation());
  if (!zombie) {
    point.SpawnFailed();
    co_return;
  }
  // The zombie stays inactive until ContinueSpawn has placed it.
  zombie->SetActive(false);
  point.ContinueSpawn(*zombie, action);
}

engine::GameObject* EnemyRegistry::GetZombiePrefabFromResources(ZombieType type) {
  const std::optional<std::string_view> name = GetZombieName(type);
  engine::GameObject* made = nullptr;
  if (name) made = engine::Instantiate(std::string(*name) + std::string(NETWORK_SUFFIX));
  if (!made) {
    engine::Log::Warning("GetZombiePrefabFromResources: ret is null");
    return nullptr;
  }
  made->SetActive(false);
  return made;
}

engine::GameObject* EnemyRegistry::GetEnemyPrefab(ZombieType type) {
  // A cached entry counts only while its object still exists; a stale one is passed over.
  for (const CachedPrefab& cached : ZombieCacheList)
    if (cached.ZombieType == type && cached.Prefab) return cached.Prefab.Get();
  engine::GameObject* loaded = GetZombiePrefabFromResources(type);
  if (!loaded) return nullptr;
  ZombieCacheList.emplace_back(type, loaded);
  return GetZombiePrefabFromResources(type);
}

engine::GameObject* EnemyRegistry::GetEnemyPrefabKept(ZombieType type) {
  const std::optional<std::string_view> name = GetZombieName(type);
  if (!name) return nullptr;
  engine::GameObject* made = nullptr;
  for (const auto& kept : Prefabs)
    if (kept && kept->name() == *name) made = engine::Instantiate(std::string(*name) + std::string(NETWORK_SUFFIX));
  if (!made) made = GetZombiePrefabFromResources(type);
  if (!made) return nullptr;
  // The instance takes the plain table name without the suffix, because the lookup above compares
  // kept objects against that name.
  made->SetName(TrimObjName(*name));
  Prefabs.emplace_back(*made);
  return made;
}

void EnemyRegistry::InitCollectableItems() {
  std::vector<ItemSpawnPoint*> points = engine::FindObjectsOfType<ItemSpawnPoint>();
  MissionHooks::Quest* quest = MissionHooks::Current().CurrentQuest();
  if (!quest) return;
  const int amount = quest->collectAmount;
  if (static_cast<int>(points.size()) < amount)
    engine::Log::Error("InitCollectableItems error: there's less spawnpoints than amount of items to spawn!");
  Helpers::DebugLog("InitCollectableItems: amount to spawn: " + std::to_string(amount) +
                    ", spawnPoints: " + std::to_string(points.size()));
  // The smaller count keeps the loop inside the list: 8 items wanted with 5 points gives 5 passes.
  const int n = std::min(amount, static_cast<int>(points.size()));
  for (int i = 0; i < n; ++i)
    if (points[i] && !points[i]->IsOccupied) SpawnCollectable(*points[i], quest->collectKind);
}

void EnemyRegistry::SpawnCollectable(ItemSpawnPoint& point, int kind) {
  const std::string_view name = CollectableItem::PrefabName(kind);
  engine::Vector3 at = point.transform().position();
  at.y += 3.0f;
  engine::GameObject* made = engine::Instantiate(name, at, engine::Quaternion(1, 0, 0, 0));
  if (!made) {
    engine::Log::Error("SpawnCollectable: could not spawn collectable item: " + std::string(CollectableItem::KindName(kind)));
    return;
  }
  // Marked only after the item exists, so a failed spawn leaves the point free.
  point.IsOccupied = true;
  if (CollectableItem* item = made->GetComponent<CollectableItem>()) item->Init();
}
