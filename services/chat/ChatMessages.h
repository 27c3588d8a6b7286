/*
 * Plain data that passes between ChatCodec and the chat rules: the codec turns bytes into one
 * ChatMessage variant, and ChatService picks a handler by the type it holds. The types from
 * ChatHello to ChatRenew are requests to the server, which ends the connection when a client sends
 * one of the others. The defaulted comparisons go field by field, so two messages are equal when
 * all their fields are.
 */
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "services/chat/ChatProtocol.h"

namespace services::chat {

// The records of the chat wire, one per message kind. Senders and messages lists of one
// channel are parallel: entry i of each belongs together.

struct ChatHello {
  // HandleHello drops a client whose number differs from the server's, with AppMismatch.
  std::uint8_t protocolVersion = kProtocolVersion;
  std::string appId;
  std::string appVersion;
  std::string userId;
  std::string ticket;
  bool operator==(const ChatHello&) const = default;
};
struct ChatSubscribe {
  // Lines of past talk wanted for each channel; the server lowers it to its own maxHistory, and 0
  // asks for none.
  std::uint16_t historyLength = 0;
  std::vector<std::string> channels;
  bool operator==(const ChatSubscribe&) const = default;
};
struct ChatUnsubscribe {
  std::vector<std::string> channels;
  bool operator==(const ChatUnsubscribe&) const = default;
};
struct ChatPublish {
  std::string channel;
  std::string message;
  bool operator==(const ChatPublish&) const = default;
};
struct ChatPrivateSend {
  std::string target;
  std::string message;
  bool operator==(const ChatPrivateSend&) const = default;
};
struct ChatAddFriends {
  std::vector<std::string> userIds;
  bool operator==(const ChatAddFriends&) const = default;
};
struct ChatRemoveFriends {
  std::vector<std::string> userIds;
  bool operator==(const ChatRemoveFriends&) const = default;
};

// A good ticket gets no answer; a refused one brings a RenewRefused error and the old ticket stays
// in force.
struct ChatRenew {
  std::string ticket;
  bool operator==(const ChatRenew&) const = default;
};

struct ChatWelcome {
  std::string userId;
  bool operator==(const ChatWelcome&) const = default;
};
struct ChatSubscribedChannel {
  std::string channel;
  // When false the channel was not joined, and the server leaves both lists empty.
  bool ok = false;
  std::vector<std::string> senders;
  std::vector<std::string> messages;
  bool operator==(const ChatSubscribedChannel&) const = default;
};
struct ChatSubscribed {
  std::vector<ChatSubscribedChannel> channels;
  bool operator==(const ChatSubscribed&) const = default;
};
// Names the client was not subscribed to are left out, so the list can be shorter than the
// request, or empty.
struct ChatUnsubscribed {
  std::vector<std::string> channels;
  bool operator==(const ChatUnsubscribed&) const = default;
};
struct ChatChannelMessages {
  std::string channel;
  std::vector<std::string> senders;
  std::vector<std::string> messages;
  bool operator==(const ChatChannelMessages&) const = default;
};
struct ChatPrivateMessage {
  std::string sender;
  std::string message;
  // Built by PrivateChannelName, so both ends of a talk get the same name.
  std::string channel;
  bool operator==(const ChatPrivateMessage&) const = default;
};
struct ChatStatus {
  std::string user;
  std::int32_t status = kStatusOffline;
  bool gotMessage = false;
  std::string message;
  bool operator==(const ChatStatus&) const = default;
};
struct ChatError {
  ChatErrorCode code = ChatErrorCode::NotSubscribed;
  std::string detail;
  bool operator==(const ChatError&) const = default;
};

// One piece of a server message larger than a packet; the pieces follow each other from
// offset 0 up to the whole length, with nothing between them.
struct ChatFragment {
  std::int32_t totalLength = 0;
  std::int32_t offset = 0;
  std::string chunk;  // runs to the end of the packet
  bool operator==(const ChatFragment&) const = default;
};
struct ChatTicketExpiring {
  std::int32_t secondsLeft = 0;
  bool operator==(const ChatTicketExpiring&) const = default;
};

using ChatMessage =
    std::variant<ChatHello, ChatSubscribe, ChatUnsubscribe, ChatPublish, ChatPrivateSend, ChatAddFriends,
                 ChatRemoveFriends, ChatWelcome, ChatSubscribed, ChatUnsubscribed, ChatChannelMessages,
                 ChatPrivateMessage, ChatStatus, ChatError, ChatRenew, ChatFragment, ChatTicketExpiring>;

}  // namespace services::chat
