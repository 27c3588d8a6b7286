#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "services/chat/ChatProtocol.h"

namespace services::chat {

enum class ChatClientState { Disconnected, Connecting, Authenticating, Connected };
enum class ChatDebugLevel { Error, Warning, Info };

std::string_view ToString(ChatClientState state);
std::string_view ToString(ChatDebugLevel level);

// What the chat client reports. Every notice runs on the thread that calls
// ChatClient::Service (or Connect / Disconnect), never on another.
class ChatClientListener {
 public:
  virtual ~ChatClientListener() = default;

  virtual void DebugReturn(ChatDebugLevel /*level*/, const std::string& /*message*/) {}
  virtual void OnChatStateChange(ChatClientState /*state*/) {}
  virtual void OnConnected() {}
  virtual void OnDisconnected(ChatDisconnectCause /*cause*/) {}
  virtual void OnGetMessages(const std::string& /*channelName*/, const std::vector<std::string>& /*senders*/,
                             const std::vector<std::string>& /*messages*/) {}
  virtual void OnPrivateMessage(const std::string& /*sender*/, const std::string& /*message*/,
                                const std::string& /*channelName*/) {}
  virtual void OnStatusUpdate(const std::string& /*user*/, std::int32_t /*status*/, bool /*gotMessage*/,
                              const std::string& /*message*/) {}
  virtual void OnSubscribed(const std::vector<std::string>& /*channels*/, const std::vector<bool>& /*results*/) {}
  virtual void OnUnsubscribed(const std::vector<std::string>& /*channels*/) {}
  // The connection's ticket runs out in this many seconds: fetch a new one from the backend
  // and pass it to ChatClient::RenewTicket, or the server ends the connection (TicketExpired).
  virtual void OnTicketExpiring(std::int32_t /*secondsLeft*/) {}
};

}  // namespace services::chat
