/*
 * Runs both lobby panels, with View deciding which half of the code applies. The matchmaking half
 * selects a mode, checks its level lock and hands it to MatchmakingManager; the custom half turns
 * room lists from NetworkManager into rows and finds, creates or rejoins rooms. OnEnable starts a
 * polling coroutine for the player counts, or subscribes to the network events and fills the list
 * from the rooms already known. OnDisable ends the coroutine, while the subscriptions stay until
 * OnDestroy.
 */
#include "multiplayer/lobby/UIMultiplayerLobby.h"

#include "backend/CloudManager.h"
#include "backend/TextFormat.h"
#include "core/SoundManagerWrapper.h"
#include "core/settings/SettingsManager.h"
#include "core/text/LocMan.h"
#include "engine/Log.h"
#include "engine/input/Input.h"
#include "frontend/PopupManager.h"
#include "frontend/UILoadingCircle.h"
#include "missions/LevelManager.h"
#include "multiplayer/CustomProperties.h"
#include "multiplayer/MatchOptions.h"
#include "multiplayer/lobby/MatchmakingManager.h"
#include "multiplayer/NetworkManager.h"
#include "multiplayer/RoomConnection.h"
#include "multiplayer/lobby/UIChooser.h"
#include "multiplayer/lobby/UIGameModeItem.h"
#include "multiplayer/lobby/UIMultiplayerRoomItem.h"
#include "ui/UIInput.h"
#include "ui/UILabel.h"
#include "ui/UIPanel.h"

#include <cctype>

using services::rooms::FindProperty;

const engine::MessageTable* UIMultiplayerLobby::Messages() const {
  // Static, so the table is built once, shared by the instances, and its address stays valid after
  // the return.
  static const auto table = engine::MessageTable::Of<UIMultiplayerLobby>({
      {"Play", &UIMultiplayerLobby::Play},
      {"ShowRegionPopup", &UIMultiplayerLobby::ShowRegionPopup},
      {"ShowCustomPanel", &UIMultiplayerLobby::ShowCustomPanel},
      {"ShowHint", &UIMultiplayerLobby::ShowHint},
      {"CloseLobby", &UIMultiplayerLobby::CloseLobby},
      {"FindAndJoinGame", &UIMultiplayerLobby::FindAndJoinGame},
      {"CreateCustomGame", &UIMultiplayerLobby::CreateCustomGame},
      {"ReJoinCreatedRoom", &UIMultiplayerLobby::ReJoinCreatedRoom},
  });
  return &table;
}

bool UIMultiplayerLobby::VersionGate() {
  CloudManager* cloud = CloudManager::Live();
  // Without a live cloud manager there is no version to test, so the player is let through.
  if (!cloud || cloud->IsVersionOK()) return true;
  cloud->ShowVersionPopup();
  return false;
}

MultiplayerGameMode UIMultiplayerLobby::SelectedGameMode() const {
  const UIGameModeItem* item = selectedItem.Get();
  // Falls back to SURVIVAL_COOP_PVE, so callers get a mode even before a button is selected.
  return item ? item->GameMode : MultiplayerGameMode::SURVIVAL_COOP_PVE;
}

void UIMultiplayerLobby::SetSelectedGameMode(UIGameModeItem& item) {
  selectedItem = item;
  if (lblTitle) lblTitle->SetText(LocMan::Get(MatchOptions::GAMEMODE_LOCALE(item.GameMode)));
  if (lblDesc) lblDesc->SetText(LocMan::Get(MatchOptions::GAMEMODE_LOCALE_DESC(item.GameMode)));
  item.SetHighlight(true);
  DeselectOthers(item);
  SoundManagerWrapper::PlaySound(SoundManagerWrapper::SHOTGUN_UI_CLICK, 1.0f);
  // The play button merely displays the lock of the chosen mode; Play tests the lock again itself
  // before it starts anything.
  if (UIGameModeItem* play = btnPlay.Get()) {
    int level = 0;
    const bool locked = MatchmakingManager::CheckIfLocked(item.GameMode, level);
    play->SetLocked(locked, level);
  }
}

