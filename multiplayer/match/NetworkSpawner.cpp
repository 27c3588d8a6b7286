/*
 * Runs a match's networked zombies: the master decides what appears and whom it chases, and the
 * peers build and correct their copies from its records. SpawnPass makes a record, StartUpdates
 * queues it, SendRoutine sends it as JSON, and ReceiveStats, ApplyRoutine and ApplyRecords turn it
 * into a zombie, on the master as well. The stats loop sends the living zombies down the same path
 * at intervals. Queues and AIList are used on the main thread, while the JSON work runs on a
 * worker. AIList is a snapshot of the scene, so code that needs a current view calls RefreshAIList
 * first.
 */
#include "multiplayer/match/NetworkSpawner.h"

#include "backend/CloudManager.h"
#include "backend/TitleKeys.h"
#include "core/Helpers.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "missions/GameManager.h"
#include "missions/waves/EnemySpawnPoint.h"
#include "missions/waves/SpawnManager.h"
#include "missions/objects/ExplodingObject.h"
#include "missions/zombies/AIZombie.h"
#include "missions/zombies/RemoteAIController.h"
#include "missions/zombies/ZombieTypeName.h"
#include "multiplayer/NetworkManager.h"
#include "multiplayer/RoomConnection.h"
#include "multiplayer/flags/TeamFlag.h"
#include "multiplayer/lobby/MatchmakingRules.h"
#include "multiplayer/player/RemotePlayer.h"
#include "services/rooms/RoomClient.h"

#include <algorithm>
#include <cmath>

using services::rooms::RpcInfo;
using services::rooms::RpcTarget;
using services::rooms::Value;
using services::rooms::ValueType;

namespace {

constexpr float RESYNC_DISTANCE = 5.0f;
constexpr int TARGET_DRAWS = 20;
constexpr int FEW_CANDIDATES = 3;
constexpr int MIN_SECONDS_TO_SPAWN = 10;
constexpr int MIN_SECONDS_FOR_BOSS = 31;
constexpr double RETARGET_SECONDS = 15.0;

services::rooms::Vec3 Wire(const engine::Vector3& v) { return {v.x, v.y, v.z}; }
engine::Vector3 Local(const services::rooms::Vec3& v) { return {v.x, v.y, v.z}; }

// Gives null when the argument holds another type. Handlers that dereference the result directly
// depend on the type list they were registered with.
const std::string* Text(const std::vector<Value>& args, std::size_t i) { return std::get_if<std::string>(&args[i]); }

}  // namespace

// ---- Limits ----------------------------------------------------------------------------------

int NetworkSpawner::MaxEnemies(int players, int titleMaxEnemies) {
  // std::clamp requires its lower bound not to exceed the upper one, so a title value above the
  // cap is cut down first. Below the cap each player adds one: a title value of 10 with 4 players
  // allows 14 zombies if the cap is that high.
  const int low = std::min(titleMaxEnemies, MAX_ENEMIES_CAP);
  return std::clamp(players + titleMaxEnemies, low, MAX_ENEMIES_CAP);
}

int NetworkSpawner::BossLimit(int titleMaxBosses) { return titleMaxBosses <= 0 ? DEFAULT_MAX_BOSSES : titleMaxBosses; }

bool NetworkSpawner::CanTryBoss(int bossesSpawned, int bossLimit, int secondsLeft, int activeBosses,
                                bool intervalPassed) {
  // The limit is the most bosses of a match: the last one allowed is the limit-th.
  return bossesSpawned < bossLimit && secondsLeft >= MIN_SECONDS_FOR_BOSS && activeBosses == 0 && intervalPassed;
}

// ---- Life ------------------------------------------------------------------------------------

void NetworkSpawner::Awake() {
  ZombieNetwork::Register(*this);
  // Registered here on the main thread, before any batch reaches a worker; the later calls in
  // ToJson and FromJson then find the work done.
  NetworkSpawnInfo::RegisterJson();
  maxEnemies = TitleKeys::CachedMaxEnemies;
  if (RoomConnection::HasClient()) RegisterCalls();
}

void NetworkSpawner::Start() { AIList.clear(); }

void NetworkSpawner::OnDestroy() {
  ZombieNetwork::Unregister(*this);
  // The loops test these flags after their waits, so clearing them lets a loop that is resumed
  // once more leave instead of carrying on.
  spawn = updateStats = sendMasterUpdates = receiveUpdates = false;
}

