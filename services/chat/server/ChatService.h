#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "services/chat/ChatMessages.h"
#include "services/chat/server/ChatOutbox.h"
#include "services/chat/server/ChatRateLimiter.h"
#include "services/chat/server/ChatServerSettings.h"
#include "services/common/ServiceTicket.h"

namespace services::chat {

// The chat rules without sockets: who is who, channels and their history, private
// messages, and friends' status. The transport feeds it connections and bytes with a
// millisecond clock and carries what it puts in the outbox. Not thread-safe: one thread
// drives it.
class ChatService {
 public:
  ChatService(ChatServerSettings settings, ChatOutbox& outbox);
  ChatService(const ChatService&) = delete;
  ChatService& operator=(const ChatService&) = delete;

  void OnConnect(ChatSessionId session, std::int64_t nowMs);
  void OnReceive(ChatSessionId session, std::string_view bytes, std::int64_t nowMs);
  // The transport lost the peer; unknown sessions are ignored.
  void OnDisconnect(ChatSessionId session);
  // The transport found the session sending a packet past the bound.
  void OnOversize(ChatSessionId session);
  // Closes connections that did not authenticate in time or whose ticket ran out, and warns
  // those whose ticket is about to.
  void Tick(std::int64_t nowMs);

  bool IsOnline(const std::string& userId) const;
  std::size_t SessionCount() const { return sessions_.size(); }
  std::size_t ChannelCount() const { return channels_.size(); }

 private:
  struct Session {
    std::int64_t connectedAtMs = 0;
    bool authenticated = false;
    std::string userId;
    std::set<std::string> channels;
    std::set<std::string> following;
    std::set<std::string> friends;  // backend ids, from the ticket
    std::int64_t ticketExpiresAt = 0;  // Unix seconds
    bool warned = false;
    ChatRateLimiter requests;
    ChatRateLimiter messages;
  };
  struct Channel {
    std::deque<std::pair<std::string, std::string>> history;  // sender, message
    std::set<ChatSessionId> subscribers;
  };

  void Drop(ChatSessionId session, ChatDisconnectCause cause);
  // Forgets the session; publishes offline when it was its user's live connection.
  void Remove(ChatSessionId session);
  void Send(ChatSessionId session, const ChatMessage& message);
  void SendError(ChatSessionId session, ChatErrorCode code);
  void PublishStatus(const std::string& userId, std::int32_t status);

  void HandleHello(ChatSessionId id, Session& session, const ChatHello& hello);
  void HandleSubscribe(ChatSessionId id, Session& session, const ChatSubscribe& request);
  void HandleUnsubscribe(ChatSessionId id, Session& session, const ChatUnsubscribe& request);
  void HandlePublish(ChatSessionId id, Session& session, const ChatPublish& request);
  void HandlePrivate(ChatSessionId id, Session& session, const ChatPrivateSend& request);
  void HandleAddFriends(ChatSessionId id, Session& session, const ChatAddFriends& request);
  void HandleRemoveFriends(ChatSessionId id, Session& session, const ChatRemoveFriends& request);
  void HandleRenew(ChatSessionId id, Session& session, const ChatRenew& request);
  std::optional<ServiceTicketClaims> VerifyTicket(const std::string& ticket) const;
  void Unfollow(ChatSessionId id, Session& session, const std::string& userId);
  // Finds or makes the channel, making room by forgetting one nobody is in; null when full.
  Channel* ChannelFor(const std::string& name);

  ChatServerSettings settings_;
  ChatOutbox& outbox_;
  std::map<ChatSessionId, Session> sessions_;
  std::map<std::string, ChatSessionId> users_;  // user id -> its live, authenticated session
  std::map<std::string, Channel> channels_;
  std::map<std::string, std::set<ChatSessionId>> followers_;  // user id -> sessions following it
  std::int64_t lastTicketCheckMs_ = 0;
};

}  // namespace services::chat
