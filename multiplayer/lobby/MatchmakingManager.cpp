/*
 * Sends room requests through RoomConnection and acts on the answers NetworkManager raises as
 * events. The request methods store currentMethod before they send, because the handlers serve
 * several kinds of request and read it to choose between retrying, loading, reporting or showing a
 * room id. A failed automatic join loops through MatchmakeFailed until it joins or creates a room.
 * Entered rooms end in LoadGame, where isLoading blocks a second load until the scene-loaded hook
 * clears it. SubscribeEvents must have run, or no answer reaches these handlers.
 */
#include "multiplayer/lobby/MatchmakingManager.h"

#include "backend/TitleKeys.h"
#include "core/Helpers.h"
#include "core/player/UserInfo.h"
#include "core/save/SaveManager.h"
#include "core/save/SaveManagerConstants.h"
#include "core/text/LocMan.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "frontend/MenuManager.h"
#include "frontend/UILoadingPanel.h"
#include "missions/LevelManager.h"
#include "multiplayer/CustomProperties.h"
#include "multiplayer/MatchOptions.h"
#include "multiplayer/lobby/MatchmakingRules.h"
#include "multiplayer/NetworkManager.h"
#include "multiplayer/RoomConnection.h"
#include "multiplayer/lobby/UIMultiplayerLobby.h"
#include "player/manager/PlayerManager.h"
#include "services/rooms/LobbyFilter.h"
#include "social/AnalyticsManager.h"

using Keys = SaveManager::SaveSettings;
using services::rooms::FindProperty;

// A missing menu, player manager or record falls through to the factor, so callers get a number in
// any scene.
int MatchmakingManager::CurrentLevel() {
  if (LevelManager::IsMainMenu()) {
    if (const MenuManager* menu = engine::FindObjectOfType<MenuManager>(); menu && menu->CurrentPlayer)
      return menu->CurrentPlayer->LVL;
  } else if (const PlayerManager* player = engine::FindObjectOfType<PlayerManager>(); player && player->CurrentPlayer) {
    return player->CurrentPlayer->LVL;
  }
  return MatchmakingFactorLVL;
}

// The level argument is output only: a player at level 7 asking for CAPTURE_THE_FLAG gets true and
// 10, and an open mode sets it to 0.
bool MatchmakingManager::CheckIfLocked(MultiplayerGameMode mode, int& level) {
  return MatchmakingRules::IsLocked(mode, CurrentLevel(), level);
}

void MatchmakingManager::ReportMedian(int median) {
  AnalyticsManager::NewDesignEvent("Median score");
  Helpers::DebugLog("Median score: " + std::to_string(median));
}

void MatchmakingManager::Start() {
  SubscribeEvents();
}

void MatchmakingManager::OnDestroy() {
  UnsubscribeEvents();
}

// Unsubscribes first, so a repeated call leaves one set of handlers rather than two. The scene
// hook is added before the network check because isLoading must be cleared even when no network
// manager exists yet.
void MatchmakingManager::SubscribeEvents() {
  UnsubscribeEvents();
  const engine::Ref<MatchmakingManager> self(this);
  sceneLoadedHook_ = engine::SceneManager::AddSceneLoaded([self](const engine::Scene&, engine::LoadSceneMode) {
    if (MatchmakingManager* m = self.Get()) m->isLoading = false;
  });
  NetworkManager* network = NetworkManager::Instance();
  if (!network) return;
  // Wraps a member function in a callback that resolves the Ref at call time, so an event arriving
  // after the reference has gone empty does nothing instead of using a dangling this.
  const auto bind = [self](void (MatchmakingManager::*method)()) {
    return [self, method] {
      if (MatchmakingManager* m = self.Get()) (m->*method)();
    };
  };
  network->OnQuellisCreateRoomFailedHandler.Add(this, bind(&MatchmakingManager::CreateRoomFailed));
  network->OnQuellisRandomJoinRoomFailedHandler.Add(this, bind(&MatchmakingManager::MatchmakeFailed));
  network->OnQuellisJoinRoomFailedHandler.Add(this, [self](const std::string& message) {
    if (MatchmakingManager* m = self.Get()) m->FailedToJoinCustom(message);
  });
  network->OnQuellisCreatedRoomHandler.Add(this, bind(&MatchmakingManager::CreatedRoom));
  network->OnQuellisJoinedRoomHandler.Add(this, bind(&MatchmakingManager::MatchmakingSuccess));
}