bool NetworkSpawner::IsMasterClient() const {
  return RoomConnection::HasClient() && RoomConnection::Client().IsMasterClient();
}

bool NetworkSpawner::FromMaster(const RpcInfo& info, std::string_view call) const {
  const services::rooms::CurrentRoom* room = RoomConnection::Client().Room();
  // Actor 0 never counts as the master, even if the room's master field is 0 too. Without a room
  // there is no master to compare with, and the call is refused.
  if (room && info.sender != 0 && info.sender == room->masterActor) return true;
  engine::Log::Warning(std::string(call) + ": refused from actor " + std::to_string(info.sender) +
                       ", who is not the master");
  return false;
}

void NetworkSpawner::RegisterCalls() {
  services::rooms::RoomClient& client = RoomConnection::Client();
  // The handlers stay registered with the client and may run after this component is gone. They
  // hold a Ref and ask it on each call, where a raw pointer would dangle.
  const engine::Ref<NetworkSpawner> self(this);
  using T = ValueType;
  client.RegisterRpc("SetStatsOnClient", {T::String}, [self](const RpcInfo& info, const std::vector<Value>& args) {
    NetworkSpawner* spawner = self.Get();
    if (!spawner || !spawner->FromMaster(info, "SetStatsOnClient")) return;
    if (const std::string* json = Text(args, 0)) spawner->ReceiveStats(*json);
  });
  client.RegisterRpc("SetTarget", {T::String, T::String}, [self](const RpcInfo& info, const std::vector<Value>& args) {
    NetworkSpawner* spawner = self.Get();
    if (!spawner || !spawner->FromMaster(info, "SetTarget")) return;
    AIZombie* zombie = spawner->FindZombie(*Text(args, 0));
    if (zombie && !zombie->IsDead) zombie->SelectCurrentTarget(*Text(args, 1));
  });
  client.RegisterRpc("DieAI", {T::String}, [self](const RpcInfo& info, const std::vector<Value>& args) {
    // Every peer takes every hit, so the master sees each death itself and announces it.
    NetworkSpawner* spawner = self.Get();
    if (!spawner || !spawner->FromMaster(info, "DieAI")) return;
    // The snapshot is renewed first because the zombie may have been made after the last refresh,
    // and a missed death would leave it alive on this peer.
    spawner->RefreshAIList();
    const std::string& id = *Text(args, 0);
    if (AIZombie* zombie = spawner->FindZombie(id)) {
      zombie->Die();
    } else {
      engine::Log::Warning("DieAI: ai not found: " + id);
    }
  });
  // Builds the handler for both forms of the damage call; the flag is fixed at registration and
  // selects the ApplyDamage overload.
  const auto damage = [self](bool explosion) {
    return [self, explosion](const RpcInfo& info, const std::vector<Value>& args) {
      NetworkSpawner* spawner = self.Get();
      if (!spawner) return;
      // A hit is booked under its hitter, who earns its score: only the hitter's own peer may
      // send it.
      std::string hitter;
      // IsBarellKill fills in the hitter when the text marks a barrel kill; otherwise the whole
      // text is the hitter's id. The comparison uses the extracted id, while ApplyDamage below
      // receives the full text and so keeps the barrel mark.
      if (!ExplodingObject::IsBarellKill(*Text(args, 5), hitter)) hitter = *Text(args, 5);
      if (hitter != info.senderUserId) {
        engine::Log::Warning("ReceiveAIDamage: refused a hit of '" + hitter + "' sent by actor " + std::to_string(info.sender));
        return;
      }
      AIZombie* zombie = spawner->FindZombie(*Text(args, 0));
      if (!zombie) return;
      const float amount = static_cast<float>(std::get<std::int32_t>(args[1]));
      const engine::Vector3 direction = Local(std::get<services::rooms::Vec3>(args[2]));
      const engine::Vector3 from = Local(std::get<services::rooms::Vec3>(args[3]));
      const std::string& player = *Text(args, 5);
      if (explosion)
        zombie->ApplyDamage(amount, direction, from, true, player);
      else
        zombie->ApplyDamage(static_cast<int>(amount), direction, from, *Text(args, 4), player);
    };
  };
  client.RegisterRpc("ReceiveAIDamage", {T::String, T::Int32, T::Vector3, T::Vector3, T::String, T::String}, damage(false));
  // Same name as the call above; the two differ in the fifth argument, a collider name for a
  // direct hit and a bool for an explosion. That type is what tells them apart, so senders must
  // keep to it.
  client.RegisterRpc("ReceiveAIDamage", {T::String, T::Int32, T::Vector3, T::Vector3, T::Bool, T::String}, damage(true));
  client.RegisterRpc("SetRemoteDespawn", {T::String, T::Float32}, [self](const RpcInfo& info, const std::vector<Value>& args) {
    NetworkSpawner* spawner = self.Get();
    if (!spawner || !spawner->FromMaster(info, "SetRemoteDespawn")) return;
    if (AIZombie* zombie = spawner->FindZombie(*Text(args, 0))) zombie->SetDespawnDelay(std::get<float>(args[1]));
  });
}

