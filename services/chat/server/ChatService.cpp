#include "services/chat/server/ChatService.h"

#include <algorithm>
#include <vector>

#include "services/chat/ChatCodec.h"
#include "services/chat/ChatNames.h"
#include "services/common/ServiceTicket.h"

namespace services::chat {

ChatService::ChatService(ChatServerSettings settings, ChatOutbox& outbox)
    : settings_(std::move(settings)), outbox_(outbox) {}

void ChatService::OnConnect(ChatSessionId id, std::int64_t nowMs) {
  const ChatLimits& limits = settings_.limits;
  Session session;
  session.connectedAtMs = nowMs;
  session.requests = ChatRateLimiter(limits.requestsPerSecond, limits.requestBurst, nowMs);
  session.messages = ChatRateLimiter(limits.messagesPerSecond, limits.messageBurst, nowMs);
  sessions_[id] = std::move(session);
}

void ChatService::OnReceive(ChatSessionId id, std::string_view bytes, std::int64_t nowMs) {
  const auto it = sessions_.find(id);
  if (it == sessions_.end()) return;
  Session& session = it->second;
  if (bytes.size() > settings_.limits.maxPacketBytes) return Drop(id, ChatDisconnectCause::TooLarge);
  if (!session.requests.Take(nowMs)) return Drop(id, ChatDisconnectCause::RateExceeded);
  const auto message = ChatCodec::Decode(bytes);
  if (!message) return Drop(id, ChatDisconnectCause::Malformed);

  if (!session.authenticated) {
    if (const auto* hello = std::get_if<ChatHello>(&*message)) return HandleHello(id, session, *hello);
    return Drop(id, ChatDisconnectCause::ProtocolViolation);
  }
  if (std::holds_alternative<ChatPublish>(*message) || std::holds_alternative<ChatPrivateSend>(*message)) {
    if (!session.messages.Take(nowMs)) return Drop(id, ChatDisconnectCause::RateExceeded);
  }
  std::visit(
      [&](const auto& m) {
        using T = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<T, ChatSubscribe>) HandleSubscribe(id, session, m);
        else if constexpr (std::is_same_v<T, ChatUnsubscribe>) HandleUnsubscribe(id, session, m);
        else if constexpr (std::is_same_v<T, ChatPublish>) HandlePublish(id, session, m);
        else if constexpr (std::is_same_v<T, ChatPrivateSend>) HandlePrivate(id, session, m);
        else if constexpr (std::is_same_v<T, ChatAddFriends>) HandleAddFriends(id, session, m);
        else if constexpr (std::is_same_v<T, ChatRemoveFriends>) HandleRemoveFriends(id, session, m);
        // A second hello, or a kind only the server sends.
        else Drop(id, ChatDisconnectCause::ProtocolViolation);
      },
      *message);
}

void ChatService::OnDisconnect(ChatSessionId id) {
  if (sessions_.contains(id)) Remove(id);
}

void ChatService::Tick(std::int64_t nowMs) {
  if (settings_.limits.authTimeoutMs <= 0) return;
  std::vector<ChatSessionId> late;
  for (const auto& [id, session] : sessions_)
    if (!session.authenticated && nowMs - session.connectedAtMs >= settings_.limits.authTimeoutMs) late.push_back(id);
  for (const ChatSessionId id : late) Drop(id, ChatDisconnectCause::AuthTimeout);
}

bool ChatService::IsOnline(const std::string& userId) const { return users_.contains(userId); }

void ChatService::Drop(ChatSessionId id, ChatDisconnectCause cause) {
  Remove(id);
  outbox_.Disconnect(id, cause);
}

