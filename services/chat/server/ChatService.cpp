/*
 * Applies the chat rules apart from the network: the transport reports connects, packets,
 * disconnects and ticks, and answers leave through the outbox. A session starts unauthenticated,
 * passes HandleHello once, and from then on OnReceive dispatches its requests by type. Sessions,
 * users, channels and followers refer to each other by id and name, so Remove clears a leaving
 * session out of all of them, and Drop adds the notice to the peer. Nothing here locks; ChatServer
 * makes all calls from its service thread.
 */
#include "services/chat/server/ChatService.h"

#include <algorithm>
#include <vector>

#include "services/chat/ChatCodec.h"
#include "services/chat/ChatNames.h"
#include "services/common/ServiceTicket.h"

namespace services::chat {

// Stores the outbox without calling it: the server's Transport passes itself in while it is still
// being constructed. The outbox must outlive the service.
ChatService::ChatService(ChatServerSettings settings, ChatOutbox& outbox)
    : settings_(std::move(settings)), outbox_(outbox) {}

void ChatService::OnConnect(ChatSessionId id, std::int64_t nowMs) {
  const ChatLimits& limits = settings_.limits;
  Session session;
  session.connectedAtMs = nowMs;
  // Both buckets start full, so a new client can spend its whole burst at once.
  session.requests = ChatRateLimiter(limits.requestsPerSecond, limits.requestBurst, nowMs);
  session.messages = ChatRateLimiter(limits.messagesPerSecond, limits.messageBurst, nowMs);
  sessions_[id] = std::move(session);
  // Connections that have not said who they are hold only their own share of the server;
  // the one waiting longest gives way, since a real client says Hello at once.
  std::size_t pending = 0;
  ChatSessionId oldest = 0;
  std::int64_t oldestMs = 0;
  for (const auto& [other, s] : sessions_) {
    if (s.authenticated) continue;
    ++pending;
    // An id of 0 stands for "none found yet", which works because the transport numbers sessions
    // from 1. On equal times the one met first stays the choice.
    if (oldest == 0 || s.connectedAtMs < oldestMs) {
      oldest = other;
      oldestMs = s.connectedAtMs;
    }
  }
  // The new session is already in the count: with a limit of 64, the 65th silent connection pushes
  // out the one that has waited longest.
  if (pending > static_cast<std::size_t>(std::max(settings_.maxPendingConnections, 1))) {
    Remove(oldest);
    outbox_.DisconnectNow(oldest, ChatDisconnectCause::ServerFull);
  }
}

// The session may have been dropped earlier in the same transport step, in which case there is
// nothing left to do.
void ChatService::OnOversize(ChatSessionId id) {
  if (sessions_.contains(id)) Drop(id, ChatDisconnectCause::TooLarge);
}

// Checks run from cheap to costly: size, then the request token, then decoding, so a client over
// its rate costs no decoding. A failure in any of them ends the connection. With the default burst
// of 60, the 61st packet within the same millisecond as the connect is dropped.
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
  // Publishes and private messages have paid a request token above and pay a message token as
  // well.
  if (std::holds_alternative<ChatPublish>(*message) || std::holds_alternative<ChatPrivateSend>(*message)) {
    if (!session.messages.Take(nowMs)) return Drop(id, ChatDisconnectCause::RateExceeded);
  }
  // A message type without a branch of its own falls to the last one and ends the connection, so a
  // new client request needs its line here.
  std::visit(
      [&](const auto& m) {
        using T = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<T, ChatSubscribe>) HandleSubscribe(id, session, m);
        else if constexpr (std::is_same_v<T, ChatUnsubscribe>) HandleUnsubscribe(id, session, m);
        else if constexpr (std::is_same_v<T, ChatPublish>) HandlePublish(id, session, m);
        else if constexpr (std::is_same_v<T, ChatPrivateSend>) HandlePrivate(id, session, m);
        else if constexpr (std::is_same_v<T, ChatAddFriends>) HandleAddFriends(id, session, m);
        else if constexpr (std::is_same_v<T, ChatRemoveFriends>) HandleRemoveFriends(id, session, m);
        else if constexpr (std::is_same_v<T, ChatRenew>) HandleRenew(id, session, m);
        // A second hello, or a kind only the server sends.
        else Drop(id, ChatDisconnectCause::ProtocolViolation);
      },
      *message);
}