void NetworkSpawner::SendToAll(const std::string& method, std::vector<Value> args, bool buffered) {
  if (!RoomConnection::HasClient()) return;
  // Calls go out on the manager's view, not on a view per zombie, which is why each one carries
  // the zombie's id as its first argument.
  RoomConnection::Client().Rpc(NetworkManager::MANAGER_VIEW_ID, method, buffered ? RpcTarget::AllBuffered : RpcTarget::All,
                               std::move(args));
}

// ---- The master's loops ----------------------------------------------------------------------

void NetworkSpawner::StartMasterSpawn() {
  const GameManager* game = GameManager::Instance();
  if (!game || !game->IsZombieGame()) {
    engine::Log::Info("StartMasterSpawn: no zombies spawn in this mode");
    return;
  }
  if (!IsMasterClient()) {
    engine::Log::Warning("StartMasterSpawn: only the master spawns");
    return;
  }
  // Set before the check for a running loop: a loop that was told to stop but is still in its wait
  // sees true again and goes on, so no second one is needed.
  spawn = true;
  // The round's start and a master switch may both ask; one loop spawns.
  if (spawnLoop_.IsRunning()) return;
  engine::Log::Info("StartMasterSpawn: the spawn loop starts");
  spawnLoop_ = StartCoroutine(SpawnLoop());
}

void NetworkSpawner::StopMasterSpawn() {
  // Clears the flags of the spawn, send and receive loops, which end at their next test of them.
  // The stats loop has its own flag and ends through StopStatsUpdate.
  sendMasterUpdates = false;
  receiveUpdates = false;
  spawn = false;
}

void NetworkSpawner::BeginStatsUpdate() {
  updateStats = true;
  if (!statsLoop_.IsRunning()) statsLoop_ = StartCoroutine(StatsLoop());
}

void NetworkSpawner::StopStatsUpdate() { updateStats = false; }

engine::Routine NetworkSpawner::SpawnLoop() {
  while (spawn) {
    co_await engine::WaitForSeconds(spawnDelay);
    // The flag is tested again because it may have been cleared during the wait; without this, one
    // more zombie could appear after a stop. Waiting first also means the first zombie comes one
    // spawnDelay after the start.
    if (!spawn) co_return;
    if (!SpawnPass()) co_return;
  }
}