// Compares modes, not objects, so the clicked button keeps its highlight, and so would another
// button with the same mode.
void UIMultiplayerLobby::DeselectOthers(const UIGameModeItem& item) {
  for (const engine::Ref<UIGameModeItem>& ref : gameModes)
    if (UIGameModeItem* other = ref.Get(); other && other->GameMode != item.GameMode) other->SetHighlight(false);
}

void UIMultiplayerLobby::RefreshRegion() {
  NetworkManager* network = NetworkManager::Instance();
  if (lblRegion && network) lblRegion->SetText(TextFormat::Format(LocMan::Get("UI_REGION"), {network->GetCurrentRegionLocale()}));
}

void UIMultiplayerLobby::OnEnable() {
  UIBaseStore::OnEnable();
  if (View == LobbyView::Matchmaking) {
    // Set before the coroutine starts, because its loop tests the flag first and would otherwise
    // end at once.
    updateStats = true;
    StartCoroutine(UpdatePlayerCount());
    // Each opening goes back to the first mode and drops an earlier choice; the call also plays
    // the selection sound.
    if (!gameModes.empty())
      if (UIGameModeItem* first = gameModes.front().Get()) SetSelectedGameMode(*first);
    for (const engine::Ref<UIGameModeItem>& ref : gameModes) {
      UIGameModeItem* item = ref.Get();
      if (!item) continue;
      int level = 0;
      const bool locked = MatchmakingManager::CheckIfLocked(item->GameMode, level);
      item->SetLocked(locked, level);
    }
    RefreshRegion();
    return;
  }
  // Rows left from an earlier opening are shown again at once. With none, the list object is
  // switched off until UpdateRooms activates it.
  if (!roomItems.empty()) {
    if (lblRoomListEmpty) lblRoomListEmpty->gameObject().SetActive(false);
    AlphaTweenPanel();
  } else {
    roomItems.clear();
    if (ui::UIPanel* list = panel.Get()) {
      list->SetAlpha(0.0f);
      list->gameObject().SetActive(false);
    }
    if (lblRoomListEmpty) lblRoomListEmpty->gameObject().SetActive(true);
  }
  NetworkManager* network = NetworkManager::Instance();
  if (network && !network->IsConnected()) {
    engine::Log::Warning("UIMultiplayerLobby: not connected; connecting");
    network->Connect();
  }
  if (network) {
    const engine::Ref<UIMultiplayerLobby> self(this);
    // OnDisable leaves the subscriptions in place, so removing before adding keeps a reopened
    // panel from being called twice per event. The callbacks hold a Ref instead of this, so a call
    // after the lobby is destroyed does nothing.
    network->OnQuellisReceivedRoomListUpdateHandler.Remove(this);
    network->OnQuellisReceivedRoomListUpdateHandler.Add(this, [self](const std::vector<services::rooms::RoomInfo>& rooms) {
      if (UIMultiplayerLobby* lobby = self.Get()) lobby->UpdateRooms(rooms);
    });
    network->OnQuellisDisconnectedHandler.Remove(this);
    network->OnQuellisDisconnectedHandler.Add(this, [self] {
      if (UIMultiplayerLobby* lobby = self.Get()) lobby->CloseLobby();
    });
    // Rooms listed before the panel opened show at once.
    if (!network->RoomsList.empty()) UpdateRooms(network->RoomsList);
  }
  if (MatchmakingManager* matchmaking = MatchmakingManager::Instance())
    matchmaking->ShowCustomLobbyView(CustomLobbyView::Games);
}

void UIMultiplayerLobby::OnDisable() {
  UIBaseStore::OnDisable();
  updateStats = false;
  // Ends the count loop in the middle of its wait. With the flag alone, a panel reopened within
  // those two seconds would set it again, the old loop would go on, and two would run.
  StopAllCoroutines();
}

