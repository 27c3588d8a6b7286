/*
 * Runs the flags of Capture the Flag, from spawning to scoring. Only the master judges: a touch
 * goes through JudgeTouch to the rule for dropped or base flags, which updates the carrier and
 * lying marks on the base flag and sends calls that show the result on the peers.
 * RegisterRoomCalls routes incoming calls to the base flag with the call's view id. Each base flag
 * uses a second flag object, shown where a carrier fell and hidden otherwise.
 */
#include "multiplayer/flags/TeamFlag.h"

#include "core/Helpers.h"
#include "core/Layers.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "missions/GameManager.h"
#include "multiplayer/CustomProperties.h"
#include "multiplayer/MatchOptions.h"
#include "multiplayer/NetworkManager.h"
#include "multiplayer/RoomConnection.h"
#include "multiplayer/hud/NetworkNewsfeed.h"
#include "multiplayer/player/RemotePlayer.h"
#include "services/rooms/RoomClient.h"

using services::rooms::NetworkView;
using services::rooms::RpcInfo;
using services::rooms::RpcTarget;
using services::rooms::Value;
using services::rooms::ValueType;
using services::rooms::Vec3;

namespace {

// The same numbers as the players' teams, so a flag compares directly with GetTeam, where 0 means
// no team.
constexpr std::uint8_t kRed = 1;
constexpr std::uint8_t kBlue = 2;

// Tests HasClient first, because calling Client would create a connection object just to look at
// it.
services::rooms::RoomClient* Rooms() { return RoomConnection::HasClient() ? &RoomConnection::Client() : nullptr; }

// Every call that changes a flag comes from the master; a call any other peer makes up is
// dropped here, whoever it names.
bool FromMaster(const RpcInfo& info) {
  const services::rooms::RoomClient* rooms = Rooms();
  const services::rooms::CurrentRoom* room = rooms ? rooms->Room() : nullptr;
  // The test for 0 keeps an unset sender from matching an unset master.
  if (room && info.sender != 0 && info.sender == room->masterActor) return true;
  engine::Log::Warning("TeamFlag: ignored a flag call from actor " + std::to_string(info.sender) +
                       ", who is not the master client");
  return false;
}

// Gives null for an actor who has left or is inactive, which is how CarrierActor lets go of a
// carrier who is gone.
const services::rooms::RoomMember* Member(std::int32_t actor) {
  const services::rooms::RoomClient* rooms = Rooms();
  const services::rooms::CurrentRoom* room = rooms ? rooms->Room() : nullptr;
  const services::rooms::RoomMember* member = room ? room->Player(actor) : nullptr;
  return member && !member->inactive ? member : nullptr;
}

// Searches inactive objects too. A base's dropped flag is never returned, so calls reach the flag
// that keeps the marks.
TeamFlag* BaseFlagOfView(std::int32_t viewId) {
  for (TeamFlag* flag : engine::FindObjectsOfType<TeamFlag>(true))
    if (flag->ViewID == viewId && flag->Type == FlagType::PICKUP_DROP_OFF_POINT) return flag;
  return nullptr;
}

// Makes the master's flags on the peers that did not create them. Only a room object that the
// master made counts as a flag: a peer cannot plant flags of its own.
struct FlagViews {
  // The handler that was installed before this one; views of other prefabs go on to it.
  std::function<void(const NetworkView&)> next;
  void operator()(const NetworkView& view) const {
    if (view.prefab != TeamFlag::TEMPLATE) {
      if (next) next(view);
      return;
    }
    const services::rooms::RoomClient* rooms = Rooms();
    const services::rooms::CurrentRoom* room = rooms ? rooms->Room() : nullptr;
    if (!room || !view.roomObject || view.creator != room->masterActor) {
      engine::Log::Warning("TeamFlag: ignored a flag made by actor " + std::to_string(view.creator));
      return;
    }
    // A view reported twice does not make a second flag.
    if (BaseFlagOfView(view.viewId)) return;
    const engine::Vector3 at(view.position.x, view.position.y, view.position.z);
    // The engine's quaternion takes w first, while the room's Instantiate is given w last.
    const engine::Quaternion rotation(view.rotation.w, view.rotation.x, view.rotation.y, view.rotation.z);
    // Only the view id is set here. The team follows with the master's RPC_SetFlagProperties,
    // which finds the flag by this id.
    if (engine::GameObject* created = engine::Instantiate(TeamFlag::TEMPLATE, at, rotation))
      if (TeamFlag* flag = created->GetComponent<TeamFlag>()) flag->ViewID = view.viewId;
  }
};

// The earlier handler is told of every destroyed view, whether or not it was a flag's.
struct FlagViewsGone {
  std::function<void(std::int32_t)> next;
  void operator()(std::int32_t viewId) const {
    if (TeamFlag* flag = BaseFlagOfView(viewId)) engine::Destroy(flag->gameObject());
    if (next) next(viewId);
  }
};

}  // namespace