void ChatService::Remove(ChatSessionId id) {
  const auto it = sessions_.find(id);
  if (it == sessions_.end()) return;
  Session& session = it->second;
  for (const auto& name : session.channels) {
    const auto channel = channels_.find(name);
    if (channel != channels_.end()) channel->second.subscribers.erase(id);
  }
  for (const auto& followed : session.following) {
    const auto entry = followers_.find(followed);
    if (entry == followers_.end()) continue;
    entry->second.erase(id);
    if (entry->second.empty()) followers_.erase(entry);
  }
  std::string wentOffline;
  const auto user = users_.find(session.userId);
  if (session.authenticated && user != users_.end() && user->second == id) {
    users_.erase(user);
    wentOffline = session.userId;
  }
  sessions_.erase(it);
  if (!wentOffline.empty()) PublishStatus(wentOffline, kStatusOffline);
}

void ChatService::Send(ChatSessionId id, const ChatMessage& message) { outbox_.Send(id, ChatCodec::Encode(message)); }

void ChatService::SendError(ChatSessionId id, ChatErrorCode code) {
  Send(id, ChatError{code, std::string(ToString(code))});
}

void ChatService::PublishStatus(const std::string& userId, std::int32_t status) {
  const auto entry = followers_.find(userId);
  if (entry == followers_.end()) return;
  const std::string bytes = ChatCodec::Encode(ChatStatus{userId, status, false, {}});
  for (const ChatSessionId follower : entry->second) outbox_.Send(follower, bytes);
}

void ChatService::HandleHello(ChatSessionId id, Session& session, const ChatHello& hello) {
  if (hello.protocolVersion != kProtocolVersion || hello.appVersion != settings_.appVersion ||
      (!settings_.appId.empty() && hello.appId != settings_.appId))
    return Drop(id, ChatDisconnectCause::AppMismatch);
  const auto claims = ServiceTicket::Verify(hello.ticket, settings_.ticketSecret, settings_.Now());
  if (!claims) return Drop(id, ChatDisconnectCause::BadTicket);
  std::string_view backendId, name;
  if (hello.userId.size() > settings_.limits.maxUserIdBytes || !ChatNames::SplitUserId(hello.userId, backendId, name) ||
      !ChatNames::IsNameFormValid(name))
    return Drop(id, ChatDisconnectCause::BadName);
  // The id is the ticket's player under the cleaned form of the ticket's name, so a client
  // can neither speak for another player nor take a name the backend did not give it.
  if (hello.userId != ChatNames::UserId(claims->playerId, ChatNames::CleanName(claims->displayName)))
    return Drop(id, ChatDisconnectCause::ForgedUserId);

  const std::string userId = hello.userId;
  session.authenticated = true;
  session.userId = userId;
  if (const auto previous = users_.find(userId); previous != users_.end()) {
    const ChatSessionId old = previous->second;
    // Unmapped first, so that its leaving does not report the player offline.
    users_.erase(previous);
    Drop(old, ChatDisconnectCause::Replaced);
  }
  users_[userId] = id;
  Send(id, ChatWelcome{userId});
  PublishStatus(userId, kStatusOnline);
}

ChatService::Channel* ChatService::ChannelFor(const std::string& name) {
  if (const auto it = channels_.find(name); it != channels_.end()) return &it->second;
  if (channels_.size() >= static_cast<std::size_t>(std::max(settings_.limits.maxChannels, 0))) {
    const auto idle = std::find_if(channels_.begin(), channels_.end(),
                                   [](const auto& entry) { return entry.second.subscribers.empty(); });
    if (idle == channels_.end()) return nullptr;
    channels_.erase(idle);
  }
  return &channels_[name];
}

void ChatService::HandleSubscribe(ChatSessionId id, Session& session, const ChatSubscribe& request) {
  const ChatLimits& limits = settings_.limits;
  const std::size_t history = std::min<std::size_t>(request.historyLength, static_cast<std::size_t>(std::max(limits.maxHistory, 0)));
  const auto maxChannels = static_cast<std::size_t>(std::max(limits.maxChannelsPerClient, 0));
  ChatSubscribed answer;
  for (const auto& name : request.channels) {
    ChatSubscribedChannel entry;
    entry.channel = name;
    const bool known = session.channels.contains(name);
    Channel* channel = nullptr;
    if (ChatNames::IsPublicChannelName(name, limits.maxChannelNameBytes) && (known || session.channels.size() < maxChannels))
      channel = ChannelFor(name);
    if (channel) {
      entry.ok = true;
      channel->subscribers.insert(id);
      session.channels.insert(name);
      const std::size_t skip = channel->history.size() - std::min(history, channel->history.size());
      for (auto line = channel->history.begin() + static_cast<std::ptrdiff_t>(skip); line != channel->history.end(); ++line) {
        entry.senders.push_back(line->first);
        entry.messages.push_back(line->second);
      }
    }
    answer.channels.push_back(std::move(entry));
  }
  Send(id, answer);
}