// Makes at most one zombie. True means the loop should try again later, even if nothing was
// spawned this time; false ends the loop, with spawn cleared.
bool NetworkSpawner::SpawnPass() {
  const GameManager* game = GameManager::Instance();
  if (game && game->IsGameEnded) {
    engine::Log::Info("Game is ended, stopping spawn!");
    spawn = false;
    return false;
  }
  if (!IsMasterClient()) {
    // A peer that is no longer the master leaves the spawning to the one that is.
    spawn = false;
    return false;
  }
  services::rooms::RoomClient& client = RoomConnection::Client();
  const services::rooms::CurrentRoom* room = client.Room();
  NetworkManager* network = NetworkManager::Instance();
  if (!room || !network) return true;
  RefreshAIList();
  // Worked out anew on each pass, since the limit follows the number of players now in the room.
  maxEnemies = MaxEnemies(static_cast<int>(room->players.size()), TitleKeys::CachedMaxEnemies);
  const int secondsLeft = network->GetRemainingRoundTime();
  // Bodies that still exist count towards the limit, because GetNumberOfEnemies does not look at
  // IsDead. With 10 seconds left nothing spawns; with 11 it still may.
  if (GetNumberOfEnemies() >= maxEnemies || secondsLeft <= MIN_SECONDS_TO_SPAWN) return true;

  const int levelFactor = std::max(1, MatchmakingRules::MedianLevel(room->players));
  const int bossSeconds = TitleKeys::CachedBossTimeMulti <= 0 ? DEFAULT_BOSS_SECONDS : TitleKeys::CachedBossTimeMulti;
  // The minimum date stands for "no boss yet" and lets the first one through without waiting for
  // the interval.
  const bool intervalPassed = lastBossSpawn == engine::DateTime::MinValue() ||
                              (engine::DateTime::Now() - lastBossSpawn).TotalSeconds() > bossSeconds;
  std::optional<SpawnAction> action;
  if (CanTryBoss(GetTotalBossesSpawned(), BossLimit(TitleKeys::CachedMaxBossesMulti), secondsLeft, GetActiveBosses(),
                 intervalPassed)) {
    action = SpawnManager::GenerateNetworkSpawnBossAction(static_cast<int>(room->players.size()),
                                                          game ? game->MapName : std::string());
    // The time and the count are booked only when an action came back. A failed try uses up
    // neither, and the pass falls through to an ordinary zombie.
    if (action) {
      lastBossSpawn = engine::DateTime::Now();
      AddBossSpawn(action->Type);
    }
  }
  if (!action) action = SpawnManager::GenerateNetworkSpawnAction(levelFactor);
  if (!action) {
    engine::Log::Warning("SpawnPass: the enemy table holds no zombie");
    return true;
  }
  const std::string id = GetUniqueID();
  // Booked at once, because the zombie itself exists only after the record has gone through the
  // send and receive queues; until then FindZombie could not reveal a clash.
  AddID(id);
  engine::Transform* point = GetEnemySpawnPoint();
  const engine::Vector3 at = point ? point->position() : engine::Vector3(0.0f);
  const engine::Quaternion rotation = point ? point->localRotation() : engine::Identity();
  // The stats must stand in the record's order: health, damage, move speed, pause (2 here) and
  // head-shot boost. Without a spawn point the zombie is placed at the origin, unturned.
  NetworkSpawnInfo record = GetAsSpawnInfo(
      std::string(ZombieTypeName(action->Type)), at, rotation,
      {action->Health, action->Damage, action->MoveSpeed, 2.0f, TitleKeys::CachedHeadshotBoost}, id, std::nullopt);
  const std::string target = PickTarget();
  if (!target.empty()) record.TargetID = target;
  // Nothing is built here. The master makes its own copy when its SetStatsOnClient call arrives,
  // by the same code as the other peers.
  StartUpdates({record});
  if (!updateStats) BeginStatsUpdate();
  return true;
}

engine::Routine NetworkSpawner::StatsLoop() {
  while (updateStats) {
    co_await engine::WaitForSeconds(updateDelay);
    if (!updateStats) co_return;
    // A peer that has lost the master role keeps the loop turning but sends nothing, and resumes
    // sending if the role returns to it.
    if (IsMasterClient()) SendUpdateStatsFromMaster();
  }
}

