/*
 * Ties the room client's views to objects in the scene: the callbacks set by Install create, feed
 * and remove the copies of other players and their explosives, and the registered calls act on
 * them. No table of objects is kept; a player is found by its ViewID and an explosive by its
 * viewName, the view id in decimal, through a scan of the scene. Outgoing explosive calls leave
 * through the mission hooks, which ConnectExplosives fills once the client is in a room. Install
 * has to run first, or nothing that arrives finds a handler.
 */
#include "multiplayer/player/RemotePlayerViews.h"

#include "core/Helpers.h"
#include "core/items/ItemManager.h"
#include "core/items/WeaponInfo.h"
#include "core/player/PlayerCharacter.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "missions/MissionHooks.h"
#include "missions/objects/ExplodingObject.h"
#include "multiplayer/NetworkManager.h"
#include "multiplayer/RoomConnection.h"
#include "multiplayer/player/PlayerTransformSync.h"
#include "multiplayer/player/RemotePlayer.h"
#include "player/manager/PlayerManager.h"
#include "player/weapons/WeaponRules.h"
#include "services/rooms/RoomClient.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <tuple>

using services::rooms::RoomClient;
using services::rooms::RpcInfo;
using services::rooms::RpcTarget;
using services::rooms::Value;
using services::rooms::ValueType;

namespace {

bool IsExplosivePrefab(std::string_view prefab) {
  return prefab == RemotePlayerViews::GRENADE_TEMPLATE || prefab == RemotePlayerViews::MINE_TEMPLATE;
}

// std::any_cast matches the exact type, so a double or a string literal gives nullopt although a
// float or a std::string would pass. A new argument type needs a branch here and, if the engine's
// type differs from the room's, one in ToAny.
std::optional<Value> ToValue(const std::any& arg) {
  if (const auto* text = std::any_cast<std::string>(&arg)) return Value(*text);
  if (const auto* number = std::any_cast<float>(&arg)) return Value(*number);
  if (const auto* whole = std::any_cast<int>(&arg)) return Value(static_cast<std::int32_t>(*whole));
  if (const auto* flag = std::any_cast<bool>(&arg)) return Value(*flag);
  if (const auto* v = std::any_cast<engine::Vector3>(&arg)) return Value(services::rooms::Vec3{v->x, v->y, v->z});
  return std::nullopt;
}

// The way back from ToValue: vectors become the engine's and whole numbers plain int, so the
// explosive gets the types the sender's object passed in. Other alternatives go through unchanged.
std::any ToAny(const Value& value) {
  return std::visit(
      [](const auto& v) -> std::any {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, services::rooms::Vec3>)
          return engine::Vector3(v.x, v.y, v.z);
        else if constexpr (std::is_same_v<T, std::int32_t>)
          return static_cast<int>(v);
        else
          return v;
      },
      value);
}

std::string Sender(const RpcInfo& info) { return std::to_string(info.sender); }

// A call on an explosive's view, run by its object when it comes from the view's owner: the
// thrower of a mine or grenade, the master for a barrel of the map.
void OnExplosiveCall(const std::string& method, const RpcInfo& info, const std::vector<Value>& args) {
  ExplodingObject* explosive = RemotePlayerViews::ExplosiveByView(info.viewId);
  if (!explosive) return;
  RoomClient& client = RoomConnection::Client();
  // Zero stands for no actor. Without the first test a sender of 0 would match a view whose owner
  // is also reported as 0.
  if (info.sender == 0 || info.sender != client.ViewOwner(info.viewId)) {
    engine::Log::Warning("ExplodingObject: " + method + " on view " + std::to_string(info.viewId) +
                         " refused from actor " + Sender(info) + ", who does not own it");
    return;
  }
  std::vector<std::any> values;
  values.reserve(args.size());
  for (const Value& arg : args) values.push_back(ToAny(arg));
  // The object handles the call before the view is removed below, because the removal may take the
  // object with it.
  explosive->ReceiveRpc(method, info.sender, values);
  // The owner's removal reaches every peer before the view goes.
  if (method == "Destroy" && client.IsMine(info.viewId) && client.View(info.viewId)) client.Destroy(info.viewId);
}