// Handlers are removed by the same this key they were added with. A hook id of 0 means none is
// held, which makes repeated calls harmless.
void MatchmakingManager::UnsubscribeEvents() {
  if (sceneLoadedHook_ != 0) engine::SceneManager::RemoveSceneLoaded(sceneLoadedHook_);
  sceneLoadedHook_ = 0;
  NetworkManager* network = engine::FindObjectOfType<NetworkManager>();
  if (!network) return;
  network->OnQuellisCreateRoomFailedHandler.Remove(this);
  network->OnQuellisRandomJoinRoomFailedHandler.Remove(this);
  network->OnQuellisJoinRoomFailedHandler.Remove(this);
  network->OnQuellisCreatedRoomHandler.Remove(this);
  network->OnQuellisJoinedRoomHandler.Remove(this);
}

// True when the network is connected. Otherwise it hides the loading panel, starts a connection
// and reports a failed random join; the caller then drops its request, which is not queued for
// later.
bool MatchmakingManager::CheckIfConnectedAndNotInRoom() {
  NetworkManager* network = NetworkManager::Instance();
  if (network && network->IsConnected()) return true;
  if (UILoadingPanel* panel = engine::FindObjectOfType<UILoadingPanel>()) panel->Deactivate();
  if (network) {
    network->Connect();
    network->FailedJoinRandom();
  }
  return false;
}

void MatchmakingManager::MatchmakeForGame(MultiplayerGameMode mode) {
  if (!CheckIfConnectedAndNotInRoom()) return;
  if (UILoadingPanel* panel = engine::FindObjectOfType<UILoadingPanel>()) {
    panel->Activate(true);
    panel->SetStatus(LocMan::Get("MSG_FINDING_GAME"));
    panel->WaitCnt = 15;
    panel->WaitCountdown = true;
    panel->SetBackButton(LocMan::Get("MSG_FINDING_GAME"), false);
  }
  // Both fields must be set before the join goes out: MatchmakeFailed reads the method to decide
  // whether to retry, and the mode to know what to retry.
  currentMethod = MatchmakingMethod::Auto;
  currentAutoGameMode = mode;
  services::rooms::RandomJoinRequest request;
  // The window centres on MatchmakingFactorLVL, not on CurrentLevel(). With a factor of 10, no
  // attempts and the skill switch on, C2 must lie from 8 to 12.
  request.filter = MatchmakingRules::BuildLobbyFilter(mode, MatchmakingFactorLVL, JoinAttempts, TitleKeys::MatchUseSkill);
  std::string error;
  if (!services::rooms::LobbyFilter::Parse(request.filter, &error)) {
    engine::Log::Error("MatchmakeForGame: the lobby filter does not parse: " + error);
    return;
  }
  request.matchMode = services::rooms::MatchMode::FillRoom;
  // Expected users are user ids: the service knows players by id, not by their shown names.
  if (ExpectedUsers) request.expectedUsers = ExpectedUsers();
  engine::Log::Info("MatchmakeForGame: " + request.filter);
  RoomConnection::Client().JoinRandomRoom(request);
}

// The retry goes out before the count is raised, so it uses the window of the count just read.
// Starting from 0, failures at counts 0, 1 and 2 retry, and the one at 3 creates a room. Failures
// under another method only raise the count.
void MatchmakingManager::MatchmakeFailed() {
  const int attempts = JoinAttempts;
  switch (MatchmakingRules::DecideAfterFailure(currentMethod == MatchmakingMethod::Auto, attempts)) {
    case MatchmakingRules::AfterFailure::CountOnly: break;
    case MatchmakingRules::AfterFailure::Retry:
      AnalyticsManager::NewDesignEvent("MatchmakeFailed:Retry");
      Helpers::DebugLog("MatchmakeFailed: retry " + std::to_string(attempts));
      MatchmakeForGame(currentAutoGameMode);
      break;
    case MatchmakingRules::AfterFailure::CreateNew:
      AnalyticsManager::NewDesignEvent("MatchmakeFailed:CreateNew");
      Helpers::DebugLog("MatchmakeFailed: creating a new room");
      CreateNewGameRandom(currentAutoGameMode);
      break;
  }
  JoinAttempts = attempts + 1;
}

