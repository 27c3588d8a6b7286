// The room service's callbacks, received by the live scene's network manager and re-published
// as its events.
#include "multiplayer/NetworkManager.h"

#include "core/Helpers.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/ObscuredPrefs.h"
#include "frontend/UILoadingCircle.h"
#include "frontend/UILoadingPanel.h"
#include "missions/LevelManager.h"
#include "multiplayer/MatchOptions.h"
#include "multiplayer/RoomConnection.h"
#include "services/rooms/DisconnectCause.h"

using services::rooms::DisconnectCause;
using services::rooms::ErrorCode;
using services::rooms::RoomClient;

namespace {

// Without a panel in the scene this does nothing, so the failure callbacks can call it in any
// scene.
void HideLoadingPanel() {
  if (UILoadingPanel* panel = engine::FindObjectOfType<UILoadingPanel>()) panel->Deactivate();
}

}  // namespace

// Slots are assigned one at a time and the table is not replaced as a whole, because
// RoomConnection::Client has already put its ticket renewal handler there.
void NetworkManager::InstallCallbacks() {
  services::rooms::RoomCallbacks& c = Client().callbacks();
  // The client outlives the scene, so the callbacks hold this Ref instead of a raw pointer and
  // check it before each use.
  const engine::Ref<NetworkManager> self(this);
  // Each callback reaches this manager while it lives; the next scene's manager installs its own.
  const auto on = [self](auto action) {
    // The open argument list lets one wrapper serve callbacks of different signatures; the manager
    // is passed as the first argument.
    return [self, action](auto&&... args) {
      if (NetworkManager* manager = self.Get()) action(*manager, args...);
    };
  };
  c.onConnectedToMaster = on([](NetworkManager& m) { m.OnConnectedToMaster(); });
  // A requested next game continues here: leaving a room leads to JoinLobby in onLeftRoom, and the
  // joined lobby then leads to JoinNextGame.
  c.onJoinedLobby = on([](NetworkManager& m) {
    if (IsNextGame) m.JoinNextGame();
  });
  c.onRoomListUpdate = on([](NetworkManager& m, const std::vector<services::rooms::RoomInfo>& rooms) {
    // The stored list is replaced before the event is raised, so a subscriber that reads RoomsList
    // sees the rooms it is handed. Each update counts as the full list, not as changes to merge.
    m.RoomsList.clear();
    m.RoomsList = rooms;
    if (m.OnQuellisReceivedRoomListUpdateHandler.HasSubscribers()) m.OnQuellisReceivedRoomListUpdateHandler.Raise(m.RoomsList);
  });
  c.onCreatedRoom = on([](NetworkManager& m) {
    if (m.OnQuellisCreatedRoomHandler.HasSubscribers()) m.OnQuellisCreatedRoomHandler.Raise();
  });
  c.onJoinedRoom = on([](NetworkManager& m) {
    if (m.OnQuellisJoinedRoomHandler.HasSubscribers()) m.OnQuellisJoinedRoomHandler.Raise();
  });
  // No lobby request goes out if the connection is down, or a lobby or another room is already
  // joined, but OnLeftRoom runs in each case.
  c.onLeftRoom = on([](NetworkManager& m) {
    // Back on the master server the room list and the next search need the lobby again.
    if (Client().IsConnectedAndReady() && !Client().InLobby() && !Client().InRoom()) Client().JoinLobby();
    m.OnLeftRoom();
  });
  // The error code and message are dropped here: subscribers learn only that the creation failed.
  c.onCreateRoomFailed = on([](NetworkManager& m, ErrorCode, const std::string&) {
    UILoadingCircle::AutoHide();
    HideLoadingPanel();
    if (m.OnQuellisCreateRoomFailedHandler.HasSubscribers()) m.OnQuellisCreateRoomFailedHandler.Raise();
  });
  c.onJoinRoomFailed = on([](NetworkManager& m, ErrorCode, const std::string& message) {
    // Outside the main menu a failed join leaves the loading circle as it is, while the panel is
    // hidden in every scene.
    if (LevelManager::IsMainMenu()) UILoadingCircle::AutoHide();
    HideLoadingPanel();
    if (m.OnQuellisJoinRoomFailedHandler.HasSubscribers()) m.OnQuellisJoinRoomFailedHandler.Raise(message);
  });
  c.onJoinRandomFailed = on([](NetworkManager& m, ErrorCode, const std::string&) {
    UILoadingCircle::AutoHide();
    HideLoadingPanel();
    if (m.OnQuellisRandomJoinRoomFailedHandler.HasSubscribers()) m.OnQuellisRandomJoinRoomFailedHandler.Raise();
  });
  // A full server gets MaxCcu first and then still takes the ordinary disconnect path, so
  // subscribers are told in both cases.
  c.onDisconnected = on([](NetworkManager& m, DisconnectCause cause) {
    if (cause == DisconnectCause::ServerFull) {
      m.MaxCcu();
      engine::Log::Error("Max ccu reached");
    }
    m.Disconnected();
    if (m.OnQuellisDisconnectedHandler.HasSubscribers()) m.OnQuellisDisconnectedHandler.Raise();
  });
  c.onConnectFailed = on([](NetworkManager& m, DisconnectCause cause) {
    UILoadingCircle::AutoHide();
    if (cause == DisconnectCause::ServerFull) {
      m.MaxCcu();
      engine::Log::Error("Max ccu reached");
    }
    // FailedToConnect gets the cause as text, the subscribers get the enum value.
    m.FailedToConnect(std::string(services::rooms::DisconnectCauseName(cause)));
    if (m.OnQuellisFailedToConnectHandler.HasSubscribers()) m.OnQuellisFailedToConnectHandler.Raise(cause);
  });
  c.onMasterClientSwitched = on([](NetworkManager& m, std::int32_t) { m.OnMasterClientSwitched(); });
  c.onPlayerEntered = on([](NetworkManager&, const services::rooms::RoomMember& player) {
    Helpers::DebugLog("Player entered the room: " + player.nickname);
  });
  c.onPlayerLeft = on([](NetworkManager&, const services::rooms::RoomMember& player, bool) {
    Helpers::DebugLog("Player left the room: " + player.nickname);
  });
  c.onRoomPropertiesChanged = on([](NetworkManager&, const services::rooms::PropertyTable& table) {
    // Release builds leave before the whole table is turned into text.
    if (!engine::Application::isDebugBuild()) return;
    std::string text;
    for (const auto& property : table) text += property.key + "=" + MatchOptions::AsText(&property.value) + " ";
    Helpers::DebugLog("Room properties changed: " + text);
  });
  // Needs no manager, so it is not wrapped and goes on logging when no manager lives.
  c.onWarning = [](const std::string& warning) { engine::Log::Warning("Rooms: " + warning); };
  InstallRoomHooks();
}

