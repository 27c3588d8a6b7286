#include "services/rooms/server/RoomServerSettings.h"

#include "services/common/ServiceSettings.h"
#include "services/common/ServiceTicket.h"
#include "services/common/SettingsReader.h"

namespace services::rooms {

RoomServerSettings RoomServerSettings::Defaults() {
  RoomServerSettings s;
  s.ticketSecret = std::string(ServiceSettings::kDevTicketSecret);
  return s;
}

bool RoomServerSettings::Apply(const nlohmann::json& json, std::string& error) {
  RoomServerSettings next = *this;
  SettingsReader r(json, "", error);
  if (!r.Check()) return false;
  RoomLimits& l = next.rooms;
  const bool ok = r.Read("bindAddress", next.bindAddress) && r.Read("port", next.port) &&
                  r.Read("ticketSecret", next.ticketSecret) && r.Read("appId", next.appId) &&
                  r.Read("appVersion", next.appVersion) && r.Read("shards", next.shards) &&
                  r.Read("maxClients", next.maxClients) &&
                  r.Read("maxPendingConnections", next.maxPendingConnections) &&
                  r.Read("maxConnectionsPerAddress", next.maxConnectionsPerAddress) &&
                  r.Read("ticketWarningSeconds", next.ticketWarningSeconds) &&
                  r.Read("helloTimeoutMs", next.helloTimeoutMs) && r.Read("maxMessageBytes", next.maxMessageBytes) &&
                  r.Read("maxStreamBytes", next.maxStreamBytes) &&
                  r.Read("maxMessagesPerSecond", next.maxMessagesPerSecond) &&
                  r.Read("maxBytesPerSecond", next.maxBytesPerSecond) && r.Read("maxPlayersPerRoom", l.maxPlayers) &&
                  r.Read("maxRooms", l.maxRooms) && r.Read("maxPlayerTtlSeconds", l.maxPlayerTtlSeconds) &&
                  r.Read("maxBufferedRpcsPerRoom", l.maxBufferedRpcsPerRoom) &&
                  r.Read("maxBufferedBytesPerRoom", l.maxBufferedBytesPerRoom) &&
                  r.Read("maxBufferedRpcsPerSender", l.maxBufferedRpcsPerSender) &&
                  r.Read("maxBufferedBytesPerSender", l.maxBufferedBytesPerSender) &&
                  r.Read("reservationSeconds", l.reservationSeconds) &&
                  r.Read("maxViewsPerRoom", l.maxViewsPerRoom) && r.NoOthers();
  if (!ok) return false;
  if (next.port > 65535 || next.maxClients < 1 || l.maxPlayers < 1 || l.maxPlayers > 255) {
    error = "settings: port below 65536, maxClients at least 1 and maxPlayersPerRoom from 1 to 255";
    return false;
  }
  if (next.shards < 1 || next.shards > kMaxShards) {
    error = "settings: shards from 1 to " + std::to_string(kMaxShards);
    return false;
  }
  if (next.maxPendingConnections < 1 || next.maxConnectionsPerAddress < 1 ||
      next.maxClients + next.maxPendingConnections > kMaxPeers) {
    error = "settings: maxPendingConnections and maxConnectionsPerAddress at least 1, and maxClients + "
            "maxPendingConnections at most " + std::to_string(kMaxPeers);
    return false;
  }
  // Answers are cut into pieces of a reliable message's size, so it must hold one piece.
  if (next.maxMessageBytes < 1024 || next.maxMessageBytes > 1024 * 1024 || next.maxStreamBytes < 64 ||
      next.maxStreamBytes > 1200) {
    error = "settings: maxMessageBytes from 1024 to 1048576, maxStreamBytes from 64 to 1200";
    return false;
  }
  *this = std::move(next);
  return true;
}

bool RoomServerSettings::ApplyFile(const std::string& path, std::string& error) {
  const std::optional<nlohmann::json> json = ServiceSettings::ReadFile(path, error);
  return json && Apply(*json, error);
}

std::vector<std::string> RoomServerSettings::InsecureChoices() const {
  std::vector<std::string> warnings;
  ServiceSettings::AddCommonWarnings(ticketSecret, bindAddress, warnings);
  return warnings;
}

std::int64_t RoomServerSettings::NowUnix() const { return clock ? clock() : ServiceTicket::NowUnix(); }

}  // namespace services::rooms
