/*
 * Registers the flag calls with an existing room client when the scene starts, and supplies the
 * flag spawning hook unless one is already set.
 */
#include "multiplayer/flags/FlagRoomLink.h"

#include "multiplayer/NetworkManager.h"
#include "multiplayer/RoomConnection.h"
#include "multiplayer/flags/TeamFlag.h"
#include "multiplayer/player/RemotePlayer.h"

void FlagRoomLink::Start() {
  if (!RoomConnection::HasClient()) return;
  services::rooms::RoomClient& client = RoomConnection::Client();
  TeamFlag::RegisterRoomCalls(client);
  RemotePlayer::RegisterFlagCalls(client);
  NetworkManager::MatchHooks& hooks = NetworkManager::Hooks();
  if (!hooks.spawnCTFFlags) hooks.spawnCTFFlags = [] { TeamFlag::SpawnCTFFlags(); };
}
