// The connection side of the network manager: regions, connecting, the lobby, failures as
// notices, leaving and the next match.
#include "multiplayer/NetworkManager.h"

#include "backend/CloudManager.h"
#include "backend/TextFormat.h"
#include "backend/TitleKeys.h"
#include "core/Helpers.h"
#include "core/save/SaveManager.h"
#include "core/save/SaveManagerConstants.h"
#include "core/text/LocMan.h"
#include "engine/Log.h"
#include "engine/ObscuredPrefs.h"
#include "frontend/PopupManager.h"
#include "frontend/UILoadingCircle.h"
#include "frontend/UILoadingPanel.h"
#include "missions/LevelManager.h"
#include "multiplayer/lobby/MatchmakingManager.h"
#include "multiplayer/NetworkTimer.h"
#include "multiplayer/lobby/Region.h"
#include "multiplayer/RoomConnection.h"
#include "multiplayer/lobby/UIMultiplayerLobby.h"
#include "services/rooms/Regions.h"
#include "social/CountryManager.h"

#include <algorithm>
#include <cmath>

using services::rooms::ClientState;
using services::rooms::Regions;
using services::rooms::RoomClient;
using Keys = SaveManager::SaveSettings;

namespace {

// Does nothing in a scene without a loading panel, so callers need no check of their own.
void HideLoadingPanel() {
  if (UILoadingPanel* panel = engine::FindObjectOfType<UILoadingPanel>()) panel->Deactivate();
}

// The loading panel is hidden first so that it doesn't stay up behind the notice. Without a
// PopupManager in the scene the message is dropped, but the panel is still taken down.
void Notice(const std::string& message, const std::string& title) {
  HideLoadingPanel();
  if (PopupManager* popups = engine::FindObjectOfType<PopupManager>())
    popups->ShowPopupNotice(PopupType::NOTICE, message, title, true);
}

}  // namespace

RoomClient& NetworkManager::Client() { return RoomConnection::Client(); }

// A clock reading of 0 or below becomes the smallest positive float, about 1.4e-45, which still
// compares greater than 0. A reading of 12.5 is returned as it is.
float NetworkManager::PublishedNow() {
  const float now = Client().ServerTime();
  return now > 0.0f ? now : std::nextafter(0.0f, 1.0f);
}

// HasClient() is asked first, so Client() is reached only when a client exists; a process without
// one reads as not connected.
bool NetworkManager::IsConnected() const { return RoomConnection::HasClient() && Client().IsConnectedAndReady(); }

bool NetworkManager::IsConnectedAndInRoom() const { return IsConnected() && Client().InRoom(); }

bool NetworkManager::IsMasterClient() const { return RoomConnection::HasClient() && Client().IsMasterClient(); }

// ticketPending_ covers the wait for the backend's ticket, when the client itself hasn't been told
// to connect yet. A connected client gives false here, so false alone doesn't mean offline;
// IsConnected() tells the two apart.
bool NetworkManager::IsConnecting() const {
  if (ticketPending_) return true;
  if (!RoomConnection::HasClient()) return false;
  const ClientState state = Client().State();
  return state == ClientState::Connecting || state == ClientState::Authenticating;
}

void NetworkManager::SetSettings() {
  // The application id, the background time-out, the lobby switches and the service's own
  // logging are the client's settings (RoomConnection); the user id and nickname travel inside
  // the backend's signed ticket, never as the client's own claim.
  RoomConnection::Client();
}