void UIMultiplayerLobby::OnDestroy() {
  IsActive = false;
  // Takes this lobby's handlers off the manager, which can outlive it.
  if (NetworkManager* network = engine::FindObjectOfType<NetworkManager>()) {
    network->OnQuellisReceivedRoomListUpdateHandler.Remove(this);
    network->OnQuellisDisconnectedHandler.Remove(this);
  }
}

void UIMultiplayerLobby::LateUpdate() {
  if (gameObject().activeInHierarchy() && engine::Input::GetKeyDown(engine::KeyCode::Escape)) CloseLobby();
}

engine::Routine UIMultiplayerLobby::UpdatePlayerCount() {
  while (updateStats) {
    // Without a client the labels keep their last text and the loop goes on, so the counts appear
    // once a client exists. The statistics are fetched anew on each pass and not held across the
    // wait.
    if (RoomConnection::HasClient()) {
      const services::rooms::LobbyStats& stats = RoomConnection::Client().Statistics();
      if (lblCountPlayers)
        lblCountPlayers->SetText(TextFormat::Format(LocMan::Get("UI_LBL_ACTIVE_PLAYERS"), {std::to_string(stats.playersInRooms)}));
      if (lblOnline)
        lblOnline->SetText(TextFormat::Format(LocMan::Get("UI_LBL_ONLINE_PLAYERS"), {std::to_string(stats.playersOnMaster)}));
    }
    co_await engine::WaitForSeconds(2.0f);
  }
}

void UIMultiplayerLobby::ShowCustomView(CustomLobbyView view) {
  // The containers and pickers belong to the custom panel, so a matchmaking panel ignores the
  // call.
  if (View != LobbyView::Custom) return;
  const auto show = [](engine::Ref<engine::GameObject>& container, bool on) {
    if (engine::GameObject* object = container.Get()) object->SetActive(on);
  };
  // Each container is on for its own view alone, so switching to one view hides the others without
  // knowing which was open.
  show(cntCustomGame, view == CustomLobbyView::Games);
  show(cntFindGame, view == CustomLobbyView::Find);
  show(cntCreateGame, view == CustomLobbyView::Create);
  show(cntCreatedGame, view == CustomLobbyView::Created);
  if (view != CustomLobbyView::Create) return;
  if (UIChooser* maps = mapChooser.Get()) {
    std::vector<std::pair<std::string, std::string>> items;
    for (const std::string_view scene : LevelManager::SCENES) {
      std::string key = "MAP_" + std::string(scene);
      // A scene called Farm would give the key MAP_FARM. The cast to unsigned char is needed
      // because toupper is undefined for negative char values.
      for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      items.emplace_back(std::string(scene), LocMan::Get(key));
    }
    maps->SetItems(std::move(items));
  }
  if (UIChooser* modes = gameModeChooser.Get()) {
    using M = MultiplayerGameMode;
    std::vector<std::pair<std::string, std::string>> items;
    for (const M mode : {M::SURVIVAL_COOP_PVE, M::TEAM_SURVIVAL_PVE_PVP, M::DEATHMATCH, M::CAPTURE_THE_FLAG, M::TEAM_DEATHMATCH})
      items.emplace_back(std::string(MatchOptions::ModeName(mode)), std::string(MatchOptions::GAMEMODE_ICONS(mode)));
    // The picker keeps its index, so each visit to this view moves the choice one entry left:
    // starting from index 0, the first visit selects TEAM_DEATHMATCH and the second
    // CAPTURE_THE_FLAG. The pair holds the mode's name first, which CreateCustomGame parses back,
    // and its icon second.
    modes->SetItems(std::move(items));
  }
}

void UIMultiplayerLobby::ShowGameID(const std::string& id) {
  ShowCustomView(CustomLobbyView::Created);
  // The label is more than display: ReJoinCreatedRoom reads the room id back from it, so it must
  // hold the bare id with no text around it.
  if (lblGameID) lblGameID->SetText(id);
}

