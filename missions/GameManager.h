#pragma once

#include "core/GameType.h"
#include "core/Singleton.h"
#include "engine/DateTime.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "missions/MatchRoom.h"
#include "missions/MissionHooks.h"
#include "missions/mission/MissionResults.h"
#include "missions/quests/QuestInfo.h"
#include "player/manager/MissionSession.h"
#include "missions/quests/QuestManager.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class ScreenFader;
class TweenAlpha;
class UILabel;
class UISprite;
}  // namespace ui
class CountdownTimer;
class LevelManager;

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

// The mission controller of the gameplay scene. Its solo side sets up the quest's objective and
// spawn queue, counts the quest's task, runs the survival timer, pauses, ends the mission in
// victory or defeat with its slow-motion fades, saves the results and leads back to the menu.
// The match fields and mode tests serve the match layer.
class GameManager : public Singleton<GameManager>, public MissionSession {
 public:
  static constexpr float PickupDistance = 3.0f;
  static constexpr float LOAD_DELAY = 2.0f;
  // A mission started with no quest chosen is the tutorial's, as the quest list reads it.
  static constexpr std::string_view DEFAULT_QUEST_ID = QuestManager::TUTORIAL_QUEST_ID;

  GameType CurrentGameTypeValue = GameType::LOCAL;
  MultiplayerGameMode CurrentGameMode = MultiplayerGameMode::SURVIVAL_COOP_PVE;
  std::optional<QuestInfo> CurrentQuest;
  std::string CurrentGameIcon;
  engine::Ref<LevelManager> levelManager;
  engine::Ref<CountdownTimer> survivalTimer;
  bool IsPausedFlag = false;
  bool ShowCursorFlag = true;
  bool IsExiting = false;
  bool IsTutorial = false;
  bool IsSpawning = false;
  int failDiv = 5;
  engine::Ref<engine::GameObject> sprInfinity;
  std::string Grenade;  // solo grenade template
  std::string Mine;     // solo mine template
  engine::DateTime StartDate;
  // Match fields.
  std::string MapName;
  std::string RoomName;
  // The round has started on this peer.
  bool IsMatchRunning = false;
  bool IsNetworkGameCustom = false;
  // The one-second start check is running.
  bool checkIfEnough = false;
  // Set once the local player's death has failed the mission.
  bool IsGameFailed = false;
  // Set when the mission or match is over, won or lost; a revive clears it.
  bool IsGameEnded = false;
  bool wasInit = false;

  // Scene references.
  engine::Ref<engine::GameObject> PlayerMain;
  engine::Ref<ui::UILabel> lblObjective;
  engine::Ref<ui::UISprite> objectiveIcon;
  engine::Ref<ui::UILabel> lblFinishGame;
  engine::Ref<ui::TweenAlpha> tweenMissionComplete;
  // The match HUD: the team block (both scores and the timer), the team and solo result
  // banners, the centre message and what spectating hides.
  engine::Ref<engine::GameObject> teamCnt;
  engine::Ref<ui::UILabel> ctfRed;
  engine::Ref<ui::UILabel> ctfBlue;
  engine::Ref<ui::UILabel> ctfTimer;
  engine::Ref<ui::UILabel> teamRedFinal;
  engine::Ref<ui::UILabel> teamBlueFinal;
  engine::Ref<ui::UILabel> teamWin;
  engine::Ref<ui::UILabel> lblPopup;
  engine::Ref<engine::GameObject> spectateHud;
  engine::Ref<ui::TweenAlpha> tweenMissionCompleteTeam;
  engine::Ref<ui::TweenAlpha> tweenMissionFailed;
  engine::Ref<ui::TweenAlpha> tweenHUD;
  engine::Ref<ui::ScreenFader> screenFader;
  // The in-mission pause menu and failed popup of this scene.
  engine::Ref<engine::GameObject> gameMenu;
  engine::Ref<engine::GameObject> gameFailed;

  // The results popup's title and counters, and the picture of the way back; the front end
  // reads them when its hooks run.
  MissionResults Results;
  std::string ExitPicture;

  static bool IsTeamGameMode(MultiplayerGameMode mode);
  static bool IsZombieGameMode(MultiplayerGameMode mode);
  static bool IsCaptureGameMode(MultiplayerGameMode mode);
  // Quests draw their enemies from the wave generator.
  static void ConnectQuestSource();

  // ---- Set-up ----
  void Init();
  // Activates the player where the bootstrap placed it (spawn point and random offset).
  void SetPlayerPosition();
  void InitSpawnPoints();
  // Points the zombies, spawn points, explosives and pickups at this controller and the local
  // player (MissionHooks); Init calls it.
  // What the foundation asks of the mission controller and the local player.
  void ConnectFoundation();
  void ConnectEnemySide();
  bool IsNetworkGame() const { return CurrentGameTypeValue == GameType::NETWORK; }
  GameType GetGameTypeSaved() const;

