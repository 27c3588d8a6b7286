#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/rooms/server/RoomLimits.h"

namespace services::rooms {

struct RoomServerSettings {
  // The transport's most peers, less the few kept to tell refused connections why.
  static constexpr int kMaxPeers = 4064;

  std::string bindAddress = "127.0.0.1";
  int port = 0;  // 0 picks a free port
  // Verifies the backend's service tickets; the backend signs them with the same secret.
  std::string ticketSecret;
  // When set, clients must name this application; the version must always match.
  std::string appId;
  std::string appVersion = "1.32";
  // Transport hosts sharing the port, each on a thread of its own; the lobby stays one.
  int shards = 1;
  static constexpr int kMaxShards = 64;

  // Welcomed connections; past them a Hello is answered ServerFull.
  int maxClients = 4000;
  // Connections that have not been welcomed yet; a new one past this closes the oldest, so
  // that silent connections cannot keep players out.
  int maxPendingConnections = 64;
  // Connections from one network address; past them a connect gets no answer.
  int maxConnectionsPerAddress = 16;
  std::uint32_t helloTimeoutMs = 5000;
  // TicketExpiring is sent this long before the connection's ticket runs out.
  std::uint32_t ticketWarningSeconds = 60;
  std::size_t maxMessageBytes = 16 * 1024;
  std::size_t maxStreamBytes = 1200;
  int maxMessagesPerSecond = 200;  // bursts of twice as many pass
  std::size_t maxBytesPerSecond = 256 * 1024;
  RoomLimits rooms;

  // Unix seconds for ticket expiry; tests move time with it. Empty means the system clock.
  std::function<std::int64_t()> clock;

  // The development value of the ticket secret, the one the local backend signs with.
  static RoomServerSettings Defaults();

  // Applies a settings file's JSON object; false with `error` naming the first unknown or
  // mistyped field, nothing changed then.
  bool Apply(const nlohmann::json& json, std::string& error);
  bool ApplyFile(const std::string& path, std::string& error);
  std::vector<std::string> InsecureChoices() const;
  std::int64_t NowUnix() const;
};

}  // namespace services::rooms