// The result indexes MatchOptions::PredefinedRooms(), so it holds only while that list keeps its
// order. It is empty when the mode has no template.
std::optional<std::size_t> MatchmakingManager::PickRandomTemplate(MultiplayerGameMode mode) {
  const std::string last = SaveManager::GetString(Keys::NETWORK_LAST_MAP, "");
  return MatchmakingRules::PickTemplate(MatchOptions::PredefinedRooms(), mode, last,
                                        [](int count) { return engine::Random::Range(0, count); });
}

// Saves the drawn map as the last one, so the next draw avoids it if the mode has another. With no
// template it returns an empty string and leaves the saved map alone.
std::string MatchmakingManager::GetRandomMapForGameMode(MultiplayerGameMode mode) {
  const std::optional<std::size_t> index = PickRandomTemplate(mode);
  if (!index) return {};
  const std::string map = MatchOptions::AsText(FindProperty(MatchOptions::PredefinedRooms()[*index].properties, CustomProperties::MAP));
  SaveManager::SetString(Keys::NETWORK_LAST_MAP, map);
  return map;
}

// Leaves currentMethod as it is. After automatic matchmaking that is Auto, so CreatedRoom ignores
// the new room and MatchmakingSuccess loads it on the joined event.
void MatchmakingManager::CreateNewGameRandom(MultiplayerGameMode mode) {
  const std::optional<std::size_t> index = PickRandomTemplate(mode);
  if (!index) {
    engine::Log::Warning("CreateNewGameRandom: no room template for this mode");
    return;
  }
  services::rooms::RoomOptions& options = MatchOptions::PredefinedRooms()[*index];
  SaveManager::SetString(Keys::NETWORK_LAST_MAP, MatchOptions::AsText(FindProperty(options.properties, CustomProperties::MAP)));
  // The template is a shared object edited in place, and CreateAndJoinCustomGame may have marked
  // the same one as custom, so the mark is reset on every use.
  MatchOptions::SetCustomProperty(options.properties, CustomProperties::IS_CUSTOM, std::int32_t{0});
  options.flags |= services::rooms::kRoomVisible | services::rooms::kRoomOpen;
  RoomConnection::Client().CreateRoom("", WithMedian(options));
}

// Takes the first template that matches both mode and map. A pair without a template is reported
// as a failed creation, so the request does not end silently.
void MatchmakingManager::CreateAndJoinCustomGame(MultiplayerGameMode mode, const std::string& map) {
  if (!CheckIfConnectedAndNotInRoom()) return;
  currentMethod = MatchmakingMethod::CreateCustom;
  currentAutoGameMode = mode;
  for (services::rooms::RoomOptions& options : MatchOptions::PredefinedRooms()) {
    if (MatchOptions::AsInt(FindProperty(options.properties, CustomProperties::GAMEMODE)) != static_cast<int>(mode)) continue;
    if (MatchOptions::AsText(FindProperty(options.properties, CustomProperties::MAP)) != map) continue;
    options.flags |= services::rooms::kRoomVisible;
    MatchOptions::SetCustomProperty(options.properties, CustomProperties::IS_CUSTOM, std::int32_t{1});
    RoomConnection::Client().CreateRoom(Helpers::GetUnqiueIDShort(), WithMedian(options));
    return;
  }
  engine::Log::Warning("CreateAndJoinCustomGame: no room template for " + map);
  if (NetworkManager* network = NetworkManager::Instance()) network->FailedToCreateRoom();
}