  // ---- Objective ----
  void SetObjectiveLabelAmount(int amount);
  void SetObjectiveLabelAmount(const std::string& text);
  void SetObjectiveLabelIcon(std::string_view sprite);

  // ---- Victory and defeat ----
  void TriggerQuestTask();
  void CompleteSurviveQuest();
  void InvokeMissionEnd(bool failed);
  void KillAllEnemies();
  void StopEnemies();
  engine::Routine BeginMissionEnd(bool failed, float wait);
  void FinishGame(bool failed);
  engine::Routine FadeOutHud();
  engine::Routine FadeInMissionCompleted(bool isTeam);
  engine::Routine FadeInMissionFailed();
  void HideMissionCompleted();
  engine::Routine ShowFinished(bool failed);
  engine::Routine SaveAll(bool failed);
  // The counters of the results popup for that outcome.
  MissionResults BuildResults(bool failed) const;
  // Whether the save has begun (it begins once per mission).
  bool SaveStarted() const { return saveStarted_; }
  // The save's steps in the order they ran, with the thread each ran on; for tests and logs.
  const std::vector<std::string>& SaveSteps() const { return saveSteps_; }
  // The save reached its end and pushed the changed keys.
  bool SaveFinished() const { return saveFinished_; }

  // ---- The match half ----
  // Reads the joined room and starts the local player; without a room, back to the menu.
  void InitRoom();
  void SetMultiplayerGameMode(MultiplayerGameMode mode);
  bool IsCaptureGame() const { return IsCaptureGameMode(CurrentGameMode); }
  // Starts the round once: the master waits for a second player, the others for the room's
  // round-started mark.
  void StartNetworkGame();
  void SetRoundStarted();
  bool GetRoundStarted();
  // The end of one of the match's countdowns (TimerType: ROUND 0, RESPAWN 1, WARMUP 2,
  // GET_READY 3); only the round's ends the round.
  void FinishRound(int timerType);
  void EndNetworkGame();
  int CalculateTeamScore(int team);
  int GetWinningTeam();
  // The best room player; none outside a room or without a networked-player list.
  std::optional<MatchRoom::RankedPlayer> GetWinningPlayer();
  bool IsCTFMatchEnd();
  void RefreshTeamScore();
  void SetTeamLabelScore(const std::string& red, const std::string& blue);
  void SetWiningText(const std::string& winnerName);
  void SetTeamTimer(const std::string& time);
  void SetObjectiveLabelTime(const std::string& time);
  void SetObjectiveLabelWait();
  void SetPopupLabel(const std::string& text);
  void SetPopupLabel(const std::string& text, float hideAfterSeconds);
  engine::Routine HidePopupTimed(float seconds);
  void HidePopupLabel();
  void SetSpectateHUD(bool active);
  // An inactive network copy of the kind's template at the origin; none (logged) without one.
  engine::GameObject* GetZombiePrefabNetwork(ZombieType type);
  engine::Routine CompleteNetworkGame();

  // ---- Revive ----
  // Brings the dead player back for the price in gold; false (with the notice) when the gold is
  // short, or when the mission's results are already being saved.
  bool Revive();

  // ---- Pausing and leaving ----
  void PauseGame() override;
  void PauseKeyboardHelp();
  void PauseDeath();
  void ResumeGame(bool fromDead) override;
  // The confirm-exit popup's confirmation: from the pause menu straight back to the menu; from
  // the failed popup, a defeat.
  void ConfirmExit(bool fromPause);
  void ExitToMainMenu();
  void CleanUpSceneObjects();
  void ResetHUDTween();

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
  bool GameEnded() const override { return IsGameEnded; }
  std::string GameIcon() const override;

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;
  const engine::MessageTable* Messages() const override;

 private:
  engine::Routine FadeScreenAfterStart();
  engine::Routine StartTutorial();
  void SetCrosshair(bool active) const;
  void SetPaused(bool paused);
  void SyncQuestView();
  void Step(std::string step, bool worker);

  engine::Routine StartCheck();

  MissionHooks::Quest questView_;
  bool hasQuestView_ = false;
  int survivalSubscription_ = -1;
  bool saveStarted_ = false;
  bool saveFinished_ = false;
  std::vector<std::string> saveSteps_;
  engine::RoutineHandle endRoutine_;
  engine::RoutineHandle popupHide_;
  bool teamTimerShown_ = false;
};