// The shared path of the region connects. It returns before there is a connection: the ticket
// arrives later, and connect then runs with the client and that ticket. The three early returns
// leave ticketPending_ as it was and show the player no notice.
void NetworkManager::StartConnecting(std::function<bool(RoomClient&, const std::string&)> connect) {
  // One attempt at a time: the 2 s checks of the connection indicator would otherwise stack them.
  if (IsConnecting()) {
    Helpers::DebugLog("Connect: an attempt is already under way");
    return;
  }
  if (!RoomConnection::HasRegions()) {
    // A client started without any room service has no online play to offer and nothing to report.
    Helpers::DebugLog("Connect: no room service is configured");
    return;
  }
  if (!RoomConnection::CanRequestTicket()) {
    // Without a backend session there is nobody to connect as.
    engine::Log::Warning("Connect: no backend session; the room service is not reached");
    return;
  }
  SetSettings();
  // Set before the request, because a callback that ran at once would clear the flag first, and
  // setting it afterwards would block every later attempt.
  ticketPending_ = true;
  // The answer may come after this manager's scene has gone, so the callback holds a Ref and tests
  // it instead of using this. It also keeps its own copy of connect, as StartConnecting() has
  // returned by then.
  RoomConnection::RequestTicket([self = engine::Ref<NetworkManager>(this), connect](const std::string& ticket) {
    NetworkManager* manager = self.Get();
    // Cleared ahead of all the exits below; otherwise a failed ticket would leave IsConnecting()
    // true and no new attempt could start.
    if (manager) manager->ticketPending_ = false;
    if (ticket.empty()) {
      engine::Log::Warning("Connect: no ticket from the backend");
      if (manager) manager->FailedToConnect(std::string(services::rooms::DisconnectCauseName(services::rooms::DisconnectCause::InvalidTicket)));
      return;
    }
    RoomClient& client = Client();
    // The client may have moved on while the ticket was under way. Only a disconnected client is
    // started, and a late ticket is dropped without a notice.
    if (client.State() != ClientState::Disconnected) return;
    // The connection outlives the scenes, so it is started even if the manager that asked is gone;
    // only the failure notice needs the manager.
    if (!connect(client, ticket) && manager)
      manager->FailedToConnect(std::string(services::rooms::DisconnectCauseName(client.LastDisconnectCause())));
  });
}

void NetworkManager::ConnectToBestRegion() {
  StartConnecting([](RoomClient& client, const std::string& ticket) { return client.ConnectToBestRegion(ticket); });
}

// On a live connection this only disconnects. A change of region therefore goes through
// ChangeRegion(), which stores the code in ReconnectRegion for Disconnected() to connect with.
void NetworkManager::ConnectToRegion(int region) {
  if (IsConnected()) {
    Client().Disconnect();
    return;
  }
  // Turned into text here and captured by value, since the lambda runs after this call has ended.
  const std::string text = Regions::TextOf(region);
  StartConnecting([text](RoomClient& client, const std::string& ticket) { return client.ConnectToRegion(text, ticket); });
}

// Picks the region in a fixed order. With no region in the title data, the saved one is used, or
// the best one if none is saved. With one, a region already chosen for reconnecting comes first,
// then "best", then the title's own region. Text that has no region code falls back to the best
// region with a warning.
void NetworkManager::Connect() {
  if (IsConnected()) {
    engine::Log::Warning("Connect: already connected; disconnecting first");
    Client().Disconnect();
    return;
  }
  const std::string titleRegion = TitleKeys::ConnectRegion;
  if (titleRegion.empty()) {
    const std::string saved = SaveManager::GetString(Keys::NETWORK_LAST_REGION, "");
    if (saved.empty()) {
      ConnectToBestRegion();
      return;
    }
    const std::optional<int> code = Regions::CodeOf(saved);
    if (!code) {
      engine::Log::Warning("Connect: the saved region '" + saved + "' is unknown; using the best region");
      ConnectToBestRegion();
      return;
    }
    Helpers::DebugLog("Found custom selected region: " + std::to_string(*code));
    ConnectToRegion(*code);
    return;
  }
  // Disconnected() fills CurrentRegion from ReconnectRegion, so after a region change the player's
  // pick outranks the title data's region.
  if (!CurrentRegion.empty()) {
    CurrentRegion = Regions::TextOf(ReconnectRegion);
    ConnectToRegion(ReconnectRegion);
    return;
  }
  if (titleRegion == "best") {
    ConnectToBestRegion();
    return;
  }
  const std::optional<int> code = Regions::CodeOf(titleRegion);
  if (!code) {
    engine::Log::Warning("Connect: the title data's region '" + titleRegion + "' is unknown; using the best region");
    ConnectToBestRegion();
    return;
  }
  ConnectToRegion(*code);
}