// The peer is already gone, so the session is removed without a call to Disconnect. After a Drop
// the id is unknown here and nothing happens.
void ChatService::OnDisconnect(ChatSessionId id) {
  if (sessions_.contains(id)) Remove(id);
}

void ChatService::Tick(std::int64_t nowMs) {
  // Ids are collected first and dropped after the loop, because Drop erases from the map being
  // walked. The expired tickets below are handled the same way.
  std::vector<ChatSessionId> late;
  if (settings_.limits.authTimeoutMs > 0)
    for (const auto& [id, session] : sessions_)
      if (!session.authenticated && nowMs - session.connectedAtMs >= settings_.limits.authTimeoutMs) late.push_back(id);
  for (const ChatSessionId id : late) Drop(id, ChatDisconnectCause::AuthTimeout);

  // Ticket expiry counts in seconds, so looking once a second is enough. nowMs is used for this
  // spacing alone; expiry itself is judged by the settings' clock.
  if (nowMs - lastTicketCheckMs_ < 1000) return;
  lastTicketCheckMs_ = nowMs;
  const std::int64_t unix = settings_.Now();
  std::vector<ChatSessionId> expired;
  for (auto& [id, session] : sessions_) {
    if (!session.authenticated) continue;
    // For a ticket that runs out at 1000 with a warning time of 60, the warning goes out from 940
    // on and the drop comes at 1000, not 1001.
    if (session.ticketExpiresAt <= unix) {
      expired.push_back(id);
    } else if (!session.warned && session.ticketExpiresAt - unix <= settings_.ticketWarningSeconds) {
      // One warning for each ticket; HandleRenew clears the flag so that the renewed ticket gets
      // its own.
      session.warned = true;
      Send(id, ChatTicketExpiring{static_cast<std::int32_t>(session.ticketExpiresAt - unix)});
    }
  }
  for (const ChatSessionId id : expired) Drop(id, ChatDisconnectCause::TicketExpired);
}

// Shared by HandleHello and HandleRenew, so both accept the same tickets. With an empty appId the
// ticket's application is not compared.
std::optional<ServiceTicketClaims> ChatService::VerifyTicket(const std::string& ticket) const {
  auto claims = ServiceTicket::Verify(ticket, settings_.ticketSecret, settings_.Now(), ServiceTicket::kChat);
  // A ticket the backend of another application issued does not open this one.
  if (claims && !settings_.appId.empty() && claims->app != settings_.appId) return std::nullopt;
  return claims;
}

void ChatService::HandleRenew(ChatSessionId id, Session& session, const ChatRenew& request) {
  const auto claims = VerifyTicket(request.ticket);
  std::string_view backendId, name;
  // The result needs no check: HandleHello let this user id in only after splitting it.
  ChatNames::SplitUserId(session.userId, backendId, name);
  // The ticket must be for the same player. A refusal leaves the connection, its old expiry and
  // its friends as they were.
  if (!claims || claims->playerId != backendId) return SendError(id, ChatErrorCode::RenewRefused);
  // A renewal cannot shorten the time: holding 5000 and sending a ticket that ends at 4000 keeps
  // 5000.
  session.ticketExpiresAt = std::max(session.ticketExpiresAt, claims->expiresAt);
  session.warned = false;
  // The backend's friends as they are now: whoever is no longer one is no longer followed.
  session.friends = std::set<std::string>(claims->friends.begin(), claims->friends.end());
  // Holds copies, since Unfollow erases from the set walked here and still uses the id it was
  // given after erasing it.
  std::vector<std::string> gone;
  for (const auto& followed : session.following) {
    std::string_view friendId, friendName;
    if (!ChatNames::SplitUserId(followed, friendId, friendName) || !session.friends.contains(std::string(friendId)))
      gone.push_back(followed);
  }
  for (const auto& followed : gone) Unfollow(id, session, followed);
}