void NetworkSpawner::SendUpdateStatsFromMaster() {
  RefreshAIList();
  // Iterates over a copy, so a call in the loop that changes AIList cannot invalidate the
  // iteration.
  const std::vector<engine::Ref<AIZombie>> zombies = AIList;
  const services::rooms::CurrentRoom* room = RoomConnection::Client().Room();
  const int players = room ? static_cast<int>(room->players.size()) : 0;
  std::vector<NetworkSpawnInfo> list;
  for (const engine::Ref<AIZombie>& ref : zombies) {
    AIZombie* zombie = ref.Get();
    if (!zombie || zombie->IsDead) continue;
    const RemotePlayer* target = dynamic_cast<const RemotePlayer*>(zombie->remotePlayer.Get());
    // A zombie needs both a target id and a live player object behind it; an id whose player has
    // left is replaced here. The branch below covers a player who is present but dead or not
    // ready.
    if (zombie->currentTargetID.empty() || !target || !zombie->playerTransform) {
      engine::Log::Info("AI doesnt have target: " + zombie->ID + " selecting new on master");
      zombie->SelectCurrentTarget(GetRandomTarget(*zombie));
    } else if (target->IsDead || !target->IsReady) {
      engine::Log::Info("AI has dead or not ready target: " + zombie->ID + " selecting new on master");
      zombie->SelectCurrentTarget(GetRandomTarget(*zombie));
    }
    // The count includes this zombie. A move needs a second player in the room and more than 15
    // seconds since the last choice, which keeps zombies from swinging between players on each
    // pass.
    if (!zombie->currentTargetID.empty() && GetAmountOfAIHasThisTarget(zombie->currentTargetID) > MAX_AI_PER_TARGET) {
      engine::Log::Info("Too much Ai has this target: " + zombie->currentTargetID + " Selecting new on master");
      const double since = (CloudManager::GetServerTime() - zombie->LastTargetSelected).TotalSeconds();
      if (players > 1 && since > RETARGET_SECONDS) zombie->SelectCurrentTarget(GetRandomTarget(*zombie));
    }
    const std::array<float, 5> stats = zombie->GetStatsAsArray();
    list.push_back(GetAsSpawnInfo(zombie->GetZombieTypeAsString(), zombie->transform().position(),
                                  zombie->transform().localRotation(), {stats.begin(), stats.end()}, zombie->ID,
                                  zombie->currentTargetID.empty() ? std::nullopt
                                                                  : std::optional<std::string>(zombie->currentTargetID)));
  }
  if (list.empty()) {
    engine::Log::Info("SendUpdateStatsFromMaster: spawn list is empty!");
    return;
  }
  StartUpdates(std::move(list));
}

// ---- Zombies ---------------------------------------------------------------------------------

void NetworkSpawner::RefreshAIList() {
  // Rebuilt from the scene instead of patched, so destroyed zombies drop out and new ones come in
  // together.
  AIList.clear();
  for (AIZombie* zombie : engine::FindObjectsOfType<AIZombie>()) AIList.emplace_back(zombie);
  lastRefresh = engine::DateTime::Now();
}

AIZombie* NetworkSpawner::FindZombie(std::string_view id) const {
  // Dead zombies are found as well, as long as their object exists; callers that care test IsDead
  // themselves.
  for (const engine::Ref<AIZombie>& ref : AIList)
    if (AIZombie* zombie = ref.Get(); zombie && zombie->ID == id) return zombie;
  return nullptr;
}

int NetworkSpawner::GetNumberOfEnemies() const {
  return static_cast<int>(std::count_if(AIList.begin(), AIList.end(), [](const auto& ref) { return ref.Get() != nullptr; }));
}

int NetworkSpawner::GetAmountOfAIHasThisTarget(std::string_view playerId) const {
  int count = 0;
  for (const engine::Ref<AIZombie>& ref : AIList)
    if (const AIZombie* zombie = ref.Get(); zombie && !zombie->IsDead && zombie->currentTargetID == playerId) ++count;
  return count;
}

int NetworkSpawner::GetActiveBosses() const {
  int count = 0;
  // A dead boss counts until its object is gone, which holds back the next one.
  for (const engine::Ref<AIZombie>& ref : AIList)
    if (const AIZombie* zombie = ref.Get(); zombie && zombie->IsBoss) ++count;
  return count;
}

int NetworkSpawner::GetTotalBossesSpawned() const {
  int total = 0;
  for (const auto& [type, count] : BossSpawns) total += count;
  return total;
}

void NetworkSpawner::AddBossSpawn(ZombieType type) { ++BossSpawns[type]; }

// Draws until an id is free. It does not reserve the id; the caller does that with AddID.
std::string NetworkSpawner::GetUniqueID() {
  // A new master's list starts empty, so the zombies it took over are asked as well.
  for (;;) {
    std::string id = Helpers::GetUnqiueIDShort();
    if (std::find(IDList.begin(), IDList.end(), id) == IDList.end() && !FindZombie(id)) return id;
  }
}

void NetworkSpawner::AddID(const std::string& id) {
  if (std::find(IDList.begin(), IDList.end(), id) != IDList.end()) {
    engine::Log::Error("Enemy ID already exists");
    return;
  }
  IDList.push_back(id);
}

void NetworkSpawner::RemoveID(const std::string& id) {
  const auto it = std::find(IDList.begin(), IDList.end(), id);
  if (it == IDList.end()) {
    engine::Log::Error("ID not found");
    return;
  }
  IDList.erase(it);
}

