/*
 * Sets up a networked player object when a match loads and keeps its team, readiness, room
 * properties and floating name label in step with the room. Start leads through Initialize to
 * ResolveComponents, then to the owner branch or the replica branch, chosen by IsMine. The owner
 * publishes through the room client's property tables: PickTeam writes curTeam, SetTeam publishes
 * it, and team counts are read back from those same tables. When the ready timer finishes,
 * SendReady unfreezes the owner and starts the match if it is not yet running. Replicas run a
 * repeating label check that stops at death or game end and that SetReady can start again. Room,
 * network and game managers are looked up on each use and may be null.
 */
#include "multiplayer/player/RemotePlayer.h"

#include "backend/CloudManager.h"
#include "backend/TextFormat.h"
#include "core/Helpers.h"
#include "core/Layers.h"
#include "core/SoundManagerWrapper.h"
#include "core/save/SaveManager.h"
#include "core/settings/PlatformManager.h"
#include "core/text/LocMan.h"
#include "engine/GlobalState.h"
#include "engine/LayerMask.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "frontend/UILoadingPanel.h"
#include "missions/GameManager.h"
#include "missions/zombies/BodyParts.h"
#include "multiplayer/CustomProperties.h"
#include "multiplayer/MatchOptions.h"
#include "multiplayer/NetworkManager.h"
#include "multiplayer/NetworkTimer.h"
#include "multiplayer/RoomConnection.h"
#include "multiplayer/lobby/MatchmakingManager.h"
#include "multiplayer/player/RemoteCharacterController.h"
#include "multiplayer/player/TeamRules.h"
#include "player/body/FPSPlayer.h"
#include "player/hud/CharacterManager.h"
#include "player/hud/HUDManager.h"
#include "player/input/InputControl.h"
#include "player/manager/MissionSession.h"
#include "player/manager/PlayerManager.h"
#include "player/weapons/PlayerWeapons.h"
#include "social/CountryManager.h"
#include "ui/UIFollowTarget.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

using services::rooms::RoomClient;
using services::rooms::RoomMember;
using services::rooms::Value;

namespace {

// Evaluated during static initialisation for its side effect: GlobalState receives a function that
// puts the whole hook set back to empty. The hooks sit in a function-local static, so they would
// otherwise keep their targets for the life of the process.
const bool registered = engine::GlobalState::Register("RemotePlayerHooks", [] { RemotePlayer::MatchHooks() = {}; });

GameManager* Game() { return GameManager::Instance(); }

// False when there is no GameManager, so callers then take the path without teams.
bool TeamGame() {
  const GameManager* game = Game();
  return game && game->IsTeamGame();
}

bool GameEnded() {
  const GameManager* game = Game();
  return game && game->IsGameEnded;
}

// Null until RoomConnection has a client. Callers test the result first, and those that need a
// room test Room() or InRoom() as well, since a client can exist outside a room.
RoomClient* Rooms() { return RoomConnection::HasClient() ? &RoomConnection::Client() : nullptr; }

// The match hook wins over the timer label, and only one of them is called. The fallback takes no
// duration, so seconds is dropped there; with neither set, the text is not shown.
void PopupLabel(const std::string& text, float seconds) {
  if (RemotePlayer::MatchHooks().setPopupLabel) {
    RemotePlayer::MatchHooks().setPopupLabel(text, seconds);
  } else if (NetworkTimer::CurrentLabels().popup) {
    NetworkTimer::CurrentLabels().popup(text);
  }
}

// A team without an entry in the colour table gets green, the same colour InitPlayerLabel gives
// names outside team games.
engine::Color TeamColor(std::uint8_t team) {
  const auto& colors = CustomProperties::TEAM_COLORS();
  const auto it = colors.find(team);
  return it == colors.end() ? SaveManager::Colors::COLOR_GREEN : it->second;
}

}  // namespace

