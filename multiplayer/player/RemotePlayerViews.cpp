#include "multiplayer/player/RemotePlayerViews.h"

#include "core/Helpers.h"
#include "core/player/PlayerCharacter.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "multiplayer/NetworkManager.h"
#include "multiplayer/RoomConnection.h"
#include "multiplayer/player/PlayerTransformSync.h"
#include "multiplayer/player/RemotePlayer.h"
#include "player/manager/PlayerManager.h"
#include "services/rooms/RoomClient.h"

using services::rooms::RoomClient;
using services::rooms::RpcTarget;

void RemotePlayerViews::Install(RoomClient& client) {
  services::rooms::RoomCallbacks& c = client.callbacks();
  c.onInstantiate = [](const services::rooms::NetworkView& view) { OnInstantiate(view); };
  c.onDestroy = [](std::int32_t viewId) { OnDestroy(viewId); };
  c.onSerializeView = [](const services::rooms::NetworkView& view, std::vector<services::rooms::Value>& stream) {
    OnSerializeView(view, stream);
  };
  c.onStream = [](const services::rooms::NetworkView* view, std::int32_t sender,
                  const std::vector<services::rooms::Value>& stream) { OnStream(view, sender, stream); };
  client.RegisterRpc("Reload", {}, [](const services::rooms::RpcInfo& info, const std::vector<services::rooms::Value>&) {
    if (RemotePlayer* replica = ReplicaFor(info)) replica->Reload();
  });
}

RemotePlayer* RemotePlayerViews::ByView(std::int32_t viewId) {
  if (viewId == 0) return nullptr;
  for (RemotePlayer* player : engine::FindObjectsOfType<RemotePlayer>(true))
    if (player->ViewID == viewId) return player;
  return nullptr;
}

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

bool RemotePlayerViews::OnInstantiate(const services::rooms::NetworkView& view) {
  RoomClient& client = RoomConnection::Client();
  if (view.prefab == GRENADE_TEMPLATE) {
    // Another player's grenade leaves its hand: its avatar throws.
    if (!client.IsMine(view.viewId))
      if (RemotePlayer* thrower = ReplicaOfActor(client.ViewOwner(view.viewId))) thrower->ThrowGrenade();
    return false;
  }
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
  player->ViewID = view.viewId;
  player->IsMine = false;
  if (const services::rooms::CurrentRoom* room = client.Room())
    if (const services::rooms::RoomMember* owner = room->Player(client.ViewOwner(view.viewId))) {
      player->ID = owner->userId;
      player->NickName = owner->nickname;
    }
  const std::int32_t viewId = view.viewId;
  player->sendToAll = [viewId](const std::string& method) {
    RoomConnection::Client().Rpc(viewId, method, RpcTarget::All, {});
  };
  if (NetworkManager* network = NetworkManager::Instance()) network->RefreshPlayerList();
  return true;
}

void RemotePlayerViews::OnDestroy(std::int32_t viewId) {
  RemotePlayer* player = ByView(viewId);
  if (!player || player->IsMine) return;
  engine::Destroy(player->gameObject());
}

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
  std::vector<services::rooms::Value> record = stream;
  player->OnQuellisSerializeView(false, record);
  if (PlayerTransformSync* sync = player->GetComponent<PlayerTransformSync>()) sync->Read(stream, RemotePlayer::STREAM_VALUES);
}

RemotePlayer* RemotePlayerViews::ReplicaFor(const services::rooms::RpcInfo& info) {
  RoomClient& client = RoomConnection::Client();
  if (info.sender == 0 || info.sender != client.ViewOwner(info.viewId)) return nullptr;
  RemotePlayer* player = ByView(info.viewId);
  return player && !player->IsMine ? player : nullptr;
}