void TeamFlag::Start() {
  if (Type == FlagType::PICKUP_DROP_OFF_POINT) SetFlagColor();
}

// Any team but blue gets the red material. A base flag also sets up its dropped flag with the same
// team and a Parent link that leads touches back here, and hides it; each call does this again.
void TeamFlag::SetFlagColor() {
  if (engine::Renderer* renderer = flagRenderer.Get()) renderer->material = Flag == kBlue ? blueMaterial : redMaterial;
  if (Type != FlagType::PICKUP_DROP_OFF_POINT) return;
  if (TeamFlag* dropped = dropOffFlag.Get()) {
    dropped->Type = FlagType::DROPPED;
    dropped->Flag = Flag;
    dropped->Parent = this;
    dropped->SetFlagColor(Flag == kBlue ? blueMaterial : redMaterial);
    dropped->gameObject().SetActive(false);
  }
}

void TeamFlag::SetFlagColor(const engine::Material& material) {
  if (Type != FlagType::DROPPED) return;
  if (engine::Renderer* renderer = flagRenderer.Get()) renderer->material = material;
}

// Reads the players' published properties and not the carrier marks, so it also works on peers
// that are not the master. A missing property counts as 0.
bool TeamFlag::CheckIfAnyPlayerHasThisFlag(std::uint8_t team) {
  const services::rooms::RoomClient* rooms = Rooms();
  const services::rooms::CurrentRoom* room = rooms ? rooms->Room() : nullptr;
  if (!room) return false;
  for (const services::rooms::RoomMember& player : room->players) {
    const int held =
        MatchOptions::AsInt(services::rooms::FindProperty(player.properties, CustomProperties::PLAYER_HAS_FLAG)).value_or(0);
    if (held == team) return true;
  }
  return false;
}

void TeamFlag::RPC_SetFlagProperties(FlagType type, std::uint8_t team) {
  // Both fields come first, because SetFlagColor reads them.
  Flag = team;
  Type = type;
  SetFlagColor();
}

// A carrier who has left or gone inactive counts as none, so the flag can be taken at its base
// again without anyone clearing the mark.
std::int32_t TeamFlag::CarrierActor() const { return Member(carrierActor_) ? carrierActor_ : 0; }

// Actor 0 must be refused first: CarrierActor gives 0 for a flag nobody carries, so 0 would match
// it.
TeamFlag* TeamFlag::HeldBy(std::int32_t actor) {
  if (actor == 0) return nullptr;
  for (TeamFlag* flag : engine::FindObjectsOfType<TeamFlag>(true))
    if (flag->Type == FlagType::PICKUP_DROP_OFF_POINT && flag->CarrierActor() == actor) return flag;
  return nullptr;
}

// A flag with no view id is not in the room and does not count, so it does not keep SpawnCTFFlags
// from placing the real ones.
TeamFlag* TeamFlag::FindBaseFlag(std::uint8_t team) {
  for (TeamFlag* flag : engine::FindObjectsOfType<TeamFlag>(true))
    if (flag->Type == FlagType::PICKUP_DROP_OFF_POINT && flag->Flag == team && flag->ViewID != 0) return flag;
  return nullptr;
}

// True once either team reaches the maximum: if that were 3, a score of 2 plays on and 3 ends the
// match. With no room it also answers true, which stops JudgeTouch from judging.
bool TeamFlag::IsCTFMatchEnd() {
  const services::rooms::RoomClient* rooms = Rooms();
  const services::rooms::CurrentRoom* room = rooms ? rooms->Room() : nullptr;
  if (!room) {
    engine::Log::Error("Fatal error: room properties is null!");
    return true;
  }
  const int limit = CustomProperties::CTF_MAX_SCORE - 1;
  return MatchOptions::GetCTFScore(kRed, room->properties) > limit ||
         MatchOptions::GetCTFScore(kBlue, room->properties) > limit;
}