RemotePlayer::PlayerHooks& RemotePlayer::MatchHooks() {
  // A function-local static is built on first use, so it is ready even for code that runs during
  // static initialisation.
  static PlayerHooks hooks;
  return hooks;
}

const engine::MessageTable* RemotePlayer::Messages() const {
  // Built once and shared by all instances. The strings are the names by which methods are
  // invoked, so "SetPing" here has to match the name given to InvokeRepeating and CancelInvoke.
  static const auto table = engine::MessageTable::Of<RemotePlayer>({
      {"Die", &RemotePlayer::Die},
      {"SetPing", &RemotePlayer::SetPing},
      {"Reload", &RemotePlayer::Reload},
      {"ThrowGrenade", &RemotePlayer::ThrowGrenade},
      {"PlayReloadSound", &RemotePlayer::PlayReloadSound},
      {"PlayMeleeSound", &RemotePlayer::PlayMeleeSound},
      {"CheckLabelDistance", &RemotePlayer::CheckLabelDistance},
  });
  return &table;
}

void RemotePlayer::Start() { Initialize(); }

// Pairs with the InvokeRepeating in InitializeOwner.
void RemotePlayer::OnDisable() { CancelInvoke("SetPing"); }

void RemotePlayer::OnDestroy() {
  // The label is parented to the HUD, not to this object, so it would stay on screen if it were
  // not destroyed here.
  if (engine::GameObject* label = playerLabelParent.Get()) engine::Destroy(*label);
  if (!wasNetworkPlayer_) return;
  if (NetworkManager* network = NetworkManager::Instance()) {
    // Besides this player, the sweep drops references whose player is already gone.
    std::erase_if(network->PlayersList, [this](const engine::Ref<RemotePlayer>& p) { return !p || p.Get() == this; });
  }
}

// Runs from Initialize and again from SetReady, so it has to bear repetition: body parts and the
// character controller are searched for only while their references are empty, whereas the
// identity is read afresh each time.
void RemotePlayer::ResolveComponents() {
  if (!IsMine) {
    if (!bodyParts) bodyParts = GetComponentInChildren<BodyParts>(true);
    if (BodyParts* body = bodyParts.Get()) {
      body->IsPlayer = true;
      body->Init();
    }
    if (!remoteCharCtrl) remoteCharCtrl = GetComponentInChildren<RemoteCharacterController>(true);
    if (RemoteCharacterController* ctrl = remoteCharCtrl.Get()) ctrl->ParentPlayer = this;
  }
  remoteRigidBody = GetComponent<engine::Rigidbody>();
  remoteCollider = GetComponent<engine::CapsuleCollider>();
  // InitializeOwner enables the capsule through the manager's playerCapsule, so this assignment
  // must come before that step.
  if (NetworkManager* network = NetworkManager::Instance()) network->playerCapsule = remoteCollider;
  if (RoomClient* rooms = Rooms()) {
    // ID and NickName keep their former values when the view, the room or the owner's entry is
    // missing. ID is the key GetRemoteObjectByQuellisPlayer matches on, so until it is filled that
    // lookup cannot find this player by user id.
    if (const services::rooms::NetworkView* view = rooms->View(ViewID); view && rooms->Room()) {
      if (const RoomMember* owner = rooms->Room()->Player(rooms->ViewOwner(ViewID))) {
        ID = owner->userId;
        NickName = owner->nickname;
      }
    }
  }
}

void RemotePlayer::Initialize() {
  // Outside network games nothing is set up, and wasNetworkPlayer_ stays false so that OnDestroy
  // leaves the players list alone.
  if (UILoadingPanel::LoadingGameType != GameType::NETWORK) return;
  wasNetworkPlayer_ = true;
  // Both branches use the rigidbody found here, and the owner branch also announces NickName, so
  // this has to run first.
  ResolveComponents();
  if (IsMine) {
    InitializeOwner();
  } else {
    InitializeReplica();
  }
  if (NetworkManager* network = NetworkManager::Instance()) network->RefreshPlayerList();
}