void ChatService::HandleUnsubscribe(ChatSessionId id, Session& session, const ChatUnsubscribe& request) {
  ChatUnsubscribed answer;
  for (const auto& name : request.channels) {
    if (!session.channels.erase(name)) continue;
    if (const auto channel = channels_.find(name); channel != channels_.end()) channel->second.subscribers.erase(id);
    answer.channels.push_back(name);
  }
  Send(id, answer);
}

void ChatService::HandlePublish(ChatSessionId id, Session& session, const ChatPublish& request) {
  if (request.message.size() > settings_.limits.maxMessageBytes) return Drop(id, ChatDisconnectCause::TooLarge);
  const auto channel = channels_.find(request.channel);
  if (!session.channels.contains(request.channel) || channel == channels_.end())
    return SendError(id, ChatErrorCode::NotSubscribed);
  auto& history = channel->second.history;
  history.emplace_back(session.userId, request.message);
  while (history.size() > static_cast<std::size_t>(std::max(settings_.limits.maxHistory, 0))) history.pop_front();
  // The sender is among the subscribers, so it gets its own line back as the others do.
  const std::string bytes = ChatCodec::Encode(ChatChannelMessages{request.channel, {session.userId}, {request.message}});
  for (const ChatSessionId subscriber : channel->second.subscribers) outbox_.Send(subscriber, bytes);
}

void ChatService::HandlePrivate(ChatSessionId id, Session& session, const ChatPrivateSend& request) {
  if (request.message.size() > settings_.limits.maxMessageBytes) return Drop(id, ChatDisconnectCause::TooLarge);
  std::string_view backendId, name;
  if (request.target.size() > settings_.limits.maxUserIdBytes || !ChatNames::SplitUserId(request.target, backendId, name) ||
      backendId.empty())
    return SendError(id, ChatErrorCode::BadTarget);
  const auto target = users_.find(request.target);
  if (target == users_.end()) return SendError(id, ChatErrorCode::TargetOffline);
  const std::string bytes = ChatCodec::Encode(
      ChatPrivateMessage{session.userId, request.message, ChatNames::PrivateChannelName(session.userId, request.target)});
  if (target->second != id) outbox_.Send(target->second, bytes);
  outbox_.Send(id, bytes);
}

void ChatService::HandleAddFriends(ChatSessionId id, Session& session, const ChatAddFriends& request) {
  const auto maxFriends = static_cast<std::size_t>(std::max(settings_.limits.maxFriends, 0));
  bool tooMany = false;
  for (const auto& friendId : request.userIds) {
    if (friendId.empty() || friendId.size() > settings_.limits.maxUserIdBytes) continue;
    if (!session.following.contains(friendId)) {
      if (session.following.size() >= maxFriends) {
        tooMany = true;
        continue;
      }
      session.following.insert(friendId);
      followers_[friendId].insert(id);
    }
    Send(id, ChatStatus{friendId, IsOnline(friendId) ? kStatusOnline : kStatusOffline, false, {}});
  }
  if (tooMany) SendError(id, ChatErrorCode::TooManyFriends);
}

void ChatService::HandleRemoveFriends(ChatSessionId id, Session& session, const ChatRemoveFriends& request) {
  for (const auto& friendId : request.userIds) {
    if (!session.following.erase(friendId)) continue;
    const auto entry = followers_.find(friendId);
    if (entry == followers_.end()) continue;
    entry->second.erase(id);
    if (entry->second.empty()) followers_.erase(entry);
  }
}

}  // namespace services::chat
