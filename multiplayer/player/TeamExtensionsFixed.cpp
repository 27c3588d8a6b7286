/*
 * Keeps a player's team as a byte in the player's room properties, and writes it only while the
 * client is connected and ready.
 */
#include "multiplayer/player/TeamExtensionsFixed.h"

#include "engine/Log.h"
#include "multiplayer/CustomProperties.h"
#include "multiplayer/MatchOptions.h"
#include "multiplayer/RoomConnection.h"
#include "services/rooms/RoomClient.h"

#include <string>

std::uint8_t TeamExtensionsFixed::GetCustomTeam(const services::rooms::RoomMember& player) {
  const services::rooms::Value* value = services::rooms::FindProperty(player.properties, CustomProperties::PLAYER_TEAM);
  const std::uint8_t* team = value ? std::get_if<std::uint8_t>(value) : nullptr;
  return team ? *team : 0;
}

void TeamExtensionsFixed::SetCustomTeam(const services::rooms::RoomMember& player, std::uint8_t team) {
  services::rooms::RoomClient& client = RoomConnection::Client();
  if (!client.IsConnectedAndReady()) {
    engine::Log::Warning("JoinTeam was called in state: " + std::string(services::rooms::ClientStateName(client.State())) + ". Not connectedAndReady.");
    return;
  }
  // An unchanged team ends here, which saves a needless property update.
  if (MatchOptions::GetTeam(player) == team) return;
  // The change is made in a copy and sent as a whole table, so the other properties go along and
  // the member passed in is not altered.
  services::rooms::PropertyTable table = player.properties;
  services::rooms::SetProperty(table, CustomProperties::PLAYER_TEAM, team);
  client.SetPlayerProperties(player.actor, table);
}
