#pragma once

#include "services/rooms/RoomClientTypes.h"

#include <any>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}
namespace services::rooms {
class RoomClient;
}
class ExplodingObject;
class RemotePlayer;

// The room service's side of the player objects: the copies of other players' objects, their
// state streams and the avatar's calls, and the explosives: the mines and grenades players throw
// and the barrels of the map. Every record and call is taken only from the peer the server names
// as its sender when that peer owns the view.
class RemotePlayerViews {
 public:
  RemotePlayerViews() = delete;

  // The thrown grenade and mine of a match, room objects of their thrower.
  static constexpr std::string_view GRENADE_TEMPLATE = "GrenadeNetwork";
  static constexpr std::string_view MINE_TEMPLATE = "MineNetwork";
  // The barrels of a map are views of the scene, which the master controls, numbered from here
  // in the order of their places (x, then z, then y) so that every peer names them alike.
  static constexpr std::int32_t FIRST_BARREL_VIEW = 100;
  // A peer's shot at a barrel it does not control, asked of the barrel's owner (user id, damage),
  // who books it as the barrel's "DamageBeczka".
  static constexpr std::string_view BARREL_SHOT = "ShootBeczka";

  static void Install(services::rooms::RoomClient& client);

  static RemotePlayer* ByView(std::int32_t viewId);
  // The replica of another player's object, by its owner's actor number.
  static RemotePlayer* ReplicaOfActor(std::int32_t actor);
  // Whether a template names a player object.
  static bool IsPlayerPrefab(const std::string& prefab);

  static bool OnInstantiate(const services::rooms::NetworkView& view);
  static void OnDestroy(std::int32_t viewId);
  static void OnSerializeView(const services::rooms::NetworkView& view, std::vector<services::rooms::Value>& stream);
  static void OnStream(const services::rooms::NetworkView* view, std::int32_t sender,
                       const std::vector<services::rooms::Value>& stream);
  // The replica of the calling view, when the server-stamped sender owns that view.
  static RemotePlayer* ReplicaFor(const services::rooms::RpcInfo& info);

  // The match's side of the explosives: the barrels get their views' names and the mission hooks
  // reach the room (the local actor, the master, the explosives' calls). Run once the match's
  // scene holds its map; the hooks are filled only in a room.
  static void ConnectExplosives();
  // Names the barrels of the scene when none has a name yet; false when there was none to name.
  static bool NameSceneBarrels();
  static ExplodingObject* ExplosiveByView(std::int32_t viewId);
  // Makes an explosive the object of that view.
  static void BindExplosive(engine::GameObject& object, std::int32_t viewId, std::int32_t owner);
  // An explosive's call to every peer through the server. Only the view's owner speaks for it;
  // another peer's shot at a barrel goes to the barrel's owner as BARREL_SHOT.
  static void SendExplosiveCall(std::string_view viewName, std::string_view rpc, const std::vector<std::any>& args,
                                bool buffered);

 private:
  static void RegisterExplosiveCalls(services::rooms::RoomClient& client);
  static bool OnInstantiateExplosive(const services::rooms::NetworkView& view);
};