// Another peer's shot at a barrel this peer controls: booked when the peer names its own player
// and the damage is within what the weapon in that player's hands does.
void OnBarrelShot(const RpcInfo& info, const std::vector<Value>& args) {
  RoomClient& client = RoomConnection::Client();
  ExplodingObject* barrel = RemotePlayerViews::ExplosiveByView(info.viewId);
  if (!barrel || barrel->ObjectType != ExplosionObjectType::SHOOT_AND_EXPLODE || !client.IsMine(info.viewId)) return;
  // These reads rest on the signature given at registration, a string and then a float: std::get
  // throws on another type and the index is unchecked. Handler and signature have to change
  // together.
  const std::string& user = std::get<std::string>(args[0]);
  const float damage = std::get<float>(args[1]);
  const RemotePlayer* shooter = RemotePlayerViews::ReplicaOfActor(info.sender);
  // Held in a local for the whole function because the weapon pointer found next may point into
  // it.
  const ItemList catalogue = ItemManager::GetDefaultInventory().value_or(ItemList{});
  const WeaponInfo* weapon = shooter ? WeaponRules::FindCatalogueWeapon(shooter->currentWeapon, catalogue) : nullptr;
  std::optional<int> accepted;
  // The bounds come before the cast, since turning a NaN or a float too large for int into an int
  // is undefined. Rounding up keeps a fraction from being lost: 12.3 is put to the rules as 13.
  if (std::isfinite(damage) && damage > 0.0f && damage < 1e6f)
    accepted = WeaponRules::AcceptReceivedHit({user, info.senderUserId, static_cast<int>(std::ceil(damage)), weapon});
  if (!accepted) {
    engine::Log::Warning("ExplodingObject: a shot at barrel " + std::to_string(info.viewId) + " refused from actor " +
                         Sender(info) + " (" + std::to_string(damage) + " from '" + user + "')");
    return;
  }
  // The smaller figure counts, so rounding up adds no damage: 12.3 accepted as 13 still costs the
  // barrel 12.3, while an accepted 10 costs it 10.
  barrel->ApplyDamage(user, std::min(damage, static_cast<float>(*accepted)));
}

}  // namespace

void RemotePlayerViews::Install(RoomClient& client) {
  services::rooms::RoomCallbacks& c = client.callbacks();
  c.onInstantiate = [](const services::rooms::NetworkView& view) { OnInstantiate(view); };
  c.onDestroy = [](std::int32_t viewId) { OnDestroy(viewId); };
  c.onSerializeView = [](const services::rooms::NetworkView& view, std::vector<services::rooms::Value>& stream) {
    OnSerializeView(view, stream);
  };
  c.onStream = [](const services::rooms::NetworkView* view, std::int32_t sender,
                  const std::vector<services::rooms::Value>& stream) { OnStream(view, sender, stream); };
  // ReplicaFor gives null on the caller's own peer, so a call that comes back to its sender does
  // not start the reload there again.
  client.RegisterRpc("Reload", {}, [](const services::rooms::RpcInfo& info, const std::vector<services::rooms::Value>&) {
    if (RemotePlayer* replica = ReplicaFor(info)) replica->Reload();
  });
  RegisterExplosiveCalls(client);
}

void RemotePlayerViews::RegisterExplosiveCalls(RoomClient& client) {
  using T = ValueType;
  // The method name is copied into the handler, which outlives this function; the client is
  // captured by reference only because the helper itself is used just within it.
  const auto call = [&client](const std::string& method, services::rooms::RpcSignature signature) {
    client.RegisterRpc(method, std::move(signature), [method](const RpcInfo& info, const std::vector<Value>& args) {
      OnExplosiveCall(method, info, args);
    });
  };
  call("Init", {T::Vector3});
  call("ExplodeGrenade", {});
  call("Detonate", {});
  call("DamageBeczka", {T::String, T::Float32});
  call("Destroy", {});
  // Has its own handler because it comes from peers that do not own the barrel, whom
  // OnExplosiveCall would refuse. Its arguments match those of DamageBeczka, as SendExplosiveCall
  // forwards them unchanged under this name.
  client.RegisterRpc(std::string(BARREL_SHOT), {T::String, T::Float32}, OnBarrelShot);
}

