/*
 * Loads the chat server's settings from JSON, as a whole or not at all. ApplyFile reads the file
 * and hands it to Apply, which fills a copy field by field, checks the ranges and then replaces
 * the settings in one move. ChatServer and ChatService work with their own copies, so a later
 * Apply does not reach a running server.
 */
#include "services/chat/server/ChatServerSettings.h"

#include "services/common/ServiceSettings.h"
#include "services/common/SettingsReader.h"

#include <chrono>

namespace services::chat {
using Json = nlohmann::json;

ChatServerSettings ChatServerSettings::Defaults() {
  ChatServerSettings s;
  s.ticketSecret = std::string(ServiceSettings::kDevTicketSecret);
  return s;
}

bool ChatServerSettings::Apply(const Json& json, std::string& error) {
  // The readers write into this copy, so a bad field halfway through leaves the settings in force
  // as they were.
  ChatServerSettings next = *this;
  SettingsReader top(json, "", error);
  if (!top.Check()) return false;
  if (!(top.Read("port", next.port) && top.Read("bindAddress", next.bindAddress) &&
        top.Read("ticketSecret", next.ticketSecret) && top.Read("appId", next.appId) &&
        top.Read("appVersion", next.appVersion) && top.Read("maxClients", next.maxClients) &&
        top.Read("maxPendingConnections", next.maxPendingConnections) &&
        top.Read("maxConnectionsPerAddress", next.maxConnectionsPerAddress) &&
        top.Read("ticketWarningSeconds", next.ticketWarningSeconds)))
    return false;
  if (const Json* limits = top.Child("limits")) {
    SettingsReader r(*limits, "limits", error);
    ChatLimits& l = next.limits;
    if (!(r.Check() && r.Read("maxPacketBytes", l.maxPacketBytes) && r.Read("maxMessageBytes", l.maxMessageBytes) &&
          r.Read("maxChannelNameBytes", l.maxChannelNameBytes) && r.Read("maxUserIdBytes", l.maxUserIdBytes) &&
          r.Read("maxChannelsPerClient", l.maxChannelsPerClient) && r.Read("maxChannels", l.maxChannels) &&
          r.Read("maxHistory", l.maxHistory) && r.Read("maxFriends", l.maxFriends) &&
          r.Read("requestsPerSecond", l.requestsPerSecond) && r.Read("requestBurst", l.requestBurst) &&
          r.Read("messagesPerSecond", l.messagesPerSecond) && r.Read("messageBurst", l.messageBurst) &&
          r.Read("authTimeoutMs", l.authTimeoutMs) && r.NoOthers()))
      return false;
  }
  if (!top.NoOthers()) return false;
  // ChatServer::Start adds 31 spare peers to the sum, so 4064 brings it to 4095, ENet's highest
  // peer id.
  if (next.maxClients < 1 || next.maxPendingConnections < 1 || next.maxConnectionsPerAddress < 1 ||
      next.maxClients + next.maxPendingConnections > 4064) {
    error = "settings: maxClients, maxPendingConnections and maxConnectionsPerAddress must be at least 1, and "
            "maxClients + maxPendingConnections at most 4064";
    return false;
  }
  // Other limits are not bounded here; a negative one such as maxChannels passes, and ChatService
  // treats it as 0.
  if (next.limits.maxPacketBytes < 64 || next.limits.maxHistory > 1000) {
    error = "settings: limits.maxPacketBytes must be at least 64 and limits.maxHistory at most 1000";
    return false;
  }
  *this = std::move(next);
  return true;
}

bool ChatServerSettings::ApplyFile(const std::string& path, std::string& error) {
  const std::optional<Json> json = ServiceSettings::ReadFile(path, error);
  // A file that gives no JSON ends here, before Apply is called.
  return json && Apply(*json, error);
}

std::vector<std::string> ChatServerSettings::InsecureChoices() const {
  std::vector<std::string> warnings;
  ServiceSettings::AddCommonWarnings(ticketSecret, bindAddress, warnings);
  return warnings;
}

std::int64_t ChatServerSettings::Now() const {
  // Ticket expiry is compared in whole seconds, so an injected clock has to return Unix seconds,
  // not milliseconds.
  if (clock) return clock();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace services::chat