engine::Transform* NetworkSpawner::GetEnemySpawnPoint() {
  // The scene is searched once and the points are kept as Refs, so one that is destroyed later
  // reads as null and is skipped. Points added after the first call are not picked up.
  if (!spawnPointsFound_) {
    spawnPointsFound_ = true;
    for (EnemySpawnPoint* point : engine::FindObjectsOfType<EnemySpawnPoint>()) spawnPoints_.emplace_back(point);
  }
  std::vector<EnemySpawnPoint*> ready, all;
  for (const engine::Ref<EnemySpawnPoint>& ref : spawnPoints_) {
    EnemySpawnPoint* point = ref.Get();
    if (!point) continue;
    all.push_back(point);
    if (point->isReadyToSpawn) ready.push_back(point);
  }
  if (all.empty()) return nullptr;
  if (ready.empty()) {
    engine::Log::Warning("GetEnemySpawnPoint: cloudnt find ready spawn points, picking randomly");
    ready = all;
  }
  // The range ends at the last index: three points give a draw from 0 to 2. The empty case has
  // already returned, so the upper end is never -1.
  return &ready[static_cast<std::size_t>(Helpers::RandomRange(0, static_cast<int>(ready.size()) - 1))]->transform();
}

std::vector<RemotePlayer*> NetworkSpawner::Players() const {
  std::vector<RemotePlayer*> players;
  if (const NetworkManager* network = NetworkManager::Instance())
    for (const engine::Ref<RemotePlayer>& ref : network->PlayersList)
      if (RemotePlayer* player = ref.Get()) players.push_back(player);
  return players;
}

std::string NetworkSpawner::GetRandomTarget(const AIZombie&) { return PickTarget(); }

// Prefers players who are alive and ready, and falls back to the whole list when there are none.
// Each draw accepts a player who is not over the hunter limit; with one or two candidates the
// first draw is taken regardless, since there is hardly anyone to spread to. After 20 unlucky
// draws the result is empty, as it is on a peer that is not the master, and callers treat that as
// "no target".
std::string NetworkSpawner::PickTarget() {
  if (!IsMasterClient()) return {};
  const std::vector<RemotePlayer*> players = Players();
  if (players.empty()) return {};
  std::vector<RemotePlayer*> candidates;
  for (RemotePlayer* player : players)
    if (!player->IsDead && player->IsReady) candidates.push_back(player);
  if (candidates.empty()) candidates = players;
  for (int draw = 0; draw < TARGET_DRAWS; ++draw) {
    RemotePlayer* player =
        candidates[static_cast<std::size_t>(Helpers::RandomRange(0, static_cast<int>(candidates.size()) - 1))];
    if (GetAmountOfAIHasThisTarget(player->ID) <= MAX_AI_PER_TARGET ||
        static_cast<int>(candidates.size()) < FEW_CANDIDATES)
      return player->ID;
  }
  return {};
}

void NetworkSpawner::GetRandomTarget(NetworkSpawnInfo& record, const AIZombie& zombie) {
  const std::string id = GetRandomTarget(zombie);
  // An empty id becomes an absent field, so the record never carries an empty target.
  record.TargetID = id.empty() ? std::nullopt : std::optional<std::string>(id);
}

NetworkSpawnInfo NetworkSpawner::GetAsSpawnInfo(const std::string& typeName, const engine::Vector3& position,
                                                const engine::Quaternion& rotation, const std::vector<float>& stats,
                                                const std::string& id, const std::optional<std::string>& playerId) {
  NetworkSpawnInfo record;
  record.PrefabName = typeName;
  record.ID = id;
  record.TargetID = playerId;
  record.Pos = position;
  record.Rotation = rotation;
  record.Stats = stats;
  return record;
}

void NetworkSpawner::KillAll() {
  RefreshAIList();
  for (const engine::Ref<AIZombie>& ref : AIList) {
    AIZombie* zombie = ref.Get();
    if (!zombie) continue;
    // Both flags are set before Die, so they already hold when the death is handled.
    zombie->CanExplode = true;
    zombie->IsGameEndKill = true;
    zombie->Die();
  }
}

NetworkedAvatar* NetworkSpawner::FindPlayer(std::string_view playerId) const {
  for (RemotePlayer* player : Players())
    if (player->ID == playerId) return player;
  return nullptr;
}