services::rooms::RoomOptions MatchmakingManager::WithMedian(const services::rooms::RoomOptions& options) {
  // The level window can only find a room that carries a median from the start; the master
  // refines it once the players are in.
  services::rooms::RoomOptions created = options;
  // Written to the copy, so the median never stays in the shared template. A room made with factor
  // 10 carries 10, which a player with factor 8 finds at no attempts (6 to 10), but one with
  // factor 7 does not (5 to 9).
  services::rooms::SetProperty(created.properties, CustomProperties::MEDIAN_SCORE, static_cast<std::int32_t>(MatchmakingFactorLVL));
  return created;
}

// Asks the service only for a room in the cached RoomsList. An unlisted id, or a join call that
// returns false, is reported as a failure straight away.
void MatchmakingManager::FindAndJoinCustomGame(const std::string& roomId) {
  if (!CheckIfConnectedAndNotInRoom()) return;
  currentMethod = MatchmakingMethod::Find;
  RoomToJoin = roomId;
  NetworkManager* network = NetworkManager::Instance();
  bool listed = false;
  if (network)
    for (const services::rooms::RoomInfo& room : network->RoomsList) listed = listed || room.name == RoomToJoin;
  if (listed && RoomConnection::Client().JoinRoom(RoomToJoin)) return;
  if (network) network->FailedJoinRoom(RoomToJoin);
}

void MatchmakingManager::JoinCustomGame(const std::string& roomId) {
  NetworkManager* network = NetworkManager::Instance();
  if (!network || !network->IsConnected()) return;
  // Under JoinCustom a later failure is only logged, since FailedToJoinCustom reports to the
  // network manager just for Find.
  currentMethod = MatchmakingMethod::JoinCustom;
  RoomConnection::Client().JoinRoom(roomId);
}

void MatchmakingManager::ReJoinLastRoom() {
  NetworkManager* network = NetworkManager::Instance();
  if (!network || !network->IsConnected() || NetworkManager::LastRoomID.empty()) return;
  // Find makes FailedToJoinCustom report a refusal that arrives later, and clear RoomToJoin, as
  // the immediate failure below does.
  currentMethod = MatchmakingMethod::Find;
  RoomToJoin = NetworkManager::LastRoomID;
  // A room that has closed or gone is not asked for: the player gets the failure at once.
  bool open = false;
  for (const services::rooms::RoomInfo& room : network->RoomsList) open = open || room.name == RoomToJoin;
  if (!open || !RoomConnection::Client().RejoinRoom(RoomToJoin)) {
    network->FailedJoinRoom(RoomToJoin);
    RoomToJoin.clear();
  }
}

void MatchmakingManager::MatchmakingSuccess() {
  const services::rooms::CurrentRoom* room = RoomConnection::Client().Room();
  // The creator of a custom room also gets the joined event; CreatedRoom decides for that case
  // whether to load or wait in the lobby.
  if (!room || currentMethod == MatchmakingMethod::CreateCustom) return;
  AnalyticsManager::NewDesignEvent("MatchmakeSuccessAuto:Attempts " + std::to_string(JoinAttempts));
  Helpers::DebugLog("MatchmakingSuccess: " + room->name);
  LoadGame(*room);
}

void MatchmakingManager::FailedToJoinCustom(const std::string& message) {
  Helpers::DebugLog("FailedToJoinCustom: " + message);
  if (currentMethod == MatchmakingMethod::Find) {
    if (NetworkManager* network = NetworkManager::Instance()) network->FailedJoinRoom(RoomToJoin);
    RoomToJoin.clear();
  }
}

// In the main menu the creator stays in the lobby with the room id on show, and no match is loaded
// here. In any other scene there is no lobby to wait in, so the match loads at once.
void MatchmakingManager::CreatedRoom() {
  if (currentMethod != MatchmakingMethod::CreateCustom) return;
  const services::rooms::CurrentRoom* room = RoomConnection::Client().Room();
  if (!room) return;
  if (!LevelManager::IsMainMenu()) {
    LoadGame(*room);
    return;
  }
  AnalyticsManager::NewDesignEvent("MatchmakeCreatedCustomRoom");
  ShowCustomLobbyView(CustomLobbyView::Created);
  RoomToJoin = room->name;
  ShowGameID(RoomToJoin);
}