void RemotePlayer::InitializeOwner() {
  hits.clear();
  // Properties and team are set on the first pass only. A second Initialize would otherwise reset
  // the published team and flag to 0 and draw a new team in mid-match.
  if (!wasPropsInitLocal) {
    wasPropsInitLocal = true;
    SetInitialProperties();
    if (TeamGame()) {
      PickTeam();
      SetTeam(curTeam);
      StartCoroutine(SetTeamDelayed());
    } else {
      curTeam = 0;
    }
    // Dispatch resumes only once the starting properties and the team have been handed to the room
    // client.
    if (RoomClient* rooms = Rooms()) rooms->SetDispatchPaused(false);
  }
  if (engine::Rigidbody* body = remoteRigidBody.Get()) body->SetUseGravity(true);
  NetworkManager* network = NetworkManager::Instance();
  if (network && network->playerCapsule) network->playerCapsule->SetEnabled(true);
  if (engine::GameObject* avatar = PlayerAvatar.Get()) avatar->SetActive(false);

  if (network) network->InitializeAndEnableComponents();
  fpsPlayer = GetComponent<FPSPlayer>();

  if (network) {
    // Removing before adding keeps a single handler per timer when Initialize runs again; two
    // would run the respawn event or SendReady twice for one timer.
    network->GetRespawnTimer()->OnNetworkTimerFinished.Remove(this);
    network->GetReadyTimer()->OnNetworkTimerFinished.Remove(this);
    // The handlers hold a Ref instead of a bare this, so a timer that finishes after the player is
    // destroyed finds null and does nothing.
    const engine::Ref<RemotePlayer> self(this);
    network->GetRespawnTimer()->OnNetworkTimerFinished.Add(this, [self](TimerType) {
      if (RemotePlayer* player = self.Get(); player && MatchHooks().respawnEvent) MatchHooks().respawnEvent(*player);
    });
    network->GetReadyTimer()->OnNetworkTimerFinished.Add(this, [self](TimerType type) {
      if (RemotePlayer* player = self.Get()) player->SendReady(type);
    });
  }

  if (NetworkManager::Hooks().addJoinedLeft) NetworkManager::Hooks().addJoinedLeft(NickName, true);
  if (TeamGame() && network && network->IsMasterClient() && MatchHooks().addJoinedTeam)
    MatchHooks().addJoinedTeam(NickName, curTeam, 0);

  // The first ping comes after one second, then one every five seconds until OnDisable cancels it.
  InvokeRepeating("SetPing", 1.0f, 5.0f);

  LVL = MatchmakingManager::CurrentLevel();
  if (PlatformManager* platform = PlatformManager::Instance()) platform->PauseMovement(true);
  if (!CharacterObj) CharacterObj = PlayerCharacter::GetActiveCharacterObject();
  if (CharacterObj) Character = CharacterObj->Type;
  countryIcon = CountryManager::GetCountry();
  if (const CloudManager* cloud = CloudManager::Live()) CloudID = cloud->DravekId;

  // Started after the handlers are attached, because SendReady is what lifts the fire freeze set
  // further down.
  if (network) network->StartTimer(TimerType::GET_READY);
  wasInit = true;

  const GameManager* game = Game();
  if (game && (game->IsZombieGame() || game->IsTeamGame())) IgnorePlayerCollisions();

  if (FPSPlayer* body = fpsPlayer.Get()) {
    body->SetCrosshairActive(true);
    if (InputControl* input = body->InputComponent.Get()) {
      input->FreezeControls = false;
      // During the countdown the player may move but not shoot; SendReady clears this flag when
      // GET_READY finishes.
      input->FreezeFire = true;
    }
  }
  if (PlatformManager* platform = PlatformManager::Instance()) platform->PauseMovement(false);
}