// Keeps both directions in step: what the session follows, and who follows the user. An entry
// without followers is erased, so followers_ does not collect ids nobody watches.
void ChatService::Unfollow(ChatSessionId id, Session& session, const std::string& userId) {
  if (!session.following.erase(userId)) return;
  const auto entry = followers_.find(userId);
  if (entry == followers_.end()) return;
  entry->second.erase(id);
  if (entry->second.empty()) followers_.erase(entry);
}

bool ChatService::IsOnline(const std::string& userId) const { return users_.contains(userId); }

// Destroys the session, so a Session reference the caller holds is dead afterwards; the handlers
// return right after dropping their own session. Remove comes first because the outbox expects the
// session to be gone already.
void ChatService::Drop(ChatSessionId id, ChatDisconnectCause cause) {
  Remove(id);
  outbox_.Disconnect(id, cause);
}

void ChatService::Remove(ChatSessionId id) {
  const auto it = sessions_.find(id);
  if (it == sessions_.end()) return;
  Session& session = it->second;
  // The channel itself stays with its history, even when empty, until ChannelFor needs the room.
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
  // A copy, because the session that owns the id is erased before the status is published.
  std::string wentOffline;
  const auto user = users_.find(session.userId);
  // Only the session that users_ names for this player may report it offline. One that never
  // authenticated, or was replaced by a newer connection, leaves silently.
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
  // Encoded once and sent to each follower as the same bytes; with no followers nothing is
  // encoded.
  const auto entry = followers_.find(userId);
  if (entry == followers_.end()) return;
  const std::string bytes = ChatCodec::Encode(ChatStatus{userId, status, false, {}});
  for (const ChatSessionId follower : entry->second) outbox_.Send(follower, bytes);
}

// Every refusal comes before the session or users_ is changed, so a dropped newcomer leaves the
// player's existing connection alone.
void ChatService::HandleHello(ChatSessionId id, Session& session, const ChatHello& hello) {
  if (hello.protocolVersion != kProtocolVersion || hello.appVersion != settings_.appVersion ||
      (!settings_.appId.empty() && hello.appId != settings_.appId))
    return Drop(id, ChatDisconnectCause::AppMismatch);
  const auto claims = VerifyTicket(hello.ticket);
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
  // A player already online passes even on a full server, because the new connection takes the old
  // one's place and the count stays the same.
  if (!users_.contains(userId) && users_.size() >= static_cast<std::size_t>(std::max(settings_.maxClients, 1)))
    return Drop(id, ChatDisconnectCause::ServerFull);
  session.authenticated = true;
  session.userId = userId;
  session.ticketExpiresAt = claims->expiresAt;
  session.friends = std::set<std::string>(claims->friends.begin(), claims->friends.end());
  if (const auto previous = users_.find(userId); previous != users_.end()) {
    const ChatSessionId old = previous->second;
    // Unmapped first, so that its leaving does not report the player offline.
    users_.erase(previous);
    Drop(old, ChatDisconnectCause::Replaced);
  }
  // Followers hear Online again when a connection is replaced, with no Offline in between.
  users_[userId] = id;
  Send(id, ChatWelcome{userId});
  PublishStatus(userId, kStatusOnline);
}

// Finds or creates a channel; null when the table is full and every channel has a subscriber. A
// maxChannels of 0 therefore refuses all channels.
ChatService::Channel* ChatService::ChannelFor(const std::string& name) {
  if (const auto it = channels_.find(name); it != channels_.end()) return &it->second;
  if (channels_.size() >= static_cast<std::size_t>(std::max(settings_.limits.maxChannels, 0))) {
    // Takes the first empty channel in the container's order, not the one idle longest, and its
    // history goes with it.
    const auto idle = std::find_if(channels_.begin(), channels_.end(),
                                   [](const auto& entry) { return entry.second.subscribers.empty(); });
    if (idle == channels_.end()) return nullptr;
    channels_.erase(idle);
  }
  return &channels_[name];
}