// The barrels are named before the room is tested, so they have their names outside a match too.
void RemotePlayerViews::ConnectExplosives() {
  NameSceneBarrels();
  if (!RoomConnection::HasClient() || !RoomConnection::Client().InRoom()) return;
  MissionHooks& hooks = MissionHooks::Current();
  // The hooks may outlast the connection, so they look for the client on every use and answer 0,
  // for no actor, when it is gone.
  hooks.localActor = [] { return RoomConnection::HasClient() ? RoomConnection::Client().LocalActor() : 0; };
  hooks.masterActor = [] {
    const services::rooms::CurrentRoom* room = RoomConnection::HasClient() ? RoomConnection::Client().Room() : nullptr;
    return room ? room->masterActor : 0;
  };
  hooks.sendRpc = [](std::string_view viewName, std::string_view rpc, const std::vector<std::any>& args, bool buffered) {
    SendExplosiveCall(viewName, rpc, args, buffered);
  };
}

// Works out the view ids without any exchange: peers with the same barrels in the same places sort
// them alike and count up from FIRST_BARREL_VIEW, so the third in order becomes "102". This holds
// only while all of them are still there, hence the early return once one has a name.
bool RemotePlayerViews::NameSceneBarrels() {
  std::vector<ExplodingObject*> barrels;
  for (ExplodingObject* explosive : engine::FindObjectsOfType<ExplodingObject>(true)) {
    if (explosive->ObjectType != ExplosionObjectType::SHOOT_AND_EXPLODE) continue;
    // A scene's barrels are numbered once, all together: a count taken after one is gone would
    // shift the others' numbers.
    if (!explosive->viewName.empty()) return false;
    barrels.push_back(explosive);
  }
  // Tuples compare from the left: a barrel at x 3, z 9 comes before one at x 4, z 1, and the
  // height decides only when both x and z are equal.
  const auto place = [](const ExplodingObject* barrel) {
    const engine::Vector3 at = barrel->transform().position();
    return std::tuple(at.x, at.z, at.y);
  };
  std::stable_sort(barrels.begin(), barrels.end(),
                   [&](const ExplodingObject* a, const ExplodingObject* b) { return place(a) < place(b); });
  // Ids from kViewsPerActor upwards are for objects created by players, so barrels must stay below
  // it. Those beyond the room keep an empty viewName, which SendExplosiveCall refuses.
  const std::size_t room = static_cast<std::size_t>(services::rooms::kViewsPerActor - FIRST_BARREL_VIEW);
  if (barrels.size() > room) {
    engine::Log::Error("RemotePlayerViews: the scene holds " + std::to_string(barrels.size()) + " barrels; " +
                       std::to_string(room) + " of them can be shot in a match");
    barrels.resize(room);
  }
  for (std::size_t i = 0; i < barrels.size(); ++i)
    barrels[i]->viewName = std::to_string(FIRST_BARREL_VIEW + static_cast<std::int32_t>(i));
  return !barrels.empty();
}

// Finds inactive objects too. Each call scans the scene, so it suits single events rather than
// work done every frame.
ExplodingObject* RemotePlayerViews::ExplosiveByView(std::int32_t viewId) {
  if (viewId <= 0) return nullptr;
  const std::string name = std::to_string(viewId);
  const auto find = [&name]() -> ExplodingObject* {
    for (ExplodingObject* explosive : engine::FindObjectsOfType<ExplodingObject>(true))
      if (explosive->viewName == name) return explosive;
    return nullptr;
  };
  if (ExplodingObject* found = find()) return found;
  // A call may arrive for a barrel before the scene's barrels are named. They are then named here
  // and searched once more; if names were already given, the id is simply unknown and no second
  // scan is made.
  if (viewId >= FIRST_BARREL_VIEW && viewId < services::rooms::kViewsPerActor && NameSceneBarrels()) return find();
  return nullptr;
}

// The name has to be written just as std::to_string does, because ExplosiveByView compares text:
// "0100" would not be found for view 100.
void RemotePlayerViews::BindExplosive(engine::GameObject& object, std::int32_t viewId, std::int32_t owner) {
  ExplodingObject* explosive = object.GetComponent<ExplodingObject>();
  if (!explosive) return;
  explosive->viewName = std::to_string(viewId);
  explosive->ownerActor = owner;
}