void RemotePlayer::IgnorePlayerCollisions() {
  const int player = Layers::PLAYER_LAYER, remote = Layers::REMOTE_PLAYER_LAYER, body = Layers::BODY_COLLISION_LAYER,
            ragdoll = Layers::ENEMY_RAGDOLL_LAYER, flesh = Layers::FLESH_LAYER;
  const std::pair<int, int> pairs[] = {{remote, player}, {remote, remote}, {player, player},   {player, ragdoll},
                                       {body, ragdoll},  {remote, ragdoll}, {body, body},      {remote, body},
                                       {player, body},   {flesh, flesh},    {remote, flesh},   {ragdoll, flesh},
                                       {body, flesh},    {player, flesh}};
  // This switches off collisions between whole layers, not just for this player, so everything
  // placed on these layers is affected. A pair such as {remote, remote} lets members of one layer
  // pass through each other.
  for (const auto& [a, b] : pairs) engine::Physics::IgnoreLayerCollision(a, b, true);
}

void RemotePlayer::InitializeReplica() {
  // Detached from the avatar so that the aim point no longer inherits the avatar's movement and
  // rotation.
  if (engine::Transform* aimPoint = target.Get()) aimPoint->SetParent(nullptr);
  // The owner's peer plays the player; a replica never runs its manager.
  if (PlayerManager* manager = GetComponent<PlayerManager>()) engine::Destroy(manager);
  // The body is subject to gravity for the first two seconds, which lets it come to rest on the
  // ground. SettleReplica then makes it kinematic, so physics no longer competes with the position
  // coming from the transform sync.
  if (engine::Rigidbody* body = remoteRigidBody.Get()) {
    body->SetUseGravity(true);
    body->SetIsKinematic(false);
  }
  StartCoroutine(SettleReplica());
  if (engine::CapsuleCollider* capsule = remoteCollider.Get()) capsule->SetEnabled(true);
  if (engine::GameObject* avatar = PlayerAvatar.Get()) avatar->SetActive(true);
  if (!remoteCharCtrl) remoteCharCtrl = GetComponentInChildren<RemoteCharacterController>(true);
  if (RemoteCharacterController* ctrl = remoteCharCtrl.Get()) ctrl->ParentPlayer = this;
  StartCoroutine(AskForWeapon());
  gameObject().SetLayer(Layers::REMOTE_PLAYER_LAYER);
  const GameManager* game = Game();
  if (game && NetworkManager::IsCaptureGame(game->CurrentGameMode)) CreateFlagProp();
  wasInit = true;
}

engine::Routine RemotePlayer::SettleReplica() {
  co_await engine::WaitForSeconds(2.0f);
  // The body is looked up again after the wait because the reference may have emptied in the
  // meantime.
  if (engine::Rigidbody* body = remoteRigidBody.Get()) {
    body->SetUseGravity(false);
    body->SetIsKinematic(true);
  }
}

engine::Routine RemotePlayer::AskForWeapon() {
  co_await engine::WaitForSeconds(2.0f);
  if (MatchHooks().requestWeapon) MatchHooks().requestWeapon(*this);
  // Until the weapon model answers, the label check runs from here.
  StartLabelCheck();
}

void RemotePlayer::SetInitialProperties() {
  RoomClient* rooms = Rooms();
  const RoomMember* local = rooms ? rooms->LocalPlayer() : nullptr;
  if (!local) {
    engine::Log::Warning("RemotePlayer: not in a room; the player's properties were not set");
    return;
  }
  // Work starts from a copy of the current table, so keys not named below keep their values when
  // the table is sent back.
  services::rooms::PropertyTable table = local->properties;
  services::rooms::SetProperty(table, CustomProperties::RESPAWN_WARMUP_READY_TIME, 0.0f);
  services::rooms::SetProperty(table, CustomProperties::PLAYER_COUNTRY, CountryManager::GetCountry());
  services::rooms::SetProperty(table, CustomProperties::PLAYER_LVL,
                               static_cast<std::int32_t>(MatchmakingManager::CurrentLevel()));
  services::rooms::SetProperty(table, CustomProperties::PLAYER_HAS_FLAG, std::uint8_t{0});
  services::rooms::SetProperty(table, CustomProperties::PLAYER_TEAM, std::uint8_t{0});
  rooms->SetPlayerProperties(rooms->LocalActor(), table);
}