// 4 is returned both without a client and when the client's region text has no code, so
// GetCurrentRegion() has a code to work with in either case. A result of 4 is thus no proof of a
// connection.
int NetworkManager::GetCurrentRegionEnum() const {
  if (!RoomConnection::HasClient()) return 4;
  return Regions::CodeOf(Client().CurrentRegion()).value_or(4);
}

std::string NetworkManager::GetCurrentRegion() const { return Regions::TextOf(GetCurrentRegionEnum()); }

std::string NetworkManager::GetCurrentRegionLocale() const {
  const std::optional<std::string_view> key = Region::KeyOf(GetCurrentRegionEnum());
  // Regions without a text of their own show their code text.
  return key ? LocMan::Get(*key) : GetCurrentRegion();
}

void NetworkManager::ChangeRegion(int region) {
  // Both fields are set before the disconnect, because Disconnected() reads them to decide where
  // to connect.
  IsReconnectRegion = true;
  ReconnectRegion = region;
  if (IsConnected()) {
    Client().Disconnect();
  } else {
    // With no connection to drop, no disconnect would follow, so the handler is called directly.
    // In the main menu it goes on to ConnectToRegion(ReconnectRegion).
    Disconnected();
  }
}

void NetworkManager::OnConnectedToMaster() {
  UILoadingCircle::AutoHide();
  // Only a region reached through ChangeRegion() is saved, and only once connected, so an
  // automatic choice or a failed attempt leaves the saved region alone.
  if (IsReconnectRegion) {
    SaveManager::SetString(Keys::NETWORK_LAST_REGION, GetCurrentRegion());
    if (UIMultiplayerLobby* lobby = engine::FindObjectOfType<UIMultiplayerLobby>()) {
      if (MatchmakingManager* matchmaking = MatchmakingManager::Instance())
        matchmaking->ShowLobbyView(LobbyView::Matchmaking);
      lobby->RefreshRegion();
    }
  }
  // Reset once the change has succeeded, so that the next lost connection in the menu goes through
  // Connect() and its full order of choices again.
  IsReconnectRegion = false;
  Client().JoinLobby();
  if (CloudManager* cloud = CloudManager::Live()) cloud->SetReadOnlyData("last_region", GetCurrentRegion());
  Helpers::DebugLog("Connected to region " + GetCurrentRegion() + ", ping " + std::to_string(Client().RoundTripTime()) +
                    " ms, country " + CountryManager::GetCountry());
}

// The scene decides the reaction: the main menu connects again at once, a network match is left,
// and elsewhere nothing happens.
void NetworkManager::Disconnected() {
  if (LevelManager::IsMainMenu()) {
    HideLoadingPanel();
    if (!IsReconnectRegion) {
      Connect();
    } else {
      CurrentRegion = Regions::TextOf(ReconnectRegion);
      ConnectToRegion(ReconnectRegion);
    }
    return;
  }
  GameManager* game = GameManager::Instance();
  if (!game || !game->IsNetworkGame()) return;
  // The marker is written before ExitMatchScene(), as LeaveMatchScene() reads it for the panel's
  // status. A deliberate exit deletes it, so WasDisconnected() is then false.
  if (IsExiting) {
    engine::ObscuredPrefs::DeleteKey(NETWORK_LAST_ERR);
  } else {
    engine::ObscuredPrefs::SetString(NETWORK_LAST_ERR, "D");
  }
  ExitMatchScene();
}

// The loading circle goes in any scene, but the notice is shown only in the main menu.
void NetworkManager::FailedToConnect(const std::string& cause) {
  UILoadingCircle::AutoHide();
  if (!LevelManager::IsMainMenu()) return;
  Notice(LocMan::Get("MSG_FAILED_TO_CONNECT") + " " + cause, LocMan::Get("MSG_TITLE_CONNECT_FAILED"));
}

void NetworkManager::MaxCcu() { Notice(LocMan::Get("UI_MSG_SERVER_FULL"), LocMan::Get("MSG_TITLE_FAILED_TO_JOIN_ROOM")); }

