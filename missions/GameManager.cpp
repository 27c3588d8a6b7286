#include "missions/GameManager.h"

#include "engine/Log.h"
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

void GameManager::Init() { wasInit = true; }

void GameManager::SetPlayerPosition() {
  PlayerManager* player = PlayerManager::Instance();
  const PlayerSpawnPoint* point = engine::FindObjectOfType<PlayerSpawnPoint>();
  if (!player || !point) return;
  engine::Transform& body = player->transform();
  const engine::Vector3 at = point->transform().position();
  body.SetPosition(engine::Vector3(at.x, body.position().y, at.z));
}

void GameManager::InitSpawnPoints() {}

void GameManager::FailGame() {
  if (IsGameFailed) return;
  IsGameFailed = true;
  engine::Log::Info("GameManager: mission failed");
}
