#include "missions/GameManager.h"

#include "engine/Log.h"
#include "missions/waves/EnemyRegistry.h"
#include "missions/waves/EnemySpawnPoint.h"
#include "missions/MissionHooks.h"
#include "player/FPSPlayer.h"
#include "player/MatchSession.h"
#include "player/PlayerManager.h"
#include "player/PlayerSpawnPoint.h"

bool GameManager::IsTeamGameMode(MultiplayerGameMode mode) {
  switch (mode) {
    case MultiplayerGameMode::TEAM_SURVIVAL_PVE_PVP:
    case MultiplayerGameMode::ZOMBIES_VS_HUMANS:
    case MultiplayerGameMode::TEAM_DEATHMATCH:
    case MultiplayerGameMode::CAPTURE_THE_FLAG:
    case MultiplayerGameMode::CAPTURE_SUPPLIES: return true;
    default: return false;
  }
}

bool GameManager::IsZombieGameMode(MultiplayerGameMode mode) {
  switch (mode) {
    case MultiplayerGameMode::SURVIVAL_COOP_PVE:
    case MultiplayerGameMode::TEAM_SURVIVAL_PVE_PVP:
    case MultiplayerGameMode::CAPTURE_SUPPLIES:
    case MultiplayerGameMode::CORE_SURVIVAL: return true;
    default: return false;
  }
}

void GameManager::Awake() { MissionSession::Register(*this); }

void GameManager::OnDestroy() {
  MissionSession::Unregister(*this);
  Singleton<GameManager>::OnDestroy();
}

void GameManager::Start() {
  if (CurrentGameTypeValue != GameType::LOCAL) return;  // a match starts the player once it has read its room
  if (MatchSession* match = MatchSession::Current()) match->BeginPlayerBootstrap();
}

void GameManager::Init() {
  ConnectEnemySide();
  EnemyRegistry::Current().Init();
  wasInit = true;
}

void GameManager::ConnectEnemySide() {
  MissionHooks& hooks = MissionHooks::Current();
  engine::Ref<GameManager> self(*this);
  hooks.isPaused = [self] { return self && self->IsPausedFlag; };
  hooks.isGameEnded = [self] { return self && (self->IsGameEnded || self->IsGameFailed); };
  hooks.isNetworkGame = [self] { return self && self->CurrentGameTypeValue != GameType::LOCAL; };
  hooks.playerTransform = []() -> engine::Transform* {
    PlayerManager* player = PlayerManager::Instance();
    return player && player->fpsPlayer ? &player->fpsPlayer->transform() : nullptr;
  };
  hooks.playerCamera = []() -> engine::Transform* {
    PlayerManager* player = PlayerManager::Instance();
    return player && player->fpsPlayer ? player->fpsPlayer->MainCamTransform.Get() : nullptr;
  };
  hooks.isPlayerDead = [] {
    PlayerManager* player = PlayerManager::Instance();
    return player && player->IsDead;
  };
  hooks.applyPlayerDamage = [](engine::GameObject& body, float damage) {
    if (FPSPlayer* fps = body.GetComponent<FPSPlayer>()) fps->ApplyDamage(damage);
  };
  hooks.addCash = [](int cash) {
    if (PlayerManager* player = PlayerManager::Instance()) player->AddCurrentCash(cash);
  };
  hooks.addKilledZombie = [] {
    if (PlayerManager* player = PlayerManager::Instance()) player->AddKilledZombies();
  };
  hooks.thrownExplosiveDamage = [](bool mine) {
    PlayerManager* player = PlayerManager::Instance();
    return player ? (mine ? player->MineDmg : player->GrenadeDmg) : 0;
  };
}

void GameManager::SetPlayerPosition() {
  PlayerManager* player = PlayerManager::Instance();
  const PlayerSpawnPoint* point = engine::FindObjectOfType<PlayerSpawnPoint>();
  if (!player || !point) return;
  engine::Transform& body = player->transform();
  const engine::Vector3 at = point->transform().position();
  body.SetPosition(engine::Vector3(at.x, body.position().y, at.z));
}

void GameManager::InitSpawnPoints() {
  for (EnemySpawnPoint* point : engine::FindObjectsOfType<EnemySpawnPoint>()) point->Init();
}

void GameManager::FailGame() {
  if (IsGameFailed) return;
  IsGameFailed = true;
  engine::Log::Info("GameManager: mission failed");
}
