/*
 * Gives the match its view of the room and carries out its requests, registered with MatchRoom
 * from Awake to OnDestroy. Calls run both ways: the methods reach into the room client,
 * NetworkManager and NetworkSpawner, while ConnectHooks installs callbacks that lead from the
 * network side and its timers back to GameManager and the spawner. Partners are looked up at the
 * time of the call instead of being stored, and a missing one makes the call do nothing or return
 * an empty result.
 */
#include "multiplayer/match/MatchController.h"

#include "engine/Log.h"
#include "frontend/MenuServices.h"
#include "missions/GameManager.h"
#include "multiplayer/CustomProperties.h"
#include "multiplayer/MatchOptions.h"
#include "multiplayer/NetworkManager.h"
#include "multiplayer/NetworkTimer.h"
#include "multiplayer/RoomConnection.h"
#include "multiplayer/match/MatchPieces.h"
#include "multiplayer/match/NetworkSpawner.h"
#include "multiplayer/player/RemotePlayer.h"
#include "services/rooms/RoomClient.h"

namespace {

constexpr int RESULTS_VIEW = 2;

// Tests for the client first, so callers cover both a missing client and a missing room with one
// null check.
const services::rooms::CurrentRoom* Room() {
  return RoomConnection::HasClient() ? RoomConnection::Client().Room() : nullptr;
}

}  // namespace

void MatchController::Awake() {
  MatchRoom::Register(*this);
  ConnectHooks();
  MatchPieces::Connect();
}

void MatchController::OnDestroy() { MatchRoom::Unregister(*this); }

void MatchController::ConnectHooks() {
  NetworkManager::MatchHooks& hooks = NetworkManager::Hooks();
  // This callback and those below capture nothing and look their target up when called, so they
  // stay valid after this controller is destroyed, even though OnDestroy does not clear them.
  hooks.startNetworkGame = [] {
    if (GameManager* game = GameManager::Instance()) game->StartNetworkGame();
  };
  hooks.startMasterSpawn = [] {
    if (NetworkSpawner* spawner = NetworkSpawner::Instance()) spawner->StartMasterSpawn();
  };
  hooks.setReadyToSpawn = [] {
    if (NetworkSpawner* spawner = NetworkSpawner::Instance()) spawner->IsReadyToSpawn = true;
  };
  hooks.spawnCTFFlags = [] {
    if (NetworkSpawner* spawner = NetworkSpawner::Instance()) spawner->SpawnCTFFlags();
  };
  hooks.endNetworkGame = [] {
    if (GameManager* game = GameManager::Instance()) game->EndNetworkGame();
  };
  hooks.refreshTeamScore = [] {
    if (GameManager* game = GameManager::Instance()) game->RefreshTeamScore();
  };

  // The timer's texts reach the screen through these callbacks; while no GameManager exists they
  // are dropped.
  NetworkTimer::Labels& labels = NetworkTimer::CurrentLabels();
  labels.popup = [](const std::string& text) {
    if (GameManager* game = GameManager::Instance()) game->SetPopupLabel(text);
  };
  labels.teamTimer = [](const std::string& text) {
    if (GameManager* game = GameManager::Instance()) game->SetTeamTimer(text);
  };
  labels.objectiveTime = [](const std::string& text) {
    if (GameManager* game = GameManager::Instance()) game->SetObjectiveLabelTime(text);
  };
  labels.objectiveWait = [] {
    if (GameManager* game = GameManager::Instance()) game->SetObjectiveLabelWait();
  };
}

void MatchController::Update() {
  // Stand-in until the networked player reports its readiness: the round is asked to start
  // once the local player's networked object exists. Asking again later changes nothing.
  if (roundAsked_) return;
  GameManager* game = GameManager::Instance();
  const NetworkManager* network = NetworkManager::Instance();
  if (!game || !game->IsNetworkGame() || !network) return;
  const RemotePlayer* local = network->remotePlayer.Get();
  // The object has to be the player's own and have a ViewID other than 0; until then each frame
  // returns here and the next one tries again.
  if (!local || !local->IsMine || local->ViewID == 0) return;
  // Set before the call, so one controller makes this request once.
  roundAsked_ = true;
  game->StartNetworkGame();
}

bool MatchController::IsConnectedAndInRoom() const {
  // HasClient has to come first, as the other two tests use the client.
  return RoomConnection::HasClient() && RoomConnection::Client().IsConnected() && RoomConnection::Client().InRoom();
}

void MatchController::Reconnect() {
  if (NetworkManager* network = NetworkManager::Instance()) network->Connect();
}

MatchRoom::RoomState MatchController::ReadRoom() const {
  RoomState state;
  const services::rooms::CurrentRoom* room = Room();
  // Outside a room the caller gets a default-built state. A mode that is missing or does not parse
  // keeps its default in the same way.
  if (!room) return state;
  state.name = room->name;
  state.map = MatchOptions::AsText(services::rooms::FindProperty(room->properties, CustomProperties::MAP));
  if (const services::rooms::Value* mode = services::rooms::FindProperty(room->properties, CustomProperties::GAMEMODE))
    if (const std::optional<MultiplayerGameMode> parsed = MatchOptions::ObjectToGameMode(*mode))
      state.mode = static_cast<int>(*parsed);
  state.custom = MatchOptions::AsInt(services::rooms::FindProperty(room->properties, CustomProperties::IS_CUSTOM));
  return state;
}