// Turns an object's call into a room call, dropping it whole if the view name or one argument is
// unusable. What is sent then depends on who controls the view.
void RemotePlayerViews::SendExplosiveCall(std::string_view viewName, std::string_view rpc,
                                          const std::vector<std::any>& args, bool buffered) {
  if (!RoomConnection::HasClient()) return;
  RoomClient& client = RoomConnection::Client();
  std::int32_t viewId = 0;
  // The whole name must be a number: "12a" parses as 12 but stops short of the end and is refused,
  // as is the empty name of an explosive that was given no view.
  const auto [end, error] = std::from_chars(viewName.data(), viewName.data() + viewName.size(), viewId);
  if (error != std::errc() || end != viewName.data() + viewName.size() || viewId <= 0) {
    engine::Log::Warning("ExplodingObject: " + std::string(rpc) + " has no view to go by ('" + std::string(viewName) + "')");
    return;
  }
  std::vector<Value> values;
  for (const std::any& arg : args) {
    std::optional<Value> value = ToValue(arg);
    if (!value) {
      engine::Log::Error("ExplodingObject: " + std::string(rpc) + " carries an argument the room cannot send");
      return;
    }
    values.push_back(std::move(*value));
  }
  // Buffering is the owner's choice alone; the request to a barrel's owner below goes to that one
  // peer and ignores the flag.
  if (client.IsMine(viewId)) {
    client.Rpc(viewId, std::string(rpc), buffered ? RpcTarget::AllBuffered : RpcTarget::All, std::move(values));
    return;
  }
  // Any other call on a view this peer does not own ends here without a word: Detonate, for
  // example, sends nothing.
  const std::int32_t owner = client.ViewOwner(viewId);
  if (rpc == "DamageBeczka" && owner != 0)
    client.Rpc(viewId, std::string(BARREL_SHOT), RpcTarget::Player, std::move(values), owner);
}

// Zero marks a player object without a view. Several could carry it, so it must not match.
RemotePlayer* RemotePlayerViews::ByView(std::int32_t viewId) {
  if (viewId == 0) return nullptr;
  for (RemotePlayer* player : engine::FindObjectsOfType<RemotePlayer>(true))
    if (player->ViewID == viewId) return player;
  return nullptr;
}

// Goes from actor to avatar through the view's owner, since the player object does not store the
// actor number. The local player is skipped, so the local actor gives null.
RemotePlayer* RemotePlayerViews::ReplicaOfActor(std::int32_t actor) {
  if (actor == 0) return nullptr;
  RoomClient& client = RoomConnection::Client();
  for (RemotePlayer* player : engine::FindObjectsOfType<RemotePlayer>())
    if (!player->IsMine && player->ViewID != 0 && client.ViewOwner(player->ViewID) == actor) return player;
  return nullptr;
}

bool RemotePlayerViews::IsPlayerPrefab(const std::string& prefab) {
  for (const PlayerCharacter& character : PlayerCharacter::CHARACTERS())
    if (character.PrefabName == prefab) return true;
  return false;
}

// Builds the copy of an explosive thrown by another peer. A view this peer owns, or one that
// already has its object, gets none, so a repeated announcement makes no duplicate.
bool RemotePlayerViews::OnInstantiateExplosive(const services::rooms::NetworkView& view) {
  RoomClient& client = RoomConnection::Client();
  if (client.IsMine(view.viewId) || ExplosiveByView(view.viewId)) return false;
  const engine::Vector3 at(view.position.x, view.position.y, view.position.z);
  const engine::Quaternion rotation(view.rotation.w, view.rotation.x, view.rotation.y, view.rotation.z);
  engine::GameObject* created = engine::Instantiate(view.prefab, at, rotation);
  // A template without an ExplodingObject could not be bound to the view or found again for
  // removal, so what was created is destroyed at once.
  if (!created || !created->GetComponent<ExplodingObject>()) {
    engine::Log::Error("RemotePlayerViews: the explosive '" + view.prefab + "' could not be created");
    if (created) engine::Destroy(*created);
    return false;
  }
  const std::int32_t owner = client.ViewOwner(view.viewId);
  // Until the name is set, calls for this view find no object and are dropped.
  BindExplosive(*created, view.viewId, owner);
  // Another player's explosive leaves its hand: its avatar throws.
  if (RemotePlayer* thrower = ReplicaOfActor(owner)) thrower->ThrowGrenade();
  return true;
}

