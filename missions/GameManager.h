#pragma once

#include "core/GameType.h"
#include "core/Singleton.h"
#include "engine/DateTime.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "player/MissionSession.h"

#include <string>

enum class MultiplayerGameMode {
  SURVIVAL_COOP_PVE = 0,
  TEAM_SURVIVAL_PVE_PVP = 1,
  DEATHMATCH = 2,
  ZOMBIES_VS_HUMANS = 3,
  TEAM_DEATHMATCH = 4,
  CAPTURE_THE_FLAG = 5,
  CAPTURE_SUPPLIES = 6,
  CORE_SURVIVAL = 7,
};

// The mission controller of the gameplay scene. This holds what the local player and the match
// ask of it: the game type and mode with their tests, the pause and cursor flags, the HUD's
// infinity sign, the explosive templates and the start date.
class GameManager : public Singleton<GameManager>, public MissionSession {
 public:
  GameType CurrentGameTypeValue = GameType::LOCAL;
  MultiplayerGameMode CurrentGameMode = MultiplayerGameMode::SURVIVAL_COOP_PVE;
  bool IsPausedFlag = false;
  bool ShowCursorFlag = true;
  engine::Ref<engine::GameObject> sprInfinity;
  std::string Grenade;  // solo grenade template
  std::string Mine;     // solo mine template
  engine::DateTime StartDate;
  // Match fields.
  std::string MapName;
  std::string RoomName;
  bool IsMatchRunning = false;
  bool IsNetworkGameCustom = false;
  // Set once the local player's death has failed the mission.
  bool IsGameFailed = false;
  // Set when the mission or match is over, won or lost.
  bool IsGameEnded = false;
  bool wasInit = false;

  static bool IsTeamGameMode(MultiplayerGameMode mode);
  static bool IsZombieGameMode(MultiplayerGameMode mode);

  // The mission's set-up after the player exists.
  void Init();
  // Moves the player's object to the scene's player spawn point, keeping its height.
  void SetPlayerPosition();
  void InitSpawnPoints();
  // Points the zombies, spawn points, explosives and pickups at this controller and the local
  // player (MissionHooks); Init calls it.
  void ConnectEnemySide();

  // MissionSession
  GameType CurrentGameType() const override { return CurrentGameTypeValue; }
  bool IsPaused() const override { return IsPausedFlag; }
  bool ShowCursor() const override { return ShowCursorFlag; }
  bool IsZombieGame() const override { return IsZombieGameMode(CurrentGameMode); }
  bool IsTeamGame() const override { return IsTeamGameMode(CurrentGameMode); }
  void FailGame() override;
  engine::GameObject* InfinitySprite() const override { return sprInfinity.Get(); }
  std::string GrenadeTemplate() const override { return Grenade; }
  std::string MineTemplate() const override { return Mine; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};