// The result lies 1 below the point hit: ground at height 5 gives 4. If nothing is hit, it is the
// probe's start, DROP_PROBE_HEIGHT above the death point.
engine::Vector3 TeamFlag::FindDropPoint(const engine::Vector3& death) {
  const engine::Vector3 above = death + engine::Vector3(0.0f, DROP_PROBE_HEIGHT, 0.0f);
  // The ground, not a player standing there or a trigger volume.
  const int ground = engine::Physics::DefaultRaycastLayers & ~(1 << Layers::PLAYER_LAYER) &
                     ~(1 << Layers::REMOTE_PLAYER_LAYER);
  engine::RaycastHit hit;
  // Down to as far below the death point as the start is above it: a ray that stopped at the
  // death point would never reach the ground under a carrier who fell standing on it.
  if (engine::Physics::Raycast(above, engine::Vector3(0.0f, -1.0f, 0.0f), hit, 2.0f * DROP_PROBE_HEIGHT, ground,
                               engine::QueryTriggerInteraction::Ignore))
    return hit.point - engine::Vector3(0.0f, 1.0f, 0.0f);
  return above;
}

// The master's answer when a carrier's peer reports a drop. The master alone works out the resting
// point and sends it to all, so every peer shows the flag in the same place.
void TeamFlag::ShowDroppedFlag(const engine::Vector3& position, std::int32_t sender) {
  services::rooms::RoomClient* rooms = Rooms();
  if (!rooms || !rooms->IsMasterClient()) return;
  // Only the peer of the player who holds this flag can lay it down, and only once: a repeated
  // or made-up call would show a second flag while the first is carried or already lies.
  if (sender == 0 || CarrierActor() != sender) {
    engine::Log::Warning("ShowDroppedFlag: actor " + std::to_string(sender) + " does not carry this flag");
    return;
  }
  // Changed before the call goes out, so a repeated request finds no carrier and is refused. The
  // lying mark keeps the flag from being taken at its base meanwhile.
  carrierActor_ = 0;
  lying_ = true;
  const engine::Vector3 at = FindDropPoint(position);
  rooms->Rpc(ViewID, "ShowClientDroppedFlag", RpcTarget::All, {Vec3{at.x, at.y, at.z}});
}

void TeamFlag::ShowClientDroppedFlag(const engine::Vector3& position) {
  TeamFlag* dropped = dropOffFlag.Get();
  if (!dropped) return;
  // Detached from the base, so that it does not follow the base's transform while it lies.
  dropped->transform().SetParent(nullptr);
  dropped->transform().SetPosition(position);
  dropped->gameObject().SetActive(true);
}

// Undoes ShowClientDroppedFlag: the object is hidden, then put back under the base and at its
// position, ready for the next drop.
void TeamFlag::HideDroppedFlag() {
  TeamFlag* dropped = dropOffFlag.Get();
  if (!dropped) return;
  dropped->gameObject().SetActive(false);
  dropped->transform().SetParent(&transform());
  dropped->transform().SetPosition(transform().position());
}

void TeamFlag::OnTriggerEnter(engine::Collider& other) {
  // The collider may sit on a child of the avatar, so the player is looked up through its parents.
  if (RemotePlayer* toucher = other.GetComponentInParent<RemotePlayer>()) JudgeTouch(*toucher);
}

// Holds the checks common to all flag touches, then hands over by flag type. Triggers may fire on
// any peer, but past the role check only the master goes on.
void TeamFlag::JudgeTouch(RemotePlayer& toucher) {
  const GameManager* game = GameManager::Instance();
  if (!game) return;
  if (game->IsGameEnded) {
    engine::Log::Warning("Will not pickup flag, match has ENDED");
    return;
  }
  if (game->CurrentGameMode != MultiplayerGameMode::CAPTURE_THE_FLAG) {
    engine::Log::Error("Fatal error: flag object found in non CTF game mode!");
    return;
  }
  const services::rooms::RoomClient* rooms = Rooms();
  if (!rooms || !rooms->IsMasterClient()) return;
  // The capture that ended the match may still be on its way back as the match end.
  if (IsCTFMatchEnd()) {
    engine::Log::Warning("Will not pickup flag, match has ENDED");
    return;
  }
  if (!toucher.IsReady || toucher.IsDead) return;
  const std::int32_t actor = toucher.OwnerActor();
  // The rules below dereference Member(actor) without a test, so an actor with no active member
  // has to stop here.
  if (!Member(actor)) return;
  switch (Type) {
    case FlagType::DROPPED:
      // The dropped object keeps no marks of its own; they are on its base, which therefore judges
      // the touch.
      if (TeamFlag* base = Parent.Get()) base->JudgeDroppedTouch(toucher, actor);
      return;
    case FlagType::PROP:
      return;
    case FlagType::PICKUP_DROP_OFF_POINT:
      JudgeBaseTouch(toucher, actor);
      return;
  }
}

