#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/chat/ChatProtocol.h"

namespace services::chat {

// Bounds on what one client may send and what the server keeps. A burst of 0 turns that
// throttle off; a rate of 0 never refills its burst.
struct ChatLimits {
  std::size_t maxPacketBytes = kDefaultMaxPacketBytes;
  std::size_t maxMessageBytes = kDefaultMaxMessageBytes;
  std::size_t maxChannelNameBytes = kDefaultMaxChannelNameBytes;
  std::size_t maxUserIdBytes = kDefaultMaxUserIdBytes;
  int maxChannelsPerClient = 16;
  // Channels the server keeps history for; past it, a channel nobody is in gives way.
  int maxChannels = 1024;
  int maxHistory = kDefaultMaxHistory;
  int maxFriends = 200;
  // Every request spends one request token; publishes and private messages also spend a
  // message token.
  int requestsPerSecond = 20;
  int requestBurst = 60;
  int messagesPerSecond = 2;
  int messageBurst = 20;
  // A connection that has not said who it is by then is closed; 0 waits for ever.
  int authTimeoutMs = 10000;
};

struct ChatServerSettings {
  std::uint16_t port = 0;  // 0 picks a free port
  std::string bindAddress = "127.0.0.1";
  // Checks the tickets the game backend issues; the same secret as the backend's.
  std::string ticketSecret;
  // When set, clients must name this application; the version must always match.
  std::string appId;
  std::string appVersion = "1.32";
  // Authenticated connections; past them a Hello is answered with ServerFull.
  int maxClients = 1024;
  // Connections that have not said Hello yet; a new one past this closes the oldest with
  // ServerFull, so that silent connections cannot keep players out.
  int maxPendingConnections = 64;
  // Connections from one network address; past them a connect gets no answer.
  int maxConnectionsPerAddress = 16;
  // TicketExpiring is sent this long before a connection's ticket runs out.
  int ticketWarningSeconds = 60;
  ChatLimits limits;

  // Unix seconds for ticket expiry; tests move time with it. Empty means the system clock.
  std::function<std::int64_t()> clock;

  // The development default of the ticket secret, the one the local backend starts with.
  static ChatServerSettings Defaults();

  // Applies a settings file's JSON object over these settings. False with `error` naming
  // the first unknown or mistyped field; nothing is changed then.
  bool Apply(const nlohmann::json& json, std::string& error);
  bool ApplyFile(const std::string& path, std::string& error);

  // One warning for every insecure choice still in force: the built-in secret, a bind
  // address other than loopback.
  std::vector<std::string> InsecureChoices() const;

  std::int64_t Now() const;
};

}  // namespace services::chat