// Sends one answer with an entry for each name, in the order asked; refused names come back with
// ok false. Asking again for a joined channel succeeds and sends its history again.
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
    // A channel already joined does not count as a new one, so it passes at the client's channel
    // limit too.
    if (ChatNames::IsPublicChannelName(name, limits.maxChannelNameBytes) && (known || session.channels.size() < maxChannels))
      channel = ChannelFor(name);
    if (channel) {
      entry.ok = true;
      // Done before the next name is looked at, so that ChannelFor cannot evict this channel as
      // empty within the same request.
      channel->subscribers.insert(id);
      session.channels.insert(name);
      // Keeps the newest lines: of 30 stored with 10 asked for, 20 are skipped; with 50 asked for,
      // none are. The min keeps the subtraction from going below zero.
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
    // Names not joined are passed over, and a name listed twice is reported once. The answer is
    // sent even when it is empty.
    if (!session.channels.erase(name)) continue;
    if (const auto channel = channels_.find(name); channel != channels_.end()) channel->second.subscribers.erase(id);
    answer.channels.push_back(name);
  }
  Send(id, answer);
}

void ChatService::HandlePublish(ChatSessionId id, Session& session, const ChatPublish& request) {
  // Too long a message ends the connection, while a missing subscription below brings an error and
  // the client stays.
  if (request.message.size() > settings_.limits.maxMessageBytes) return Drop(id, ChatDisconnectCause::TooLarge);
  const auto channel = channels_.find(request.channel);
  if (!session.channels.contains(request.channel) || channel == channels_.end())
    return SendError(id, ChatErrorCode::NotSubscribed);
  auto& history = channel->second.history;
  // Added first and trimmed after: with a maxHistory of 100 the 101st line pushes out the oldest,
  // and with 0 the line is sent on but not kept.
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
  // Private messages are not stored, so one for an absent player comes back as an error.
  if (target == users_.end()) return SendError(id, ChatErrorCode::TargetOffline);
  const std::string bytes = ChatCodec::Encode(
      ChatPrivateMessage{session.userId, request.message, ChatNames::PrivateChannelName(session.userId, request.target)});
  // The sender gets the same bytes as an echo; whoever writes to their own id gets them once.
  if (target->second != id) outbox_.Send(target->second, bytes);
  outbox_.Send(id, bytes);
}

// Follows each listed friend and answers with the current status; PublishStatus reports later
// changes. Offline friends can be followed too.
void ChatService::HandleAddFriends(ChatSessionId id, Session& session, const ChatAddFriends& request) {
  const auto maxFriends = static_cast<std::size_t>(std::max(settings_.limits.maxFriends, 0));
  bool tooMany = false, notFriend = false;
  for (const auto& friendId : request.userIds) {
    if (friendId.empty() || friendId.size() > settings_.limits.maxUserIdBytes) continue;
    // Online status is told only to the player's friends as the backend knows them.
    std::string_view backendId, name;
    if (!ChatNames::SplitUserId(friendId, backendId, name) || !session.friends.contains(std::string(backendId))) {
      notFriend = true;
      continue;
    }
    // An id followed already takes no new place and gets its status again, even at the limit. At
    // 199 of 200, the first of two new ids is followed and the second sets tooMany.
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
  // Sent at most once for a request, after the statuses, however many ids were refused.
  if (tooMany) SendError(id, ChatErrorCode::TooManyFriends);
  if (notFriend) SendError(id, ChatErrorCode::NotAFriend);
}

void ChatService::HandleRemoveFriends(ChatSessionId id, Session& session, const ChatRemoveFriends& request) {
  // Ids that were not followed are ignored, and the client gets no answer.
  for (const auto& friendId : request.userIds) Unfollow(id, session, friendId);
}

}  // namespace services::chat