// Any player with a team and no flag in hand may take a lying flag, also one of the flag's own
// team, who can then carry it home for a return.
void TeamFlag::JudgeDroppedTouch(RemotePlayer& toucher, std::int32_t actor) {
  services::rooms::RoomClient& rooms = RoomConnection::Client();
  const std::uint8_t team = MatchOptions::GetTeam(*Member(actor));
  if (!lying_ || HeldBy(actor) || team == 0 || CarrierActor() != 0) {
    engine::Log::Warning("Cannot pick up the dropped flag: it is taken, or the player carries a flag or has no team");
    return;
  }
  lying_ = false;
  carrierActor_ = actor;
  rooms.Rpc(ViewID, "HideDroppedFlag", RpcTarget::All, {});
  rooms.Rpc(toucher.ViewID, "PickupFlag", RpcTarget::Player, {Flag}, actor);
}

// A blue player with the red flag scores at the blue base (carried 1, base 2, team 2). A red
// player with the red flag returns it at the red base (1, 1, 1), but at the blue base (1, 2, 1)
// nothing happens. An empty-handed player can take only the enemy's flag.
void TeamFlag::JudgeBaseTouch(RemotePlayer& toucher, std::int32_t actor) {
  services::rooms::RoomClient& rooms = RoomConnection::Client();
  const services::rooms::RoomMember& member = *Member(actor);
  const std::uint8_t team = MatchOptions::GetTeam(member);
  const std::uint8_t base = Flag;
  if (TeamFlag* held = HeldBy(actor)) {
    const std::uint8_t carried = held->Flag;
    if (carried != base && carried != team) {
      // With no carrier and no lying mark the flag counts as back at its base, so a capture needs
      // no separate return.
      held->carrierActor_ = 0;
      if (carried == kRed && base == kBlue) {
        if (NetworkManager* network = NetworkManager::Instance()) network->IncrementRoomIntProperty(CustomProperties::CTF_BLUE_SCORE);
      } else if (carried == kBlue && base == kRed) {
        if (NetworkManager* network = NetworkManager::Instance()) network->IncrementRoomIntProperty(CustomProperties::CTF_RED_SCORE);
      }
      if (NetworkNewsfeed* feed = NetworkNewsfeed::Instance()) feed->AddFlagEvent(team, member.nickname, team, FlagEvent::SCORED);
      rooms.Rpc(toucher.ViewID, "DropFlag", RpcTarget::All, {static_cast<std::uint8_t>(FlagEvent::SCORED)});
      if (IsCTFMatchEnd()) {
        rooms.Rpc(toucher.ViewID, "DropFlag", RpcTarget::All, {static_cast<std::uint8_t>(FlagEvent::DROPPED)});
        if (NetworkManager* network = NetworkManager::Instance()) network->SendEndMatchRPC();
      }
    } else if (carried == base && base == team) {
      held->carrierActor_ = 0;
      if (NetworkNewsfeed* feed = NetworkNewsfeed::Instance())
        feed->AddFlagEvent(team, member.nickname, team, FlagEvent::RETURNED);
      rooms.Rpc(toucher.ViewID, "DropFlag", RpcTarget::All, {static_cast<std::uint8_t>(FlagEvent::RETURNED)});
    }
    // A carrier never reaches the taking rule below, so a player holds one flag at most.
    return;
  }
  // A flag that is carried or lies where its carrier fell is not at its base to be taken.
  if (team == 0 || base == team || CarrierActor() != 0 || lying_) {
    engine::Log::Warning("You need to take enemy's flag! Go to enemy base");
    return;
  }
  // Marked before the call goes out, so the next touch judged finds the flag taken.
  carrierActor_ = actor;
  rooms.Rpc(toucher.ViewID, "PickupFlag", RpcTarget::All, {base});
}