bool NetworkSpawner::IsLocalPlayersHit(std::string_view hitterId) const {
  // The id must be that of the logged-in user and also belong to a player object this peer owns; a
  // matching id alone is not enough.
  if (hitterId.empty() || !RoomConnection::HasClient() || RoomConnection::Client().UserId() != hitterId) return false;
  for (RemotePlayer* player : Players())
    if (player->IsMine && player->ID == hitterId) return true;
  return false;
}

// ---- Calls -----------------------------------------------------------------------------------

void NetworkSpawner::SendAttack(NetworkedAvatar& target, std::string_view zombieId, float damage) {
  const auto* player = dynamic_cast<RemotePlayer*>(&target);
  // This call goes to the hit player's own view, so a target that has no view id yet is skipped.
  if (!player || player->ViewID == 0 || !RoomConnection::HasClient()) return;
  RoomConnection::Client().Rpc(player->ViewID, "GotHitByAI", RpcTarget::All, {std::string(zombieId), damage});
}

void NetworkSpawner::SendTargetUpdate(std::string_view zombieId, std::string_view playerId) {
  // Sent without a check of the role here; the receivers' FromMaster test drops it when the sender
  // is not the master.
  SendToAll("SetTarget", {std::string(zombieId), std::string(playerId)}, false);
}

void NetworkSpawner::SendDie(std::string_view zombieId) {
  // The others' announcements would be refused: the master's is the one that counts.
  if (IsMasterClient()) SendToAll("DieAI", {std::string(zombieId)}, false);
}

void NetworkSpawner::SendDamageToAI(const std::string& zombieId, int damage, const engine::Vector3& direction,
                                    const engine::Vector3& attackerPos, bool /*explode*/, const std::string& playerId) {
  SendToAll("ReceiveAIDamage",
            {zombieId, static_cast<std::int32_t>(damage), Wire(direction), Wire(attackerPos), true, playerId}, false);
}

void NetworkSpawner::SendDamageToAI(const std::string& zombieId, int damage, const engine::Vector3& direction,
                                    const engine::Vector3& attackerPos, const std::string& colliderName,
                                    const std::string& playerId) {
  SendToAll("ReceiveAIDamage",
            {zombieId, static_cast<std::int32_t>(damage), Wire(direction), Wire(attackerPos), colliderName, playerId},
            false);
}

void NetworkSpawner::SetDespawnDelay(std::string_view zombieId, float seconds) {
  // Not kept for late joiners: a joiner builds only living zombies from the records, so a body's
  // despawn can never concern it, and a kept call per death would grow the room's buffer for the
  // whole match.
  SendToAll("SetRemoteDespawn", {std::string(zombieId), seconds}, false);
}

void NetworkSpawner::SpawnCTFFlags() {
  // The flags plant themselves once, on the master, in capture the flag only.
  TeamFlag::SpawnCTFFlags();
}

// ---- Batches ---------------------------------------------------------------------------------

void NetworkSpawner::StartUpdates(std::vector<NetworkSpawnInfo> list) {
  if (list.empty()) return;
  updateQueue_.push_back(std::move(list));
  // One send loop serves the whole queue, so batches leave in the order they were queued. The flag
  // alone is not enough, since it can still be set when the task is no longer running.
  if (sendMasterUpdates && sendTask_.IsRunning()) return;
  sendMasterUpdates = true;
  sendTask_ = StartCoroutine(SendRoutine());
}

engine::Routine NetworkSpawner::SendRoutine() {
  while (sendMasterUpdates) {
    if (!updateQueue_.empty()) {
      // The batch is moved out and removed before the switch to the worker. From there the worker
      // touches only this local list, while the main thread may go on adding to the queue.
      std::vector<NetworkSpawnInfo> list = std::move(updateQueue_.front());
      updateQueue_.pop_front();
      co_await engine::ToWorker();
      const std::optional<std::string> json = NetworkSpawnInfo::ToJson(list);
      co_await engine::ToMain();
      // The room client is served on the main thread; the text is sent from there.
      if (json) {
        SendToAll("SetStatsOnClient", {*json}, false);
      } else {
        engine::Log::Warning("SerializeAndSendRPC: the records could not be written");
      }
    }
    // Reached with or without a batch, so at most one is sent per threadDelay and an empty queue
    // does not spin.
    co_await engine::WaitForSeconds(threadDelay);
  }
}

