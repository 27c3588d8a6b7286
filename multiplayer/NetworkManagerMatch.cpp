// The network manager's services to a running match: the player list, the team-mate icons, the
// manager's own calls, the master's room writes, and the way out of the match scene.
#include "multiplayer/NetworkManager.h"

#include "core/Helpers.h"
#include "core/text/LocMan.h"
#include "engine/Camera.h"
#include "engine/GlobalState.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "frontend/UILoadingPanel.h"
#include "missions/LevelManager.h"
#include "multiplayer/CustomProperties.h"
#include "multiplayer/MatchOptions.h"
#include "multiplayer/lobby/MatchmakingManager.h"
#include "multiplayer/lobby/MatchmakingRules.h"
#include "multiplayer/match/NetworkSpawner.h"
#include "multiplayer/player/RemotePlayer.h"
#include "multiplayer/player/RemotePlayerViews.h"
#include "multiplayer/RoomConnection.h"
#include "player/hud/CharacterManager.h"
#include "player/weapons/PlayerWeapons.h"
#include "player/input/SmoothMouseLook.h"

#include <chrono>

using services::rooms::RpcInfo;
using services::rooms::RpcTarget;
using services::rooms::Value;
using services::rooms::ValueType;

namespace {
// Only a to z are changed, so the bytes of accented or non-Latin UTF-8 letters pass through
// intact: "lost é" becomes "LOST é".
std::string UpperAscii(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// The constant exists for its initialiser, which registers the reset during static initialisation.
// The reset assigns an empty MatchHooks, dropping the old closures, and callers skip hooks that
// are empty.
const bool registered = engine::GlobalState::Register("NetworkManagerHooks", [] { NetworkManager::Hooks() = {}; });
}

NetworkManager::MatchHooks& NetworkManager::Hooks() {
  // Built on first use, so code that runs during static initialisation can reach the hooks
  // whatever the order of the source files.
  static MatchHooks hooks;
  return hooks;
}

bool NetworkManager::IsCaptureGame(MultiplayerGameMode mode) {
  return mode == MultiplayerGameMode::CAPTURE_THE_FLAG || mode == MultiplayerGameMode::CAPTURE_SUPPLIES;
}

std::string NetworkManager::LocalUserId() const { return RoomConnection::HasClient() ? Client().UserId() : std::string(); }

bool NetworkManager::IsDeathmatch() const {
  const GameManager* game = GameManager::Instance();
  return game && game->IsNetworkGame() && game->CurrentGameMode == MultiplayerGameMode::DEATHMATCH;
}

std::string NetworkManager::LocalName() const { return RoomConnection::HasClient() ? Client().NickName() : std::string(); }

// Binds the room's calls to this manager. The client outlives the scene, so the handlers hold a
// Ref, and a call that arrives after the manager is gone does nothing.
void NetworkManager::InstallRoomHooks() {
  services::rooms::RoomClient& client = Client();
  const engine::Ref<NetworkManager> self(this);
  // Wraps a member function without parameters as a handler that ignores the sender and the
  // arguments. EndMatch isn't built this way because it has to look at the sender.
  const auto call = [self](void (NetworkManager::*method)()) {
    return [self, method](const RpcInfo&, const std::vector<Value>&) {
      if (NetworkManager* manager = self.Get()) (manager->*method)();
    };
  };
  // Only the room's master ends a match; a late joiner replays the buffered call of whoever sent
  // it, so the server-stamped sender is checked against the master at delivery.
  client.RegisterRpc("EndMatch", {}, [self](const RpcInfo& info, const std::vector<Value>&) {
    NetworkManager* manager = self.Get();
    const services::rooms::CurrentRoom* room = Client().Room();
    if (!manager) return;
    // With actor 3 as master, a call from actor 5 is refused and logged. The test for 0 matters by
    // itself: without it, a sender of 0 would pass whenever masterActor was 0 too.
    if (!room || info.sender == 0 || info.sender != room->masterActor) {
      engine::Log::Warning("EndMatch: refused from actor " + std::to_string(info.sender) + ", who is not the master");
      return;
    }
    manager->EndMatch();
  });
  client.RegisterRpc("CountScores", {}, call(&NetworkManager::CountScores));
  client.RegisterRpc("RefreshPlayerList", {}, call(&NetworkManager::RefreshPlayerList));
  RemotePlayer::RegisterCombatRpcs(client);
  RemotePlayer::RegisterWeaponRpcs(client);

  networkInstantiate = [](const std::string& prefab, const engine::Vector3& at, const engine::Quaternion& rotation,
                              int group) -> engine::GameObject* {
    services::rooms::RoomClient& rooms = Client();
    // The service comes first because it hands out the view id; the local object is created only
    // if that id isn't 0. The group is cut to 8 bits, so it has to lie within 0 to 255: 257 would
    // arrive as 1.
    const std::int32_t view = rooms.Instantiate(prefab, {at.x, at.y, at.z}, {rotation.x, rotation.y, rotation.z, rotation.w},
                                                static_cast<std::uint8_t>(group));
    if (view == 0) {
      engine::Log::Warning("networkInstantiate: not in a room; '" + prefab + "' was not created");
      return nullptr;
    }
    engine::GameObject* created = engine::Instantiate(prefab, at, rotation);
    if (!created) return nullptr;
    // Marks the object as this client's own avatar. SendReload() tests IsMine and ViewID, and
    // GetTeamPlayersQueue() uses ID to leave the local player out. Templates without a
    // RemotePlayer skip this step.
    if (RemotePlayer* avatar = created->GetComponent<RemotePlayer>()) {
      avatar->ViewID = view;
      avatar->IsMine = true;
      avatar->ID = rooms.UserId();
      avatar->NickName = rooms.NickName();
      // Captures the view number rather than the avatar, so the closure holds no pointer that
      // could go stale.
      avatar->sendToAll = [view](const std::string& method) { Client().Rpc(view, method, RpcTarget::All, {}); };
    }
    RemotePlayerViews::BindExplosive(*created, view, rooms.LocalActor());
    return created;
  };
  sendToMaster = [](const std::string& method) { Client().Rpc(MANAGER_VIEW_ID, method, RpcTarget::MasterClient, {}); };
  RemotePlayerViews::Install(client);
}

void NetworkManager::SendReload() {
  const RemotePlayer* local = remotePlayer.Get();
  // An avatar with view 0 has no address in the room, so nothing is sent for it; the IsMine test
  // keeps this client from reloading on another player's view.
  if (!local || !local->IsMine || local->ViewID == 0) return;
  Client().Rpc(local->ViewID, "Reload", RpcTarget::Others, {});
}

void NetworkManager::SendPlayerHit(const PlayerHit& hit) {
  // The collider may sit on a child object, so the RemotePlayer is looked for upwards through the
  // parents. A null target, or one with no RemotePlayer above it, ends the call here.
  const RemotePlayer* victim = hit.target ? hit.target->gameObject().GetComponentInParent<RemotePlayer>(true) : nullptr;
  if (!victim) return;
  // The head-shot award is the shooter's own; the victim's peer decides the damage.
  if (victim->IsHeadshot(hit.colliderName))
    if (RemotePlayer* self = remotePlayer.Get()) self->CoroutinePlayerScores(PlayerScoreItem::ScoreItem::HEADSHOT);
  victim->SendGotHitByPlayer(hit.colliderName, hit.damage, hit.attackerId);
}

void NetworkManager::SendSwitchWeapon(const std::string& weaponId, float fireRate) {
  // The weapon id and the fire rate travel by position, so the receiving handler has to read them
  // in this same order.
  if (const RemotePlayer* self = remotePlayer.Get(); self && self->ViewID != 0)
    Client().Rpc(self->ViewID, "SwitchWeapon", RpcTarget::Others, {weaponId, fireRate});
}

void NetworkManager::SendSpawnCustomization(const std::string& itemId) {
  if (const RemotePlayer* self = remotePlayer.Get(); self && self->ViewID != 0)
    Client().Rpc(self->ViewID, "SpawnCustomization", RpcTarget::Others, {itemId});
}

// Builds the list afresh instead of editing it, so it must run again when avatars come or go.
// Between runs an entry's avatar may be destroyed, which is why readers test Get() on each one.
void NetworkManager::RefreshPlayerList() {
  const auto started = std::chrono::steady_clock::now();
  PlayersList.clear();
  for (RemotePlayer* avatar : engine::FindObjectsOfType<RemotePlayer>()) PlayersList.emplace_back(avatar);
  engine::Log::Info("PlayersList count: " + std::to_string(PlayersList.size()));
  Helpers::DebugLogTime(started, "RefreshPlayerList");
}

// Gathers the other players for the HUD from PlayersList, which RefreshPlayerList() must have
// filled. In a team game with the local player on team 1 and others on teams 1, 2 and 1, two
// entries come back; outside team games all three do. Once the game has ended the queue is empty,
// and that makes the icon methods clear the HUD.
std::vector<engine::Ref<RemotePlayer>> NetworkManager::GetTeamPlayersQueue() {
  std::vector<engine::Ref<RemotePlayer>> queue;
  const GameManager* game = GameManager::Instance();
  if ((game && game->IsGameEnded)) return queue;
  const std::string local = LocalUserId();
  const CharacterManager* hud = CharacterManager::Instance();
  // The HUD's own answer wins when there is a HUD. Without one, only TEAM_SURVIVAL_PVE_PVP counts
  // as a team game.
  const bool teamSurvival = hud ? hud->IsTeamGame()
                                : game && game->CurrentGameMode == MultiplayerGameMode::TEAM_SURVIVAL_PVE_PVP;
  const RemotePlayer* self = remotePlayer.Get();
  for (const engine::Ref<RemotePlayer>& ref : PlayersList) {
    const RemotePlayer* player = ref.Get();
    if (!player || player->ViewID == 0 || player->ID == local) continue;
    // Without a local avatar there is no team to compare with, so in a team game nobody is taken
    // for a team-mate.
    if (teamSurvival && (!self || player->curTeam != self->curTeam)) continue;
    queue.push_back(ref);
  }
  return queue;
}

namespace {

// Copies the values out, so what is passed to the HUD holds no reference to an avatar. Players
// destroyed since the queue was built are skipped, so the result can be shorter than the queue.
std::vector<CharacterManager::TeamMate> TeamMates(const std::vector<engine::Ref<RemotePlayer>>& queue) {
  std::vector<CharacterManager::TeamMate> mates;
  for (const engine::Ref<RemotePlayer>& ref : queue) {
    const RemotePlayer* player = ref.Get();
    if (!player) continue;
    CharacterManager::TeamMate mate;
    mate.nickname = player->NickName;
    mate.cloudId = player->BackendId();
    mate.id = player->ID;
    mate.health = player->Health;
    mate.maxHealth = player->MaxHealth;
    mate.team = player->curTeam;
    // An avatar with no character object yet keeps the default icon fields of TeamMate but is
    // still listed.
    if (player->CharacterObj) {
      mate.icon = player->CharacterObj->IconName;
      mate.iconX = player->CharacterObj->IconSizeX;
      mate.iconY = player->CharacterObj->IconSizeY;
    }
    mates.push_back(std::move(mate));
  }
  return mates;
}

}  // namespace

// Hands the HUD the full list outright, while RefreshPlayersIcons() passes the same data to
// CheckIfRefreshNeeded() and leaves the decision to the HUD.
void NetworkManager::SetPlayerIcons() {
  CharacterManager* hud = CharacterManager::Instance();
  if (!hud) return;
  const auto queue = GetTeamPlayersQueue();
  if (queue.empty()) {
    hud->DeactivateAll();
  } else {
    hud->SetAllPlayers(TeamMates(queue));
  }
}

void NetworkManager::RefreshPlayersIcons() {
  CharacterManager* hud = CharacterManager::Instance();
  if (!hud) return;
  const auto queue = GetTeamPlayersQueue();
  if (queue.empty()) {
    hud->DeactivateAll();
  } else {
    hud->CheckIfRefreshNeeded(TeamMates(queue));
  }
}

// Buffered so that players who join later get it too. The handler in InstallRoomHooks() accepts it
// only from the master, so it has no effect when another client sends it.
void NetworkManager::SendEndMatchRPC() { Client().Rpc(MANAGER_VIEW_ID, "EndMatch", RpcTarget::AllBuffered, {}); }

// Any client in the room may ask, but the count runs on the master. CountScores() checks the role
// again on arrival, since the master can change while the call is under way.
void NetworkManager::CalcScoresOnMaster() { Client().Rpc(MANAGER_VIEW_ID, "CountScores", RpcTarget::MasterClient, {}); }

void NetworkManager::EndMatch() {
  if (Hooks().endNetworkGame) Hooks().endNetworkGame();
}

void NetworkManager::CountScores() {
  const services::rooms::CurrentRoom* room = Client().Room();
  // An empty player list stops here, as it has no median; the room property then keeps its last
  // value.
  if (!room || !IsMasterClient() || room->players.empty()) return;
  const int median = MatchmakingRules::MedianLevel(room->players);
  MatchmakingManager::ReportMedian(median);
  SetRoomPS(median);
}

// A single count after 5 seconds, not a loop, so it has to be started anew for each update.
engine::Routine NetworkManager::UpdateScoresOnMaster() {
  co_await engine::WaitForSeconds(5.0f);
  CalcScoresOnMaster();
}

engine::Routine NetworkManager::SendWeaponUpdate() {
  co_await engine::WaitForSeconds(3.0f);
  // Looked up after the wait, since the weapons may have been destroyed during the 3 seconds.
  if (PlayerWeapons* weapons = playerWeapons.Get()) weapons->SendRemoteWeaponUpdate();
}

engine::Routine NetworkManager::SpawnEnemy() {
  co_await engine::WaitForSeconds(0.0f);
  if (UILoadingPanel* panel = engine::FindObjectOfType<UILoadingPanel>())
    panel->SetStatus(LocMan::Get("MSG_STATUS_SPAWN_ENEMIES"));
  // Runs before the flag hook, so that calls the hook buffers aren't removed along with the old
  // ones.
  Client().RemoveBufferedRpcs();
  if (Hooks().spawnCTFFlags) Hooks().spawnCTFFlags();
  // Taken down last, so the panel covers the scene until the flag hook has returned. It is
  // searched for again rather than kept from before, and may be absent.
  if (UILoadingPanel* panel = engine::FindObjectOfType<UILoadingPanel>()) panel->Deactivate();
}

void NetworkManager::PushRoom(const services::rooms::PropertyTable& table) { Client().SetRoomProperties(table); }

// Only the master gets the stored value. Other clients read 0, as does a room whose property is
// missing or isn't an integer, so 0 doesn't prove that the median is 0.
int NetworkManager::GetRoomPS() const {
  const services::rooms::CurrentRoom* room = RoomConnection::HasClient() ? Client().Room() : nullptr;
  if (!room || !IsMasterClient()) return 0;
  return MatchOptions::AsInt(services::rooms::FindProperty(room->properties, CustomProperties::MEDIAN_SCORE)).value_or(0);
}

void NetworkManager::SetRoomPS(int level) {
  const services::rooms::CurrentRoom* room = Client().Room();
  if (!room || !IsMasterClient()) return;
  // The change is made on a copy of the whole table, which is then pushed, so the room's other
  // properties go out with their present values.
  services::rooms::PropertyTable table = room->properties;
  services::rooms::SetProperty(table, CustomProperties::MEDIAN_SCORE, static_cast<std::int32_t>(level));
  RoomPS = level;
  PushRoom(table);
}

// Reads, adds one and writes back. Only the master does this, so two clients can't both start from
// the same old value and lose a count. A value of 4 is pushed as 5.
void NetworkManager::IncrementRoomIntProperty(std::string_view key) {
  const services::rooms::CurrentRoom* room = Client().Room();
  if (!room || !IsMasterClient()) return;
  services::rooms::PropertyTable table = room->properties;
  bool found = false;
  for (auto& property : table) {
    if (property.key != key) continue;
    // Only values held as a 32-bit integer are counted. A matching key with another type is left
    // as it is and reported as not found.
    if (auto* value = std::get_if<std::int32_t>(&property.value)) {
      ++*value;
      found = true;
    }
  }
  if (!found) engine::Log::Error("IncrementRoomIntProperty: property not found!");
  PushRoom(table);
}

void NetworkManager::CloseRoom() {
  const services::rooms::CurrentRoom* room = RoomConnection::HasClient() ? Client().Room() : nullptr;
  if (!room || !IsMasterClient()) return;
  // Sent only while at least one flag is still set, so repeated calls on a closed room cause no
  // further traffic.
  if (room->visible || room->open) Client().SetRoomFlags(false, false);
}

void NetworkManager::OnEvent(int code) {
  Helpers::DebugLog("OnEvent: " + std::to_string(code));
  // Only REFRESH_SCORE has an action here; other codes, REFRESH_HUDS among them, are just logged.
  if (code == static_cast<int>(NetworkEvents::REFRESH_SCORE) && Hooks().refreshTeamScore) Hooks().refreshTeamScore();
}

void NetworkManager::CleanUpOnLeave() {
  // The casts give the braced list one element type, which it needs to compile. Each Ref is
  // tested, so this also works when the player was only partly set up. The whole game object goes,
  // not just the component.
  for (engine::Component* component : {static_cast<engine::Component*>(mainCamera.Get()),
                                       static_cast<engine::Component*>(mouseLook.Get()),
                                       static_cast<engine::Component*>(playerWeapons.Get())})
    if (component) engine::Destroy(component->gameObject());
  if (engine::GameObject* parent = ParentMainFPSPlayer.Get()) engine::Destroy(*parent);
  if (engine::GameObject* local = player.Get()) engine::Destroy(*local);
  if (engine::GameObject* scene = engine::GameObject::Find("SceneManager")) engine::Destroy(*scene);
}

// In a network game GameManager runs the exit; otherwise LeaveMatchScene() is called directly.
void NetworkManager::ExitMatchScene() {
  GameManager* game = GameManager::Instance();
  if (game && game->IsNetworkGame()) {
    game->ExitToMainMenu();
    return;
  }
  LeaveMatchScene();
}

void NetworkManager::LeaveMatchScene() {
  // The load is asynchronous, so this scene goes on running and another disconnect or leave can
  // arrive meanwhile. The flag stops a second cleanup and a second load.
  if (leavingScene_) return;
  leavingScene_ = true;
  GameManager* game = GameManager::Instance();
  // Worked out before CleanUpOnLeave() starts destroying scene objects. Both the marker and a
  // network game are needed, so a marker left from an earlier match doesn't label a single-player
  // exit as a disconnect.
  const bool disconnected = WasDisconnected() && game && game->IsNetworkGame();
  CleanUpOnLeave();
  if (UILoadingPanel* panel = engine::FindObjectOfType<UILoadingPanel>())
    if (disconnected) panel->SetStatus(UpperAscii(LocMan::Get("MSG_TITLE_DISCONNECTED")));
  // The time scale doesn't belong to a scene object, so a paused or slowed match would otherwise
  // carry its speed into the next scene.
  engine::Time::SetTimeScale(1.0f);
  // IsNextGame is static, so the choice between matchmaking and the menu doesn't depend on the
  // objects just destroyed.
  engine::SceneManager::LoadSceneAsync(IsNextGame ? LevelManager::SCENE_MATCHMAKING_SCENE : LevelManager::SCENE_MAINMENU,
                                       engine::LoadSceneMode::Single);
}

void NetworkManager::RefreshTeamScore() {
  if (Hooks().refreshTeamScore) Hooks().refreshTeamScore();
}

// The fifth argument picks the overload: true for an explosion, the collider's name for a direct
// hit. Without a spawner in the scene the hit is dropped.
void NetworkManager::SendZombieHit(const ZombieHit& hit) {
  NetworkSpawner* spawner = NetworkSpawner::Instance();
  if (!spawner) return;
  if (hit.explosion)
    spawner->SendDamageToAI(hit.zombieId, hit.damage, hit.direction, hit.attackerPos, true, hit.attackerId);
  else
    spawner->SendDamageToAI(hit.zombieId, hit.damage, hit.direction, hit.attackerPos, hit.colliderName, hit.attackerId);
}