void NetworkManager::FailedToCreateRoom() {
  Notice(LocMan::Get("MSG_FAILED_TO_CREATE_ROOM"), LocMan::Get("MSG_TITLE_FAILED_TO_CREATE_ROOM"));
}

void NetworkManager::FailedJoinRoom(const std::string& roomName) {
  Notice(TextFormat::Format(LocMan::Get("MSG_FAILED_TO_JOIN_ROOM"), {roomName}), LocMan::Get("MSG_TITLE_FAILED_TO_JOIN_ROOM"));
}

void NetworkManager::FailedJoinRandom() {
  Notice(LocMan::Get("MSG_FAILED_TO_JOIN_RANDOM"), LocMan::Get("MSG_TITLE_FAILED_TO_JOIN_RANDOM"));
}

// Reading doesn't clear the marker, so the answer stays true until the key is deleted or
// overwritten.
bool NetworkManager::WasDisconnected() {
  const std::string marker = engine::ObscuredPrefs::GetString(NETWORK_LAST_ERR, "");
  return marker == "D" || marker == "M";
}

void NetworkManager::AttemptReconnect() {
  if (IsAppQuitting() || LevelManager::IsMainMenu() || IsConnected()) return;
  const GameManager* game = GameManager::Instance();
  // Without a room name there is no match to return to, so the scene is left. Otherwise only the
  // connection is restored here, not the place in the room.
  if (!game || game->RoomName.empty()) {
    ExitMatchScene();
  } else {
    Connect();
  }
}

void NetworkManager::LeaveGame() {
  for (NetworkTimer* timer : {roundTimer_.Get(), respawnTimer_.Get(), readyTimer_.Get()})
    if (timer) timer->Stop();
  // Called while the client is still in the room, before LeaveRoom() below.
  if (Hooks().addJoinedLeft) Hooks().addJoinedLeft(LocalName(), false);
  if (IsConnectedAndInRoom()) {
    // Must be read before LeaveRoom(); JoinNextGame() uses it in the next scene to choose between
    // making a room and searching for one.
    WasMasterOfLastMatch = Client().IsMasterClient();
    Client().LeaveRoom(true);
  }
  // The way out doesn't wait for the service's answer. Should it be taken twice, leavingScene_
  // keeps LeaveMatchScene() from loading a second time.
  OnLeftRoom();
}

void NetworkManager::OnLeftRoom() {
  if (LevelManager::IsMainMenu()) return;
  ExitMatchScene();
}

void NetworkManager::JoinNextGame() {
  // This call only starts the connection; the search itself needs another call once connected.
  if (!IsConnected()) {
    Helpers::DebugLog("JoinNextGame: Is not connected");
    Connect();
    return;
  }
  MatchmakingManager* matchmaking = MatchmakingManager::Instance();
  if (!matchmaking) {
    engine::Log::Warning("JoinNextGame: no matchmaking in this scene");
    return;
  }
  // Unsubscribing first keeps a repeated call from leaving the handlers subscribed twice.
  matchmaking->UnsubscribeEvents();
  matchmaking->SubscribeEvents();
  // A new search starts with the narrowest level window again.
  matchmaking->JoinAttempts = 0;
  const auto mode = static_cast<MultiplayerGameMode>(NextGameMode);
  // The former master makes the next room; a master that has left its room is no longer
  // master of anything, so the last match's role is what counts here.
  if (WasMasterOfLastMatch) {
    if (IsNextGameCustom) {
      matchmaking->CreateAndJoinCustomGame(mode, CustomGameMap);
    } else {
      matchmaking->CreateNewGameRandom(mode);
    }
  } else {
    matchmaking->MatchmakeForGame(mode);
  }
}

void NetworkManager::OnApplicationPause(bool paused) { AppPaused = paused; }

void NetworkManager::OnApplicationQuit() {
  // Set first, because AttemptReconnect() checks it and so starts no new connection during
  // shutdown.
  SetIsAppQuitting(true);
  if (!LevelManager::IsMainMenu() && MissionSession::IsNetworkGame() && IsConnectedAndInRoom() && Hooks().addJoinedLeft)
    Hooks().addJoinedLeft(LocalName(), false);
}
