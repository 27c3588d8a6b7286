#pragma once

#include "backend/SpawnAction.h"
#include "core/Singleton.h"
#include "engine/DateTime.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "missions/zombies/ZombieNetwork.h"
#include "multiplayer/match/NetworkSpawnInfo.h"
#include "services/rooms/RoomValue.h"

#include <array>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Transform;
}
namespace services::rooms {
struct RpcInfo;
}
class AIZombie;
class EnemySpawnPoint;
class RemotePlayer;

// The zombies of a match. The master alone decides when, where and which zombies appear, whom
// they chase and their health; every peer, the master included, creates and updates its own
// copies from the spawn records the master broadcasts. It also places the capture-the-flag
// flags, kills every zombie at the round's end and relays the hits, deaths, target changes and
// despawn delays of single zombies. Calls that only the master may make are accepted only from
// the room's current master, as the server stamps the sender.
class NetworkSpawner : public Singleton<NetworkSpawner>, public ZombieNetwork {
 public:
  static constexpr int MAX_AI_PER_TARGET = 4;
  static constexpr int MAX_ENEMIES_CAP = 10;
  static constexpr int DEFAULT_MAX_BOSSES = 3;
  static constexpr int DEFAULT_BOSS_SECONDS = 20;

  std::vector<engine::Ref<AIZombie>> AIList;
  std::vector<std::string> IDList;
  std::map<ZombieType, int> BossSpawns;
  float spawnDelay = 2.0f;
  float updateDelay = 3.0f;
  float threadDelay = 0.3f;
  bool spawn = false;
  bool updateStats = false;
  bool IsReadyToSpawn = false;
  engine::DateTime lastBossSpawn = engine::DateTime::MinValue();
  engine::DateTime lastRefresh;
  int maxEnemies = 0;
  bool sendMasterUpdates = false;
  bool receiveUpdates = false;

  // ---- Limits of one spawn pass ----
  // Players in the room plus the title value, between the title value and ten.
  static int MaxEnemies(int players, int titleMaxEnemies);
  // At most `max_boss_multi` bosses in a match (3 when unset).
  static int BossLimit(int titleMaxBosses);
  static bool CanTryBoss(int bossesSpawned, int bossLimit, int secondsLeft, int activeBosses, bool intervalPassed);

  // ---- The master's loops ----
  void StartMasterSpawn();
  void StopMasterSpawn();
  void BeginStatsUpdate();
  void StopStatsUpdate();
  bool IsSpawnLoopRunning() const { return spawnLoop_.IsRunning(); }
  // One pass of the spawn loop; false when the round has ended and the loop stops.
  bool SpawnPass();
  // One pass of the stats loop: the records of every living zombie, queued for sending.
  void SendUpdateStatsFromMaster();

  // ---- Zombies ----
  void RefreshAIList() override;
  AIZombie* FindZombie(std::string_view id) const;
  int GetNumberOfEnemies() const;
  int GetAmountOfAIHasThisTarget(std::string_view playerId) const;
  int GetActiveBosses() const;
  int GetTotalBossesSpawned() const;
  void AddBossSpawn(ZombieType type);
  std::string GetUniqueID();
  void AddID(const std::string& id);
  void RemoveID(const std::string& id);
  engine::Transform* GetEnemySpawnPoint();
  std::string GetRandomTarget(const AIZombie& zombie) override;
  void GetRandomTarget(NetworkSpawnInfo& record, const AIZombie& zombie);
  static NetworkSpawnInfo GetAsSpawnInfo(const std::string& typeName, const engine::Vector3& position,
                                         const engine::Quaternion& rotation, const std::vector<float>& stats,
                                         const std::string& id, const std::optional<std::string>& playerId);
  void KillAll();

  // ---- Calls to every peer ----
  void SendTargetUpdate(std::string_view zombieId, std::string_view playerId) override;
  void SendDie(std::string_view zombieId) override;
  void SendDamageToAI(const std::string& zombieId, int damage, const engine::Vector3& direction,
                      const engine::Vector3& attackerPos, bool explode, const std::string& playerId);
  void SendDamageToAI(const std::string& zombieId, int damage, const engine::Vector3& direction,
                      const engine::Vector3& attackerPos, const std::string& colliderName, const std::string& playerId);
  void SetDespawnDelay(std::string_view zombieId, float seconds) override;
  void SpawnCTFFlags();

  // ---- Batches of records ----
  void StartUpdates(std::vector<NetworkSpawnInfo> list);
  // A received "SetStatsOnClient" text, after the sender check.
  void ReceiveStats(const std::string& json);
  // Creates or updates the zombies of the records, on the main thread.
  void ApplyRecords(const std::vector<NetworkSpawnInfo>& records);
  std::size_t PendingSends() const { return updateQueue_.size(); }
  std::size_t PendingReceives() const { return receiveUpdateQueue_.size(); }

  // ZombieNetwork
  bool IsMasterClient() const override;
  NetworkedAvatar* FindPlayer(std::string_view playerId) const override;
  bool IsLocalPlayersHit(std::string_view hitterId) const override;
  void SendAttack(NetworkedAvatar& target, std::string_view zombieId, float damage) override;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void RegisterCalls();
  bool FromMaster(const services::rooms::RpcInfo& info, std::string_view call) const;
  std::vector<RemotePlayer*> Players() const;
  std::string PickTarget();
  void SendToAll(const std::string& method, std::vector<services::rooms::Value> args, bool buffered);
  engine::Routine SpawnLoop();
  engine::Routine StatsLoop();
  engine::Routine SendRoutine();
  engine::Routine ApplyRoutine();

  std::vector<engine::Ref<EnemySpawnPoint>> spawnPoints_;
  bool spawnPointsFound_ = false;
  std::deque<std::vector<NetworkSpawnInfo>> updateQueue_;
  std::deque<std::string> receiveUpdateQueue_;
  engine::RoutineHandle spawnLoop_, statsLoop_, sendTask_, applyTask_;
};