// ---- Teams ----

int RemotePlayer::GetTeamNumbers(std::uint8_t team) {
  RoomClient* rooms = Rooms();
  const services::rooms::CurrentRoom* room = rooms ? rooms->Room() : nullptr;
  if (!room) return 0;
  // Counts published teams, this player's included. Members still at team 0 count for neither
  // side, and without a room the result is 0.
  int count = 0;
  for (const RoomMember& player : room->players)
    if (MatchOptions::GetTeam(player) == team) ++count;
  return count;
}

void RemotePlayer::PickTeam() {
  // The teams are counted without this player, whose own earlier choice must not weigh.
  int red = GetTeamNumbers(TeamRules::RED), blue = GetTeamNumbers(TeamRules::BLUE);
  if (RoomClient* rooms = Rooms(); rooms && rooms->Room()) {
    const std::int32_t owner = IsMine ? rooms->LocalActor() : rooms->ViewOwner(ViewID);
    if (const RoomMember* self = rooms->Room()->Player(owner)) {
      const std::uint8_t own = MatchOptions::GetTeam(*self);
      // Example: the room shows 2 red and 1 blue and this player is one of the reds, so ChooseTeam
      // gets 1 and 1. A player still at 0 changes neither count.
      if (own == TeamRules::RED) --red;
      if (own == TeamRules::BLUE) --blue;
    }
  }
  const std::uint8_t draw = engine::Random::Range(0, 2) == 0 ? TeamRules::RED : TeamRules::BLUE;
  // Only the local field changes here; the room learns of the choice when SetTeam publishes it.
  curTeam = TeamRules::ChooseTeam(red, blue, draw);
}

void RemotePlayer::SetTeam(std::uint8_t team) {
  // Must be stored before SetTeam() below, which takes no argument and publishes curTeam.
  curTeam = team;
  if (IsMine)
    if (CharacterManager* hud = CharacterManager::Instance()) hud->SetColorLocal(TeamColor(curTeam));
  SetTeam();
  if (MatchHooks().addJoinedTeam) MatchHooks().addJoinedTeam(NickName, curTeam, 0);
  RoomClient* rooms = Rooms();
  const RoomMember* local = rooms ? rooms->LocalPlayer() : nullptr;
  // The popup names the team found in the room's table after publishing, not curTeam, so it
  // reports what the room client holds.
  const int published = local ? MatchOptions::GetTeam(*local) : 0;
  if (const std::optional<std::string> name = Helpers::GetTeamColorLocaleString(published))
    PopupLabel(TextFormat::Format(LocMan::Get("UI_MSG_YOU_ARE_TEAM"), {*name}), 2.0f);
}

void RemotePlayer::SetTeam() {
  // Team 0 is logged but still published; the call does not stop here.
  if (curTeam == 0) engine::Log::Error("SetTeam: setting team to 0 (none)!");
  RoomClient* rooms = Rooms();
  const RoomMember* local = rooms ? rooms->LocalPlayer() : nullptr;
  if (!local) return;
  SetPlayerProperty(*local, CustomProperties::PLAYER_TEAM, curTeam);
}

// Any value other than BLUE leads to BLUE, so a player still at 0 ends up blue.
void RemotePlayer::SwitchToOppositeTeam() { SetTeam(curTeam == TeamRules::BLUE ? TeamRules::RED : TeamRules::BLUE); }

