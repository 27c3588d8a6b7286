/*
 * Holds the widgets and state of both lobby panels in one component, with View telling which of
 * the two an instance is. References are tested before use, so those of the other panel can stay
 * unset. selectedItem carries the mode from SetSelectedGameMode to Play, and roomItems carries the
 * rows from AddRow to Clear.
 */
#pragma once

#include "core/widgets/UIBaseStore.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "missions/GameManager.h"
#include "multiplayer/lobby/LobbyView.h"
#include "services/rooms/RoomClientTypes.h"

#include <string>
#include <vector>

namespace ui {
class UIInput;
class UILabel;
}  // namespace ui
class UIChooser;
class UIGameModeItem;
class UIMultiplayerRoomItem;

// A panel of the multiplayer lobby: the matchmaking panel (modes, play, region and player
// counts) or the custom-games panel (room list, find by id, create, the created room).
class UIMultiplayerLobby : public UIBaseStore {
 public:
  // Read in OnEnable, so it has to be set before the object becomes active.
  LobbyView View = LobbyView::Matchmaking;
  std::vector<engine::Ref<UIGameModeItem>> gameModes;
  engine::Ref<UIGameModeItem> selectedItem;
  engine::Ref<UIGameModeItem> btnPlay;
  engine::Ref<ui::UILabel> lblTitle, lblDesc, lblRegion, lblCountPlayers, lblOnline, lblRoomListEmpty, lblGameID;
  engine::Ref<engine::GameObject> cntCustomGame, cntFindGame, cntCreateGame, cntCreatedGame;
  engine::Ref<ui::UIInput> findGame;
  engine::Ref<UIChooser> mapChooser, gameModeChooser;
  // The rows now listed; full rooms and rooms that are not custom have none.
  std::vector<engine::Ref<UIMultiplayerRoomItem>> roomItems;
  // Keeps the loop of UpdatePlayerCount going, from enabling a matchmaking panel until it is
  // disabled.
  bool updateStats = false;

  MultiplayerGameMode SelectedGameMode() const;
  void SetSelectedGameMode(UIGameModeItem& item);
  void DeselectOthers(const UIGameModeItem& item);
  void RefreshRegion();
  void ShowCustomView(CustomLobbyView view);
  void ShowGameID(const std::string& id);
  void UpdateRooms(const std::vector<services::rooms::RoomInfo>& rooms);
  void Clear();
  void AddRow(const std::string& map, const std::string& roomId, const std::string& mode,
              const services::rooms::RoomInfo& room);

  void Play();
  void ShowRegionPopup();
  void ShowCustomPanel();
  void ShowHint();
  void CloseLobby();
  void FindAndJoinGame();
  void CreateCustomGame();
  void ReJoinCreatedRoom();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;
  const engine::MessageTable* Messages() const override;

 private:
  engine::Routine UpdatePlayerCount();
  // True means go on. On false the version popup has already been requested, so callers just
  // return.
  static bool VersionGate();
};