// Makes the replica of another peer's player object. Explosives branch off first because their
// templates are not among the characters and would be turned away by the next test.
bool RemotePlayerViews::OnInstantiate(const services::rooms::NetworkView& view) {
  RoomClient& client = RoomConnection::Client();
  if (IsExplosivePrefab(view.prefab)) return OnInstantiateExplosive(view);
  if (!IsPlayerPrefab(view.prefab) || ByView(view.viewId)) return false;
  if (client.IsMine(view.viewId)) return false;
  const engine::Vector3 at(view.position.x, view.position.y, view.position.z);
  const engine::Quaternion rotation(view.rotation.w, view.rotation.x, view.rotation.y, view.rotation.z);
  engine::GameObject* created = engine::Instantiate(view.prefab, at, rotation);
  if (!created) {
    engine::Log::Error("RemotePlayerViews: the player template '" + view.prefab + "' could not be created");
    return false;
  }
  // The local player's own manager exists once; a copy never runs one.
  if (PlayerManager* manager = created->GetComponent<PlayerManager>()) engine::Destroy(manager);
  RemotePlayer* player = created->GetComponent<RemotePlayer>();
  if (!player) return true;
  // From here on ByView finds the replica, and IsMine being false is what lets records and calls
  // reach it.
  player->ViewID = view.viewId;
  player->IsMine = false;
  // The room may not list the owner; the template's own ID and NickName then stay.
  if (const services::rooms::CurrentRoom* room = client.Room())
    if (const services::rooms::RoomMember* owner = room->Player(client.ViewOwner(view.viewId))) {
      player->ID = owner->userId;
      player->NickName = owner->nickname;
    }
  const std::int32_t viewId = view.viewId;
  // Captures the view id rather than the player, so the function holds no pointer to an object
  // that may be destroyed.
  player->sendToAll = [viewId](const std::string& method) {
    RoomConnection::Client().Rpc(viewId, method, RpcTarget::All, {});
  };
  // Comes last so that the list is refreshed when the replica already has its view, id and name.
  if (NetworkManager* network = NetworkManager::Instance()) network->RefreshPlayerList();
  return true;
}

// Ids below kViewsPerActor skip the explosive search, so a barrel of the map is not destroyed from
// here. The local player's object is left alone as well.
void RemotePlayerViews::OnDestroy(std::int32_t viewId) {
  if (viewId >= services::rooms::kViewsPerActor)
    if (ExplodingObject* explosive = ExplosiveByView(viewId)) {
      engine::Destroy(explosive->gameObject());
      return;
    }
  RemotePlayer* player = ByView(viewId);
  if (!player || player->IsMine) return;
  engine::Destroy(player->gameObject());
}

// The player's values go first and the transform sync's after them: OnStream has the sync read
// from index STREAM_VALUES, so swapping the two would break both readers.
void RemotePlayerViews::OnSerializeView(const services::rooms::NetworkView& view,
                                        std::vector<services::rooms::Value>& stream) {
  RemotePlayer* player = ByView(view.viewId);
  if (!player || !player->IsMine) return;
  player->OnQuellisSerializeView(true, stream);
  if (const PlayerTransformSync* sync = player->GetComponent<PlayerTransformSync>()) sync->Write(stream);
}

void RemotePlayerViews::OnStream(const services::rooms::NetworkView* view, std::int32_t sender,
                                 const std::vector<services::rooms::Value>& stream) {
  if (!view) return;
  RoomClient& client = RoomConnection::Client();
  if (sender == 0 || sender != client.ViewOwner(view->viewId)) {
    Helpers::DebugLog("RemotePlayerViews: a record for view " + std::to_string(view->viewId) +
                      " from a peer that does not own it was dropped");
    return;
  }
  RemotePlayer* player = ByView(view->viewId);
  if (!player || player->IsMine) return;
  // The player's method takes a vector it may change, as it also serves for writing, while the
  // callback's is const; hence the copy. The sync reads the original.
  std::vector<services::rooms::Value> record = stream;
  player->OnQuellisSerializeView(false, record);
  if (PlayerTransformSync* sync = player->GetComponent<PlayerTransformSync>()) sync->Read(stream, RemotePlayer::STREAM_VALUES);
}

// Gives null for a stranger's call, for an unknown view and for the local player's own view, so a
// handler needs just the one test.
RemotePlayer* RemotePlayerViews::ReplicaFor(const services::rooms::RpcInfo& info) {
  RoomClient& client = RoomConnection::Client();
  if (info.sender == 0 || info.sender != client.ViewOwner(info.viewId)) return nullptr;
  RemotePlayer* player = ByView(info.viewId);
  return player && !player->IsMine ? player : nullptr;
}