engine::Routine RemotePlayer::SetTeamDelayed() {
  // After three seconds the choice is made again from the teams published by then, so the player
  // may change sides shortly after joining. Someone alone in the room keeps the first pick.
  co_await engine::WaitForSeconds(3.0f);
  if (!TeamGame()) co_return;
  RoomClient* rooms = Rooms();
  const services::rooms::CurrentRoom* room = rooms ? rooms->Room() : nullptr;
  if (room && room->players.size() <= 1) co_return;
  PickTeam();
  SetTeam(curTeam);
}

// ---- Readiness ----

void RemotePlayer::SendReady(TimerType type) {
  // Other timer types are ignored, and so is a countdown that finishes after the game has ended,
  // which would otherwise unfreeze the player on the results.
  if (type != TimerType::GET_READY || GameEnded()) return;
  if (PlatformManager* platform = PlatformManager::Instance()) platform->PauseMovement(false);
  if (FPSPlayer* body = fpsPlayer.Get())
    if (InputControl* input = body->InputComponent.Get()) {
      input->FreezeFire = false;
      input->FreezeControls = false;
    }
  SoundManagerWrapper::PlaySound(SoundManagerWrapper::ANNOUNCER_PLAY, 1.0f);
  PopupLabel(LocMan::Get("UI_MSG_FIGHT"), 2.0f);
  IsReady = true;
  const GameManager* game = Game();
  // A player who becomes ready while the match is running does not start it again. The match hook
  // takes precedence, and just one of the two start hooks is called.
  if (game && !game->IsMatchRunning && !game->IsGameEnded) {
    if (MatchHooks().startNetworkGame) {
      MatchHooks().startNetworkGame();
    } else if (NetworkManager::Hooks().startNetworkGame) {
      NetworkManager::Hooks().startNetworkGame();
    }
  }
}

void RemotePlayer::SetReady() {
  // Components and owner details are looked up again, since the view or the owner's room entry may
  // not have been there at Start.
  ResolveComponents();
  IsReady = true;
  // Brings the label check back after it ended with a death; it does nothing for the local player
  // or while a check is running.
  StartLabelCheck();
  if (NetworkManager* network = NetworkManager::Instance()) network->RefreshPlayerList();
}

// ---- Properties ----

void RemotePlayer::SetPlayerProperty(const RoomMember& player, std::string_view key, Value value) {
  RoomClient* rooms = Rooms();
  if (!rooms || !rooms->InRoom()) {
    engine::Log::Warning("SetPlayerProperty: not in a room");
    return;
  }
  // The full table is copied, changed in one key and sent, so the other properties go out with the
  // values they had when read.
  services::rooms::PropertyTable table = player.properties;
  services::rooms::SetProperty(table, key, std::move(value));
  // The service takes a table only from its own player; others' tables are not ours to write.
  rooms->SetPlayerProperties(player.actor, table);
}

void RemotePlayer::SetPlayerProperty(const std::string& key, const std::string& value) {
  RoomClient* rooms = Rooms();
  const RoomMember* local = rooms ? rooms->LocalPlayer() : nullptr;
  if (!local) {
    engine::Log::Warning("SetPlayerProperty: not in a room");
    return;
  }
  SetPlayerProperty(*local, key, value);
}

void RemotePlayer::IncrementPlayerProperty(const std::string& key) {
  if (!IsMine) return;
  RoomClient* rooms = Rooms();
  const RoomMember* local = rooms ? rooms->LocalPlayer() : nullptr;
  const Value* value = local ? services::rooms::FindProperty(local->properties, key) : nullptr;
  const std::optional<int> number = MatchOptions::AsInt(value);
  // A missing or non-numeric property is reported, not created, so a counter has to be published
  // before it can be incremented. A stored 4 is sent as 5.
  if (!number) {
    engine::Log::Error("IncrementPlayerProperty: fatal error - parameter " + key +
                       " not found in player custom properties!");
    return;
  }
  SetPlayerProperty(*local, key, static_cast<std::int32_t>(*number + 1));
}