void UIMultiplayerLobby::Clear() {
  // A row whose object is already gone gives null through its Ref and is skipped; the list is
  // emptied afterwards so that no dead references remain.
  for (const engine::Ref<UIMultiplayerRoomItem>& row : roomItems)
    if (UIMultiplayerRoomItem* item = row.Get()) engine::Destroy(item->gameObject());
  roomItems.clear();
  if (engine::GameObject* item = baseItem.Get(); item && grid) item->transform().SetParent(&grid->transform());
}

// Rebuilds the list from nothing on each update: the old rows are destroyed, then new ones are
// added between BeforeAdd and AfterAdd. Passing part of the rooms would therefore drop the others
// from view.
void UIMultiplayerLobby::UpdateRooms(const std::vector<services::rooms::RoomInfo>& rooms) {
  if (View != LobbyView::Custom) return;
  if (ui::UIPanel* list = panel.Get()) list->gameObject().SetActive(true);
  Clear();
  BeforeAdd();
  if (rooms.empty()) {
    if (lblRoomListEmpty) lblRoomListEmpty->gameObject().SetActive(true);
  } else {
    if (lblRoomListEmpty) lblRoomListEmpty->gameObject().SetActive(false);
    for (const services::rooms::RoomInfo& room : rooms) {
      // Rooms whose IS_CUSTOM does not read as 1 stay out of the list.
      if (MatchOptions::AsInt(FindProperty(room.properties, CustomProperties::IS_CUSTOM)) != 1) continue;
      const std::string map = MatchOptions::AsText(FindProperty(room.properties, CustomProperties::MAP));
      const services::rooms::Value* mode = FindProperty(room.properties, CustomProperties::GAMEMODE);
      AddRow(map, room.name, mode ? MatchOptions::GetGameModeShort(*mode) : std::string(), room);
    }
    // Rooms arrived but none became a row: two that are not custom and one with 4 of 4 players,
    // for example, leave the list empty, so the notice is needed after all.
    if (roomItems.empty() && lblRoomListEmpty) lblRoomListEmpty->gameObject().SetActive(true);
  }
  AfterAdd();
  UILoadingCircle::AutoHide();
}

void UIMultiplayerLobby::AddRow(const std::string& map, const std::string& roomId, const std::string& mode,
                                const services::rooms::RoomInfo& room) {
  // A maxPlayers of 0 counts as no limit, so a room with 9 of 0 is listed while one with 4 of 4 is
  // left out.
  if (room.maxPlayers != 0 && room.playerCount >= room.maxPlayers) {
    engine::Log::Warning("Room " + roomId + " is full, will not add to list");
    return;
  }
  engine::GameObject* object = AddItem();
  if (!object) return;
  object->SetName(roomId);
  object->SetActive(true);
  UIMultiplayerRoomItem* row = object->GetComponent<UIMultiplayerRoomItem>();
  if (!row) return;
  row->SetItem(*this, map, roomId, mode, room);
  row->SetJoinState(true, "");
  roomItems.emplace_back(row);
}

void UIMultiplayerLobby::Play() {
  if (!VersionGate()) return;
  const SettingsManager* settings = SettingsManager::Instance();
  const bool debug = settings && settings->DEBUG;
  // Selecting through SetSelectedGameMode, not just falling back to a default mode, keeps the
  // title, highlight and lock in step with the mode that is started.
  if (!selectedItem && !gameModes.empty())
    if (UIGameModeItem* first = gameModes.front().Get()) SetSelectedGameMode(*first);
  // The debug setting skips the level lock but not the version gate above.
  if (!debug) {
    int level = 0;
    if (MatchmakingManager::CheckIfLocked(SelectedGameMode(), level)) {
      if (PopupManager* popups = engine::FindObjectOfType<PopupManager>())
        popups->ShowPopupLevelReq(PopupType::LVL_REQUIRED, LocMan::Get("MSG_LEVEL_REQ_PLAY"), level);
      return;
    }
  }
  MatchmakingManager* matchmaking = MatchmakingManager::Instance();
  if (!matchmaking) return;
  // Reset here so that attempts from an earlier press do not count towards this search.
  matchmaking->JoinAttempts = 0;
  matchmaking->MatchmakeForGame(SelectedGameMode());
}