void NetworkSpawner::ReceiveStats(const std::string& json) {
  const GameManager* game = GameManager::Instance();
  // The master is exempt, because its own zombies come in through this call. For another peer a
  // dropped batch is made up later: the stats loop sends the living zombies again, and
  // ApplyRecords builds those it does not know.
  if (!IsMasterClient() && !IsReadyToSpawn) {
    engine::Log::Info("SetStatsOnClient: is not ready to spawn");
    return;
  }
  if (game && game->IsGameEnded) {
    engine::Log::Info("SetStatsOnClient: game is ended");
    return;
  }
  receiveUpdateQueue_.push_back(json);
  if (receiveUpdates && applyTask_.IsRunning()) return;
  receiveUpdates = true;
  applyTask_ = StartCoroutine(ApplyRoutine());
}

engine::Routine NetworkSpawner::ApplyRoutine() {
  while (receiveUpdates) {
    if (!receiveUpdateQueue_.empty()) {
      const std::string text = std::move(receiveUpdateQueue_.front());
      receiveUpdateQueue_.pop_front();
      co_await engine::ToWorker();
      // Parsing stays off the main thread, but ApplyRecords touches scene objects and therefore
      // waits for the return to it.
      const std::optional<std::vector<NetworkSpawnInfo>> records = NetworkSpawnInfo::FromJson(text);
      co_await engine::ToMain();
      if (records) ApplyRecords(*records);
      RefreshAIList();
    }
    co_await engine::WaitForSeconds(threadDelay);
  }
}

void NetworkSpawner::ApplyRecords(const std::vector<NetworkSpawnInfo>& records) {
  GameManager* game = GameManager::Instance();
  // Tested again because the round may have ended while the text was queued or being parsed.
  if (game && game->IsGameEnded) return;
  const bool master = IsMasterClient();
  RefreshAIList();
  for (const NetworkSpawnInfo& record : records) {
    const std::string target = record.TargetID.value_or("");
    if (AIZombie* zombie = FindZombie(record.ID)) {
      // Indexing is allowed without a size check since FromJson has dropped records that do not
      // have exactly five stats.
      if (!zombie->IsDead) zombie->UpdateStats(target, record.Pos, record.Rotation, record.Stats[0]);
      // The master's positions are where the records came from, so applying them there would pull
      // its zombies back to where they stood when the batch was written.
      if (master || zombie->IsDead) continue;
      if (RemoteAIController* motor = zombie->remoteAI.Get())
        if (engine::NavMeshAgent* agent = motor->Agent()) agent->transform().SetPosition(record.Pos);
      // The agent is moved on each record, but the body only beyond 5 units: at 4 it is left to
      // catch up by itself, at 6 it jumps. Snapping each time would make the walk jerk.
      if (engine::Distance(zombie->transform().position(), record.Pos) > RESYNC_DISTANCE) {
        zombie->transform().SetPosition(record.Pos);
        zombie->transform().SetLocalRotation(record.Rotation);
      }
      continue;
    }
    engine::Log::Info("Enemy with id: " + record.ID + " doesn ot exist on client: " +
                      (RoomConnection::HasClient() ? RoomConnection::Client().NickName() : std::string()) +
                      " Spawning new.");
    const std::optional<ZombieType> type = ParseZombieTypeName(record.PrefabName);
    // An unknown kind or a missing game manager gives no object, and only this record is skipped.
    engine::GameObject* made = type && game ? game->GetZombiePrefabNetwork(*type) : nullptr;
    if (!made) continue;
    made->transform().SetPosition(record.Pos);
    made->transform().SetLocalRotation(record.Rotation);
    made->SetActive(true);
    AIZombie* zombie = made->GetComponent<AIZombie>();
    if (!zombie) {
      engine::Log::Warning("SetStatsOnClient: the template of " + record.PrefabName + " has no zombie");
      engine::Destroy(*made);
      continue;
    }
    // The network id goes on before the stats and the target, so those calls already work on a
    // zombie that bears its final id.
    zombie->ID = record.ID;
    zombie->SetStats(record.Stats[0], record.Stats[1], record.Stats[2], record.Stats[3], record.Stats[4], false);
    zombie->SelectCurrentTarget(target);
    // Listed at once: if the same id occurs again later in this batch, FindZombie finds this
    // zombie and updates it instead of building a twin.
    AIList.emplace_back(zombie);
  }
}