RemotePlayer* RemotePlayer::GetRemoteObjectByQuellisPlayer(const RoomMember* player) {
  NetworkManager* network = NetworkManager::Instance();
  if (!player || !network || network->PlayersList.empty()) return nullptr;
  // Entries may have expired or may have no view yet (ViewID 0); both are skipped, and the first
  // match on user id is returned.
  for (const engine::Ref<RemotePlayer>& ref : network->PlayersList)
    if (RemotePlayer* candidate = ref.Get(); candidate && candidate->ViewID != 0 && candidate->ID == player->userId)
      return candidate;
  return nullptr;
}

void RemotePlayer::SetPing() {
  // This is the local connection's round trip. Without a client the last value stays.
  if (RoomClient* rooms = Rooms()) Ping = rooms->RoundTripTime();
}

void RemotePlayer::SetRemoteSettings(const std::string& cloudId, const std::string& countryCode) {
  countryIcon = countryCode;
  CloudID = cloudId;
}

void RemotePlayer::SetCountryIcon() {
  RoomClient* rooms = Rooms();
  if (!rooms || !rooms->Room()) return;
  // Read from the owner's published table, so it works for replicas too; if the owner is not in
  // the room, the present icon is kept.
  const RoomMember* owner = rooms->Room()->Player(IsMine ? rooms->LocalActor() : rooms->ViewOwner(ViewID));
  if (owner) countryIcon = MatchOptions::AsText(services::rooms::FindProperty(owner->properties, CustomProperties::PLAYER_COUNTRY));
}

// ---- Labels ----

void RemotePlayer::InitPlayerLabel() {
  // The label is built only if one of its parts is missing; otherwise just the visibility, colour
  // and text below are refreshed.
  if (!playerLabel || !playerLabelParent || !playerHealthBar || !playerCountry) {
    HUDManager* hud = HUDManager::Instance();
    if (!hud || hud->PlayerLabel.empty()) return;
    engine::GameObject* label = engine::Instantiate(hud->PlayerLabel, &hud->transform());
    if (!label) return;
    playerLabelParent = label;
    playerLabel = label->GetComponentInChildren<ui::UILabel>(true);
    const std::vector<ui::UISprite*> sprites = label->GetComponentsInChildren<ui::UISprite>(true);
    // The sprites are told apart only by their order in the template: fill bar, background,
    // country flag. Reordering them there would swap their roles. With fewer than three the
    // references are not assigned, so the code that uses them tests for null.
    if (sprites.size() >= 3) {
      playerHealthBar = sprites[0];
      playerHealthBarBg = sprites[1];
      playerCountry = sprites[2];
    } else {
      engine::Log::Error("InitPlayerLabel: the label template needs a label and three sprites");
    }
    ui::UIFollowTarget* follow = label->GetComponent<ui::UIFollowTarget>();
    if (!follow) follow = &label->AddComponent<ui::UIFollowTarget>();
    follow->target = labelPivot ? labelPivot : engine::Ref<engine::Transform>(&transform());
    follow->disableIfInvisible = false;
  }
  // Starts hidden; the label check decides when it may be seen.
  if (engine::GameObject* label = playerLabelParent.Get()) label->SetActive(false);
  if (TeamGame()) {
    if (curTeam == 0) PickTeam();
    if (ui::UILabel* name = playerLabel.Get()) name->SetColor(TeamColor(curTeam));
  } else if (ui::UILabel* name = playerLabel.Get()) {
    name->SetColor(SaveManager::Colors::COLOR_GREEN);
  }
  if (ui::UILabel* name = playerLabel.Get()) name->SetText(NickName);
}

void RemotePlayer::SetPlayerLabelActive(bool active) {
  // Builds the label on demand, which may fail without a HUD or template, hence the null test that
  // follows.
  if (!playerLabelParent) InitPlayerLabel();
  engine::GameObject* label = playerLabelParent.Get();
  if (label && label->activeSelf() != active) label->SetActive(active);
}