// Records the room name and clears the next-game flag; it does not join, as no call goes to the
// client.
void MatchController::EnterRoom(const std::string& roomName) {
  NetworkManager::IsNextGame = false;
  NetworkManager::LastRoomID = roomName;
}

bool MatchController::IsMasterClient() const {
  return RoomConnection::HasClient() && RoomConnection::Client().IsMasterClient();
}

int MatchController::PlayerCount() const {
  const services::rooms::CurrentRoom* room = Room();
  return room ? static_cast<int>(room->players.size()) : 0;
}

// Outside a room the result is nullopt. For a key the room lacks, the result is whatever AsInt
// makes of a failed lookup, so nullopt from this check stands for the missing room.
std::optional<int> MatchController::RoomInt(std::string_view key) const {
  const services::rooms::CurrentRoom* room = Room();
  if (!room) return std::nullopt;
  return MatchOptions::AsInt(services::rooms::FindProperty(room->properties, key));
}

void MatchController::SetRoomInt(std::string_view key, int value) {
  const services::rooms::CurrentRoom* room = Room();
  // Writes from other clients are dropped without a message, so callers need not test for the
  // master client themselves.
  if (!room || !IsMasterClient()) return;
  // The room is read-only here, so a copy is changed and the whole table is sent, with the other
  // entries as they were.
  services::rooms::PropertyTable table = room->properties;
  MatchOptions::SetCustomProperty(table, key, static_cast<std::int32_t>(value));
  RoomConnection::Client().SetRoomProperties(table);
}

std::optional<std::string> MatchController::RoomText(std::string_view key) const {
  const services::rooms::CurrentRoom* room = Room();
  // Unlike RoomInt, this treats a room with no properties at all as having no answer.
  if (!room || room->properties.empty()) return std::nullopt;
  return MatchOptions::AsText(services::rooms::FindProperty(room->properties, key));
}

void MatchController::StartRoundTimer() {
  if (NetworkManager* network = NetworkManager::Instance()) network->StartTimer(TimerType::ROUND);
}

void MatchController::SubscribeRoundFinished() {
  NetworkManager* network = NetworkManager::Instance();
  if (!network) return;
  NetworkTimer* round = network->GetRoundTimer();
  // Removing before adding keeps a repeated subscription from finishing the round twice when the
  // timer ends.
  round->OnNetworkTimerFinished.Remove(this);
  round->OnNetworkTimerFinished.Add(this, [](TimerType type) {
    if (GameManager* game = GameManager::Instance()) game->FinishRound(static_cast<int>(type));
  });
}

void MatchController::CloseRoom() {
  if (NetworkManager* network = NetworkManager::Instance()) network->CloseRoom();
}

void MatchController::KillAllZombies() {
  if (NetworkSpawner* spawner = NetworkSpawner::Instance()) spawner->KillAll();
}

void MatchController::StopZombieLoops() {
  if (NetworkSpawner* spawner = NetworkSpawner::Instance()) {
    spawner->StopMasterSpawn();
    spawner->StopStatsUpdate();
  }
}

void MatchController::ShowResults() {
  MenuServices& services = MenuServices::Current();
  // The callback can be unset; the match then ends with a log warning in place of a results view.
  if (services.showGameResultsView)
    services.showGameResultsView(RESULTS_VIEW);
  else
    engine::Log::Warning("ShowResults: the match results are not part of this build");
}

// Lists the room's members in room order and does not sort them. The score is taken from the
// player object whose ID matches the user id, and a member without one stays at 0: with an object
// for the second of two members alone, at 300 points, the scores are 0 and 300. Without a room or
// network manager the result is nullopt, not an empty list.
std::optional<std::vector<MatchRoom::RankedPlayer>> MatchController::RankedPlayers() const {
  const services::rooms::CurrentRoom* room = Room();
  const NetworkManager* network = NetworkManager::Instance();
  if (!room || !network) return std::nullopt;
  std::vector<RankedPlayer> ranked;
  for (const services::rooms::RoomMember& member : room->players) {
    RankedPlayer entry{member.userId, member.nickname, 0};
    for (const engine::Ref<RemotePlayer>& ref : network->PlayersList)
      if (const RemotePlayer* player = ref.Get(); player && player->ID == member.userId) {
        entry.score = player->ScoreXP;
        break;
      }
    ranked.push_back(std::move(entry));
  }
  return ranked;
}

// Built from the player objects, not the room's members, so someone without an object is missing
// here while RankedPlayers still lists them.
std::vector<MatchRoom::TeamMember> MatchController::TeamMembers() const {
  std::vector<TeamMember> members;
  if (const NetworkManager* network = NetworkManager::Instance())
    for (const engine::Ref<RemotePlayer>& ref : network->PlayersList)
      if (const RemotePlayer* player = ref.Get()) members.push_back({player->curTeam, player->Kills});
  return members;
}

std::string MatchController::LocalUserId() const {
  return RoomConnection::HasClient() ? RoomConnection::Client().UserId() : std::string();
}

std::string MatchController::LocalNickName() const {
  return RoomConnection::HasClient() ? RoomConnection::Client().NickName() : std::string();
}

// Expects a number that came from the mode enum, such as the one ReadRoom stores; the cast does
// not check the range.
std::string MatchController::GameModeIcon(int mode) const {
  return std::string(MatchOptions::GAMEMODE_ICONS(static_cast<MultiplayerGameMode>(mode)));
}

void MatchController::LeaveMatchScene() {
  if (NetworkManager* network = NetworkManager::Instance()) network->LeaveMatchScene();
}