void UIMultiplayerLobby::ShowRegionPopup() {
  SoundManagerWrapper::PlayClickSound();
  if (PopupManager* popups = engine::FindObjectOfType<PopupManager>()) popups->ShowPopupRegion();
}

void UIMultiplayerLobby::ShowCustomPanel() {
  SoundManagerWrapper::PlayClickSound();
  if (MatchmakingManager* matchmaking = MatchmakingManager::Instance()) matchmaking->ShowLobbyView(LobbyView::Custom);
}

void UIMultiplayerLobby::ShowHint() {
  SoundManagerWrapper::PlayClickSound();
  if (PopupManager* popups = engine::FindObjectOfType<PopupManager>()) popups->ShowPopupHint("MSG_TUT_MULTI");
}

// Reached from the message table, the Escape key and the disconnect event, so a lost connection
// plays the click as well.
void UIMultiplayerLobby::CloseLobby() {
  SoundManagerWrapper::PlayClickSound();
  if (MatchmakingManager* matchmaking = MatchmakingManager::Instance()) matchmaking->CloseAllLobies();
}

void UIMultiplayerLobby::FindAndJoinGame() {
  if (!VersionGate() || !findGame) return;
  std::string id = findGame->value();
  const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
  // Trims both ends. The reverse search stops at the last character that is not a space, and
  // base() points just past it, so "  ab12 " becomes "ab12". Input of blanks alone is emptied by
  // the first erase and then rejected.
  id.erase(id.begin(), std::find_if(id.begin(), id.end(), notSpace));
  id.erase(std::find_if(id.rbegin(), id.rend(), notSpace).base(), id.end());
  if (id.empty()) return;
  if (MatchmakingManager* matchmaking = MatchmakingManager::Instance()) matchmaking->FindAndJoinCustomGame(id);
}

void UIMultiplayerLobby::CreateCustomGame() {
  if (!VersionGate()) return;
  const UIChooser* modes = gameModeChooser.Get();
  const UIChooser* maps = mapChooser.Get();
  if (!modes || !maps) return;
  // The picker stores the mode as text, so it is parsed back here; text that names no mode ends
  // the call without a message.
  const std::optional<MultiplayerGameMode> mode = MatchOptions::ObjectToGameMode(std::string_view(modes->SelectedItem.first));
  if (!mode) return;
  const SettingsManager* settings = SettingsManager::Instance();
  // The picker offers its five modes whatever the player's level, so the lock has to be tested
  // here, as in Play.
  if (!(settings && settings->DEBUG)) {
    int level = 0;
    if (MatchmakingManager::CheckIfLocked(*mode, level)) {
      if (PopupManager* popups = engine::FindObjectOfType<PopupManager>())
        popups->ShowPopupLevelReq(PopupType::LVL_REQUIRED, LocMan::Get("MSG_LEVEL_REQ_PLAY"), level);
      return;
    }
  }
  if (MatchmakingManager* matchmaking = MatchmakingManager::Instance())
    matchmaking->CreateAndJoinCustomGame(*mode, maps->SelectedItem.first);
}

void UIMultiplayerLobby::ReJoinCreatedRoom() {
  const std::string id = lblGameID ? lblGameID->text() : std::string();
  if (id.empty()) return;
  services::rooms::RoomClient& client = RoomConnection::Client();
  // Outside a room this sends a rejoin and returns without loading anything; the match is loaded
  // here if the client is already in a room.
  if (!client.InRoom()) {
    client.RejoinRoom(id);
    return;
  }
  if (MatchmakingManager* matchmaking = MatchmakingManager::Instance())
    if (const services::rooms::CurrentRoom* room = client.Room()) matchmaking->LoadGame(*room);
}