void RemotePlayer::SetHPBar() {
  ui::UISprite* bar = playerHealthBar.Get();
  if (!bar || IsDead) return;
  // The thresholds are health points, not shares of MaxHealth. From 40 to 99 the bar keeps its
  // previous colour.
  if (Health < 40.0f) bar->SetColor(SaveManager::Colors::COLOR_RED_HP);
  if (Health > 99.0f) bar->SetColor(SaveManager::Colors::COLOR_GREEN_HP);
  if (Health < 0.0f) Health = 0.0f;
  // Negative health was raised to 0 just above, so the fill cannot drop below empty. With 30 of
  // 120 it is 0.25, and a MaxHealth of 0 gives an empty bar instead of a division by zero.
  bar->SetFillAmount(MaxHealth > 0.0f ? Health / MaxHealth : 0.0f);
}

void RemotePlayer::SetBuddyLabel() {
  SetHPBar();
  if (ui::UISprite* flag = playerCountry.Get(); flag && !countryIcon.empty() && flag->spriteName() != countryIcon)
    flag->SetSpriteName(countryIcon);
  if (IsDead) {
    SetPlayerLabelActive(false);
    return;
  }
  const NetworkManager* network = NetworkManager::Instance();
  const engine::GameObject* local = network ? network->player.Get() : nullptr;
  if (!local) return;
  const engine::Vector3 offset = transform().position() - local->transform().position();
  // Comparing squared lengths avoids a square root: 1600 is 40 units. An offset of (24, 0, 32)
  // gives 576 + 1024 = 1600 and still counts as in range.
  if (engine::Dot(offset, offset) <= LABEL_RANGE_SQR) SetPlayerLabelActive(true);
}

void RemotePlayer::StartLabelCheck() {
  // checkLabelDist is both the guard against a second loop and the loop's run condition, so it has
  // to be set before the coroutine starts.
  if (IsMine || checkLabelDist) return;
  checkLabelDist = true;
  StartCoroutine(CheckLabelDistance());
}

engine::Routine RemotePlayer::CheckLabelDistance() {
  while (checkLabelDist) {
    // Ends the loop without touching the label, which stays as the last pass left it.
    if (GameEnded()) break;
    if (!playerLabelParent) InitPlayerLabel();
    const GameManager* game = Game();
    const NetworkManager* network = NetworkManager::Instance();
    const RemotePlayer* local = network ? network->remotePlayer.Get() : nullptr;
    if (TeamGame()) {
      // Only teammates get a label in team games. While the local player is not known yet, the
      // label stays hidden.
      if (local && local->curTeam == curTeam) {
        SetBuddyLabel();
        if (ui::UILabel* name = playerLabel.Get()) name->SetColor(TeamColor(curTeam));
      } else {
        SetPlayerLabelActive(false);
      }
    } else if (game && game->CurrentGameMode == MultiplayerGameMode::SURVIVAL_COOP_PVE) {
      SetBuddyLabel();
    } else {
      SetPlayerLabelActive(false);
    }
    // Covers death in all modes. The loop ends instead of idling, and SetReady starts a new one.
    if (IsDead) {
      SetPlayerLabelActive(false);
      break;
    }
    // The flag is tested again after each wait, so clearing checkLabelDist stops the loop within
    // about 0.8 seconds.
    co_await engine::WaitForSeconds(LABEL_CHECK_INTERVAL);
  }
  // Cleared on each way out of the loop; otherwise StartLabelCheck would take the check for
  // running and refuse to start another.
  checkLabelDist = false;
}

void RemotePlayer::SendDie() {
  // This only sends the announcement; the death steps belong to Die, which receives it. Without a
  // view the call just logs a warning, and no death steps run from here.
  if (sendToAll) {
    sendToAll("Die");
  } else {
    engine::Log::Warning("RemotePlayer: no room view; the death was not announced");
  }
}