// Places both flags from the master, at the spots the map provides. If either base flag is already
// in the room nothing is spawned; a missing spot is logged and the other flag is still made.
void TeamFlag::SpawnCTFFlags() {
  const GameManager* game = GameManager::Instance();
  services::rooms::RoomClient* rooms = Rooms();
  if (!game || !game->IsNetworkGame() || game->CurrentGameMode != MultiplayerGameMode::CAPTURE_THE_FLAG) return;
  if (!rooms || !rooms->IsMasterClient()) return;
  if (FindBaseFlag(kRed) || FindBaseFlag(kBlue)) return;
  std::vector<TeamFlag*> made;
  for (const auto& [location, team] : {std::pair{RED_FLAG_LOCATION, kRed}, std::pair{BLUE_FLAG_LOCATION, kBlue}}) {
    engine::GameObject* spot = engine::GameObject::Find(location);
    if (!spot) {
      engine::Log::Error("SpawnCTFFlags: the map has no " + std::string(location));
      continue;
    }
    spot->transform().SetParent(nullptr);
    const engine::Vector3 at = spot->transform().position();
    const engine::Quaternion rotation = spot->transform().rotation();
    // The room's view comes first, because its id ties the copies on all peers together. If the id
    // is 0, no local flag is made. Other peers build their copy in FlagViews.
    const std::int32_t view =
        rooms->Instantiate(std::string(TEMPLATE), {at.x, at.y, at.z}, {rotation.x, rotation.y, rotation.z, rotation.w}, 0, true);
    if (view == 0) continue;
    engine::GameObject* created = engine::Instantiate(TEMPLATE, at, rotation);
    TeamFlag* flag = created ? created->GetComponent<TeamFlag>() : nullptr;
    if (!flag) continue;
    // Set directly and not left to the call below, since BaseFlagOfView finds the receiver by view
    // id and type.
    flag->ViewID = view;
    flag->Flag = team;
    flag->Type = FlagType::PICKUP_DROP_OFF_POINT;
    made.push_back(flag);
  }
  // Sent only after both spots were handled, the last flag made going first. The call is buffered,
  // so peers who join later also learn each flag's team.
  for (auto it = made.rbegin(); it != made.rend(); ++it)
    rooms->Rpc((*it)->ViewID, "RPC_SetFlagProperties", RpcTarget::AllBuffered,
               {static_cast<std::uint8_t>(FlagType::PICKUP_DROP_OFF_POINT), (*it)->Flag});
}

void TeamFlag::RegisterRoomCalls(services::rooms::RoomClient& client) {
  using T = ValueType;
  // The flag is looked up when a call arrives, so a call for a view with no flag is ignored and no
  // flag pointer is kept.
  const auto onFlag = [&client](const std::string& method, services::rooms::RpcSignature signature,
                                std::function<void(TeamFlag&, const RpcInfo&, const std::vector<Value>&)> act) {
    client.RegisterRpc(method, std::move(signature), [act](const RpcInfo& info, const std::vector<Value>& args) {
      if (TeamFlag* flag = BaseFlagOfView(info.viewId)) act(*flag, info, args);
    });
  };
  onFlag("RPC_SetFlagProperties", {T::Byte, T::Byte}, [](TeamFlag& flag, const RpcInfo& info, const std::vector<Value>& a) {
    const std::uint8_t type = std::get<std::uint8_t>(a[0]);
    const std::uint8_t team = std::get<std::uint8_t>(a[1]);
    if (!FromMaster(info)) return;
    // Checked before the cast, so no byte outside the enum becomes a FlagType and no unknown team
    // reaches the flag.
    if (type != static_cast<std::uint8_t>(FlagType::PICKUP_DROP_OFF_POINT) || (team != kRed && team != kBlue)) return;
    flag.RPC_SetFlagProperties(static_cast<FlagType>(type), team);
  });
  // This is a request from the carrier's peer and not an order from the master, so FromMaster is
  // not asked; ShowDroppedFlag checks the sender against the carrier.
  onFlag("ShowDroppedFlag", {T::Vector3}, [](TeamFlag& flag, const RpcInfo& info, const std::vector<Value>& a) {
    const Vec3 at = std::get<Vec3>(a[0]);
    flag.ShowDroppedFlag({at.x, at.y, at.z}, info.sender);
  });
  onFlag("ShowClientDroppedFlag", {T::Vector3}, [](TeamFlag& flag, const RpcInfo& info, const std::vector<Value>& a) {
    if (!FromMaster(info)) return;
    const Vec3 at = std::get<Vec3>(a[0]);
    flag.ShowClientDroppedFlag({at.x, at.y, at.z});
  });
  onFlag("HideDroppedFlag", {}, [](TeamFlag& flag, const RpcInfo& info, const std::vector<Value>&) {
    if (FromMaster(info)) flag.HideDroppedFlag();
  });

  services::rooms::RoomCallbacks& callbacks = client.callbacks();
  // The target test keeps a second registration from wrapping the wrapper. The earlier handler
  // moves into next, so it must be installed before this runs; a later assignment to the slot
  // would replace the flag handling.
  if (!callbacks.onInstantiate.target<FlagViews>()) callbacks.onInstantiate = FlagViews{std::move(callbacks.onInstantiate)};
  if (!callbacks.onDestroy.target<FlagViewsGone>()) callbacks.onDestroy = FlagViewsGone{std::move(callbacks.onDestroy)};
}
