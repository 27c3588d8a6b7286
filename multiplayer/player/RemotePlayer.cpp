#include "multiplayer/player/RemotePlayer.h"

#include "engine/Log.h"
#include "multiplayer/RoomConnection.h"
#include "engine/physics/Collider.h"
#include "player/body/FPSPlayer.h"
#include "player/input/InputControl.h"
#include "player/manager/MissionSession.h"
#include "player/manager/PlayerManager.h"
#include "player/weapons/PlayerWeapons.h"

const engine::MessageTable* RemotePlayer::Messages() const {
  static const auto table = engine::MessageTable::Of<RemotePlayer>({{"Die", &RemotePlayer::Die}});
  return &table;
}

void RemotePlayer::SendDie() {
  if (sendToAll) {
    sendToAll("Die");
  } else {
    engine::Log::Warning("RemotePlayer: no room view; the death was not announced");
  }
}

void RemotePlayer::SetPlayerProperty(const std::string& key, const std::string& value) {
  services::rooms::RoomClient& client = RoomConnection::Client();
  const services::rooms::RoomMember* local = client.LocalPlayer();
  if (!local) {
    engine::Log::Warning("SetPlayerProperty: not in a room");
    return;
  }
  services::rooms::PropertyTable table = local->properties;
  services::rooms::SetProperty(table, key, value);
  client.SetPlayerProperties(client.LocalActor(), table);
}
