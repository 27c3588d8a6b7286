#pragma once

#include "core/Singleton.h"
#include "engine/Ref.h"
#include "missions/GameManager.h"
#include "multiplayer/lobby/LobbyView.h"
#include "services/rooms/RoomClientTypes.h"

#include <functional>
#include <string>
#include <vector>

class UIMultiplayerLobby;

// Turns the lobby's requests into room operations and an entered room into a loaded match:
// automatic matchmaking with a level window that widens on each failed attempt and ends in a
// new room, custom rooms by short id, rejoining, and the next match.
class MatchmakingManager : public Singleton<MatchmakingManager> {
 public:
  static constexpr int MAX_ATTEMPTS = 3;
  static inline int MatchmakingFactorLVL = 1;
  // The user ids a random join expects with the player (its friends); none by default.
  static inline std::function<std::vector<std::string>()> ExpectedUsers;

  int JoinAttempts = 0;
  MatchmakingMethod currentMethod = MatchmakingMethod::Auto;
  MultiplayerGameMode currentAutoGameMode = MultiplayerGameMode::SURVIVAL_COOP_PVE;
  std::string RoomToJoin;
  bool isLoading = false;
  engine::Ref<UIMultiplayerLobby> matchmakingPanel, customGames;

  // The level of the player's record (the menu's or the match's), else the factor.
  static int CurrentLevel();
  static bool CheckIfLocked(MultiplayerGameMode mode, int& level);
  static void ReportMedian(int median);

  void MatchmakeForGame(MultiplayerGameMode mode);
  void CreateAndJoinCustomGame(MultiplayerGameMode mode, const std::string& map);
  void CreateNewGameRandom(MultiplayerGameMode mode);
  void FindAndJoinCustomGame(const std::string& roomId);
  void JoinCustomGame(const std::string& roomId);
  void ReJoinLastRoom();
  void LoadGame(const services::rooms::CurrentRoom& room);
  bool CheckIfConnectedAndNotInRoom();
  std::string GetRandomMapForGameMode(MultiplayerGameMode mode);
  void ShowLobbyView(LobbyView view);
  void ShowCustomLobbyView(CustomLobbyView view);
  void ShowGameID(const std::string& id);
  void CloseAllLobies();
  void SubscribeEvents();
  void UnsubscribeEvents();

  void MatchmakingSuccess();
  void MatchmakeFailed();
  void FailedToJoinCustom(const std::string& message);
  void CreatedRoom();
  void CreateRoomFailed();

  void Start() override;
  void OnDestroy() override;

 private:
  std::optional<std::size_t> PickRandomTemplate(MultiplayerGameMode mode);
  static services::rooms::RoomOptions WithMedian(const services::rooms::RoomOptions& options);
  int sceneLoadedHook_ = 0;
};