void MatchmakingManager::CreateRoomFailed() {
  if (NetworkManager* network = NetworkManager::Instance()) network->FailedToCreateRoom();
}

// Dispatch is paused and isLoading set before the checks, so every early exit after that point
// must undo both; otherwise dispatch stays paused and later loads are turned away. On success
// dispatch is still paused on return, and isLoading falls when the next scene has loaded.
void MatchmakingManager::LoadGame(const services::rooms::CurrentRoom& room) {
  NetworkManager* network = NetworkManager::Instance();
  if (!network || !network->IsConnected() || isLoading) return;
  isLoading = true;
  RoomConnection::Client().SetDispatchPaused(true);
  const std::string requested = MatchOptions::AsText(FindProperty(room.properties, CustomProperties::MAP));
  // Only a map the level manager lists may choose the scene and its picture.
  const std::optional<std::string_view> picture = LevelManager::GetIconName(requested);
  bool known = false;
  for (const std::string_view scene : LevelManager::SCENES) known = known || scene == requested;
  if (!known || !picture) {
    engine::Log::Error("LoadGame: the room's map '" + requested + "' is not a map of the game");
    RoomConnection::Client().SetDispatchPaused(false);
    isLoading = false;
    // The room has already been entered, so it must be left before the failure is reported.
    network->LeaveGame();
    network->FailedJoinRoom(room.name);
    return;
  }
  UILoadingPanel* panel = engine::FindObjectOfType<UILoadingPanel>();
  if (!panel) {
    engine::Log::Error("LoadGame: no loading screen in this scene");
    RoomConnection::Client().SetDispatchPaused(false);
    isLoading = false;
    return;
  }
  // Ends the countdown that MatchmakeForGame started on this panel.
  panel->StopWaitCountdown();
  UILoadingPanel::LoadImage = requested;
  UILoadingPanel::LoadingGameType = GameType::NETWORK;
  panel->LoadMultiplayerGame(std::string(*picture), requested);
  panel->SetStatus(LocMan::Get("MSG_LOADING"));
}

// Hides the menu's footer and missions while a lobby is open; CloseAllLobies brings them back. The
// two panels exclude each other, and either may be absent.
void MatchmakingManager::ShowLobbyView(LobbyView view) {
  MenuManager* menu = engine::FindObjectOfType<MenuManager>();
  if (menu) {
    menu->SetFooter(false);
    if (engine::GameObject* missions = menu->MissionsObject()) missions->SetActive(false);
  }
  UIMultiplayerLobby* match = matchmakingPanel.Get();
  UIMultiplayerLobby* custom = customGames.Get();
  if (view == LobbyView::Matchmaking) {
    if (match) match->gameObject().SetActive(true);
    if (custom) custom->gameObject().SetActive(false);
  } else if (view == LobbyView::Custom) {
    if (match) match->gameObject().SetActive(false);
    if (custom) custom->gameObject().SetActive(true);
  }
}

void MatchmakingManager::ShowCustomLobbyView(CustomLobbyView view) {
  UIMultiplayerLobby* custom = customGames.Get();
  if (!custom) return;
  // Opens the custom lobby first when it is inactive, because the view chosen next belongs to that
  // panel.
  if (!custom->gameObject().activeSelf()) ShowLobbyView(LobbyView::Custom);
  custom->ShowCustomView(view);
}

void MatchmakingManager::ShowGameID(const std::string& id) {
  if (UIMultiplayerLobby* custom = customGames.Get()) custom->ShowGameID(id);
}

void MatchmakingManager::CloseAllLobies() {
  if (UIMultiplayerLobby* match = matchmakingPanel.Get()) match->gameObject().SetActive(false);
  if (UIMultiplayerLobby* custom = customGames.Get()) custom->gameObject().SetActive(false);
  if (MenuManager* menu = engine::FindObjectOfType<MenuManager>()) {
    menu->SetFooter(true);
    if (engine::GameObject* missions = menu->MissionsObject()) missions->SetActive(true);
  }
}