// Decides how the match goes on under a new master: an ended match is left alone, a capture game
// is quit, a round not yet started is started, and a running one goes on with spawning.
void NetworkManager::OnMasterClientSwitched() {
  GameManager* game = GameManager::Instance();
  if (!game) return;
  if (game->IsGameEnded) {
    Helpers::DebugLog("Master switched after the match ended");
    return;
  }
  // In Capture the Flag, the marks for who carries a flag and whether it lies on the ground are
  // set only in the master's TeamFlag objects, so a new master would not know them.
  if (IsCaptureGame(game->CurrentGameMode)) {
    if (!LevelManager::IsMainMenu() && game->IsNetworkGame()) engine::ObscuredPrefs::SetString(NETWORK_LAST_ERR, "M");
    LeaveGame();
    return;
  }
  const services::rooms::CurrentRoom* room = Client().Room();
  // The room tells whether the old master had started the round: "RS" of 1 gives true, while
  // another value, a missing property or no room gives false and leads to startNetworkGame.
  game->IsMatchRunning =
      room && MatchOptions::AsInt(services::rooms::FindProperty(room->properties, "RS")).value_or(0) == 1;
  if (!game->IsMatchRunning) {
    if (Hooks().startNetworkGame) Hooks().startNetworkGame();
    return;
  }
  if (Hooks().setReadyToSpawn) Hooks().setReadyToSpawn();
  if (Hooks().startMasterSpawn) Hooks().startMasterSpawn();
}
