/*
 * Runs a chat connection over ENet, driven by repeated calls to Service. Connect starts the
 * transport, the connect event sends the hello, and the welcome moves the state to Connected,
 * after which requests are accepted. Incoming packets pass through Decode, Assemble, Answered and
 * Handle, which updates the channels and then tells the listener. Listener callbacks run inside
 * these steps and may close or reopen the connection, so generation_ marks which connection a step
 * belongs to. In lockstep mode awaited_ holds the kinds of answer still owed, and Service waits a
 * limited time for them.
 */
#include "services/chat/ChatClient.h"

#include <algorithm>

#include <enet/enet.h>

#include "services/chat/ChatCodec.h"
#include "services/chat/ChatNames.h"

namespace services::chat {

namespace {

// The position of a message kind in the message variant, which is what a decoded message
// tells its kind by.
template <class T, std::size_t I = 0>
constexpr std::size_t variant_index() {
  // A type that is not in the variant does not compile, since the index runs past the last
  // alternative.
  if constexpr (std::is_same_v<std::variant_alternative_t<I, ChatMessage>, T>) return I;
  else return variant_index<T, I + 1>();
}

}  // namespace

void ChatClient::HostDeleter::operator()(_ENetHost* host) const { enet_host_destroy(host); }

ChatClient::ChatClient(ChatClientListener& listener) : listener_(listener) {}

ChatClient::~ChatClient() {
  // The peers live in memory owned by their hosts, which are still alive while the destructor body
  // runs. This form of goodbye is sent at once and does not wait for an acknowledgement.
  if (peer_) enet_peer_disconnect_now(peer_, 0);
  for (const auto& closing : closing_) enet_peer_disconnect_now(closing.peer, 0);
}

void ChatClient::SetServer(std::string host, std::uint16_t port) {
  host_ = std::move(host);
  port_ = port;
}

bool ChatClient::Connect(const std::string& appId, const std::string& appVersion, const std::string& userId,
                         const std::string& ticket) {
  if (state_ != ChatClientState::Disconnected) return false;
  std::string_view backendId, name;
  if (userId.size() > kDefaultMaxUserIdBytes || !ChatNames::SplitUserId(userId, backendId, name) || backendId.empty() ||
      !ChatNames::IsNameFormValid(name)) {
    listener_.DebugReturn(ChatDebugLevel::Error, "Connect: the user id " + userId + " is not a valid chat user id");
    return false;
  }
  if (!library_.Ok()) {
    listener_.DebugReturn(ChatDebugLevel::Error, "Connect: the network library did not initialise");
    return false;
  }
  ENetAddress address{};
  // A numeric address is tried first, so a name lookup, which can block, happens only for real
  // host names.
  if (enet_address_set_host_ip(&address, host_.c_str()) != 0 && enet_address_set_host(&address, host_.c_str()) != 0) {
    listener_.DebugReturn(ChatDebugLevel::Error, "Connect: cannot resolve " + host_);
    return false;
  }
  address.port = port_;
  // No address makes this a client host, with room for one peer. The smart pointer frees it on the
  // early returns below, and the members stay untouched until nothing more can fail.
  std::unique_ptr<_ENetHost, HostDeleter> host(enet_host_create(nullptr, 1, kChannelCount, 0, 0));
  if (!host) {
    listener_.DebugReturn(ChatDebugLevel::Error, "Connect: cannot open a socket");
    return false;
  }
  ENetPeer* peer = enet_host_connect(host.get(), &address, kChannelCount, 0);
  if (!peer) {
    listener_.DebugReturn(ChatDebugLevel::Error, "Connect: cannot start the connection");
    return false;
  }
  // Private lines survive a reconnect of the same user but are dropped for another one. The
  // comparison must come before userId_ is overwritten.
  if (userId != userId_) privateChannels_.clear();
  enetHost_ = std::move(host);
  peer_ = peer;
  ++generation_;
  awaited_.clear();
  // The welcome is owed from here on, before the hello is sent, so in lockstep Service waits
  // through the handshake as well.
  Await(variant_index<ChatWelcome>());
  userId_ = userId;
  appId_ = appId;
  appVersion_ = appVersion;
  ticket_ = ticket;
  disconnectedCause_ = ChatDisconnectCause::None;
  // Comes last because it calls the listener, which should find the new connection's fields in
  // place.
  SetState(ChatClientState::Connecting);
  return true;
}

void ChatClient::Disconnect() {
  if (state_ == ChatClientState::Disconnected) return;
  Close(ChatDisconnectCause::ClientDisconnect, true);
}

// Ends the current connection and resets its state before the first listener call. Public channels
// go, while private ones stay for a reconnect. The server is told only if a peer is left, which is
// why the disconnect event clears peer_ first.
void ChatClient::Close(ChatDisconnectCause cause, bool notifyServer) {
  if (peer_ && notifyServer) {
    // A reliable goodbye, finished in later steps, so that the server reports this player
    // offline at once even when a datagram is lost.
    enet_peer_disconnect(peer_, 0);
    enet_host_flush(enetHost_.get());
    // Moving the owning pointer does not move the host itself, so the peer pointer stays valid.
    // ServiceClosing gives the goodbye up to three seconds to finish.
    closing_.push_back({std::move(enetHost_), peer_, std::chrono::steady_clock::now() + std::chrono::seconds(3)});
  }
  peer_ = nullptr;
  enetHost_.reset();
  ++generation_;
  awaited_.clear();
  publicChannels_.clear();
  ticket_.clear();
  assembly_.clear();
  assemblyExpected_ = 0;
  disconnectedCause_ = cause;
  SetState(ChatClientState::Disconnected);
  listener_.OnDisconnected(cause);
}

// Keeps old connections running until their goodbye is confirmed or the deadline passes. Returning
// true erases the entry, and its host with it; packets that still arrive are freed unread.
void ChatClient::ServiceClosing() {
  const auto now = std::chrono::steady_clock::now();
  std::erase_if(closing_, [now](Closing& closing) {
    ENetEvent event;
    while (enet_host_service(closing.host.get(), &event, 0) > 0) {
      if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
      if (event.type == ENET_EVENT_TYPE_DISCONNECT) return true;
    }
    if (now < closing.deadline) return false;
    enet_peer_disconnect_now(closing.peer, 0);
    return true;
  });
}

void ChatClient::Await(std::size_t answerIndex) {
  // Outside lockstep nothing is queued, so requests do not make Service wait.
  if (Lockstep()) awaited_.push_back(answerIndex);
}

void ChatClient::Answered(const ChatMessage& message) {
  if (awaited_.empty()) return;
  // A refusal answers the request it refuses; only this side's own copy answers a private send.
  const auto* own = std::get_if<ChatPrivateMessage>(&message);
  if (own && own->sender != userId_) return;
  // Only the oldest owed answer is compared. With a subscription and then a private send owed, a
  // status update in between changes nothing, and the subscription's answer must come before the
  // private copy counts.
  if (message.index() == awaited_.front() || std::holds_alternative<ChatError>(message)) {
    awaited_.pop_front();
    ++answered_;
  }
}

bool ChatClient::ServiceEvents(std::uint64_t generation, int waitMs) {
  ENetEvent event;
  bool any = false;
  int wait = waitMs;
  // A callback may close or replace the connection during the loop. The generation check then ends
  // it, so the events of one connection are not handled as those of another. Only the first poll
  // may wait; later ones just drain what is there.
  while (enetHost_ && generation_ == generation && enet_host_service(enetHost_.get(), &event, static_cast<enet_uint32>(wait)) > 0) {
    any = true;
    wait = 0;
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        SetState(ChatClientState::Authenticating);
        // The state notice may have led the listener to disconnect, in which case no hello is
        // sent.
        if (generation_ == generation)
          SendRequest(ChatHello{kProtocolVersion, appId_, appVersion_, userId_, ticket_});
        break;
      case ENET_EVENT_TYPE_RECEIVE: {
        auto message = ChatCodec::Decode(
            std::string_view(reinterpret_cast<const char*>(event.packet->data), event.packet->dataLength));
        // The decoder reads straight from the packet's bytes, so the packet can be freed only
        // after decoding.
        enet_packet_destroy(event.packet);
        bool pending = false;
        if (message) message = Assemble(std::move(*message), pending);
        // Leaves the switch, not the loop, so the next piece can be read in the same step.
        if (pending) break;
        if (!message) {
          listener_.DebugReturn(ChatDebugLevel::Error, "the chat server sent a malformed message");
          Close(ChatDisconnectCause::Malformed, true);
          break;
        }
        // The owed answer is struck off before the listener hears of it, so a request made in a
        // callback queues up behind the answers still open.
        Answered(*message);
        Handle(*message);
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT: {
        // The transport's own goodbye is gone: the peer is already reset.
        peer_ = nullptr;
        ChatDisconnectCause cause = static_cast<ChatDisconnectCause>(event.data);
        // The event's number is the reason the other side gave. Zero means none came, as after a
        // timeout, and the state then tells a failed attempt from a lost connection.
        if (event.data == 0)
          cause = state_ == ChatClientState::Connecting ? ChatDisconnectCause::ConnectFailed
                                                        : ChatDisconnectCause::ConnectionLost;
        Close(cause, false);
        break;
      }
      case ENET_EVENT_TYPE_NONE: break;
    }
  }
  return any;
}

void ChatClient::Service() {
  ServiceClosing();
  const std::uint64_t generation = generation_;
  // What is owed from before this step; requests made by the notices below wait for the next.
  const std::uint64_t owedUntil = answered_ + awaited_.size();
  ServiceEvents(generation, 0);
  if (Lockstep() && answered_ < owedUntil) {
    const auto until = std::chrono::steady_clock::now() + kAnswerWait;
    while (enetHost_ && generation_ == generation && answered_ < owedUntil && !awaited_.empty() &&
           std::chrono::steady_clock::now() < until) {
      enet_host_flush(enetHost_.get());
      // Waiting in slices of at most 5 ms lets the loop check the deadline and the generation
      // again between polls.
      ServiceEvents(generation, 5);
    }
    // An answer that never came waits no longer.
    while (generation_ == generation && answered_ < owedUntil && !awaited_.empty()) {
      // Expired entries count as answered, so the next step does not wait for them again.
      awaited_.pop_front();
      ++answered_;
    }
  }
  // Acknowledgements and requests made since the last step leave now, not a frame later.
  if (enetHost_) enet_host_flush(enetHost_.get());
}

bool ChatClient::SendRequest(const ChatMessage& message) {
  if (!peer_) return false;
  const std::string bytes = ChatCodec::Encode(message);
  if (bytes.empty() || bytes.size() > kDefaultMaxPacketBytes) {
    listener_.DebugReturn(ChatDebugLevel::Error, "a chat request is larger than the service accepts; not sent");
    return false;
  }
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
  if (!packet) return false;
  // ENet takes over the packet only when the send succeeds; after a failure it must be destroyed
  // here. Success means queued, not delivered.
  if (enet_peer_send(peer_, kChannelId, packet) != 0) {
    enet_packet_destroy(packet);
    return false;
  }
  return true;
}

void ChatClient::SetState(ChatClientState state) {
  if (state_ == state) return;
  state_ = state;
  listener_.OnChatStateChange(state);
}

bool ChatClient::Subscribe(const std::vector<std::string>& channels, int messagesFromHistory) {
  if (!CanChat() || channels.empty()) return false;
  // The count travels in 16 bits: -1 becomes 0 and 70000 becomes 65535 instead of wrapping to
  // 4464.
  const auto history = static_cast<std::uint16_t>(std::clamp(messagesFromHistory, 0, 0xFFFF));
  if (!SendRequest(ChatSubscribe{history, channels})) return false;
  // An answer is awaited only once the request is queued; otherwise lockstep would wait for a
  // reply to something that was not sent. The true result does not yet mean subscribed, which
  // OnSubscribed reports per channel.
  Await(variant_index<ChatSubscribed>());
  return true;
}

bool ChatClient::Unsubscribe(const std::vector<std::string>& channels) {
  if (!CanChat() || channels.empty() || !SendRequest(ChatUnsubscribe{channels})) return false;
  Await(variant_index<ChatUnsubscribed>());
  return true;
}

bool ChatClient::PublishMessage(const std::string& channelName, const std::string& message) {
  // The limit counts bytes, not characters, so accented or non-Latin text reaches it sooner.
  if (!CanChat() || message.size() > kDefaultMaxMessageBytes || !ChatCodec::IsValidUtf8(message)) return false;
  return SendRequest(ChatPublish{channelName, message});
}

bool ChatClient::SendPrivateMessage(const std::string& target, const std::string& message) {
  if (!CanChat() || message.size() > kDefaultMaxMessageBytes || !ChatCodec::IsValidUtf8(message) ||
      !ChatCodec::IsValidUtf8(target))
    return false;
  if (!SendRequest(ChatPrivateSend{target, message})) return false;
  Await(variant_index<ChatPrivateMessage>());
  return true;
}

template <class Request>
bool ChatClient::SendIdsInParts(const std::vector<std::string>& userIds) {
  if (!CanChat() || userIds.empty()) return false;
  constexpr std::size_t kListHeadBytes = 3;  // the kind and the count
  Request part;
  std::size_t bytes = kListHeadBytes;
  for (const auto& id : userIds) {
    if (id.empty() || id.size() > kDefaultMaxUserIdBytes || !ChatCodec::IsValidUtf8(id)) continue;
    if (bytes + 2 + id.size() > kDefaultMaxPacketBytes) {
      if (!SendRequest(part)) return false;
      part.userIds.clear();
      bytes = kListHeadBytes;
    }
    part.userIds.push_back(id);
    bytes += 2 + id.size();
  }
  return part.userIds.empty() || SendRequest(part);
}

bool ChatClient::AddFriends(const std::vector<std::string>& userIds) {
  return SendIdsInParts<ChatAddFriends>(userIds);
}

bool ChatClient::RemoveFriends(const std::vector<std::string>& userIds) {
  return SendIdsInParts<ChatRemoveFriends>(userIds);
}

const ChatChannel* ChatClient::GetChannel(const std::string& name) const {
  // A public channel hides a private one of the same name. The pointer is good only while the
  // channel stays in its map; closing the connection, for one, clears the public channels.
  if (const ChatChannel* channel = GetPublicChannel(name)) return channel;
  return GetPrivateChannel(name);
}

const ChatChannel* ChatClient::GetPublicChannel(const std::string& name) const {
  const auto it = publicChannels_.find(name);
  return it == publicChannels_.end() ? nullptr : &it->second;
}

const ChatChannel* ChatClient::GetPrivateChannel(const std::string& name) const {
  const auto it = privateChannels_.find(name);
  return it == privateChannels_.end() ? nullptr : &it->second;
}

// Joins fragments into one message and passes whole messages through. An empty result means wait
// when pending is true and malformed when it is false. For a total of 2500, pieces at offsets 0,
// 1000 and 2000 are accepted in turn, and the last one triggers the decoding.
std::optional<ChatMessage> ChatClient::Assemble(ChatMessage message, bool& pending) {
  pending = false;
  const auto* piece = std::get_if<ChatFragment>(&message);
  if (piece == nullptr) {
    if (assemblyExpected_ != 0) return std::nullopt;  // something came between the pieces
    return message;
  }
  const auto total = static_cast<std::size_t>(piece->totalLength);
  const auto offset = static_cast<std::size_t>(piece->offset);
  // The announced total is checked before anything is stored, so an oversized message is refused
  // at its first piece.
  const bool first = offset == 0 && assemblyExpected_ == 0 && total <= kMaxAssembledBytes;
  // A later piece must repeat the same total and start where the stored bytes end, which rules out
  // gaps and repeats.
  const bool next = offset != 0 && assemblyExpected_ == total && offset == assembly_.size();
  if (!first && !next) return std::nullopt;
  assemblyExpected_ = total;
  assembly_ += piece->chunk;
  if (assembly_.size() < assemblyExpected_) {
    pending = true;
    return std::nullopt;
  }
  auto whole = ChatCodec::Decode(assembly_);
  assembly_.clear();
  assembly_.shrink_to_fit();
  assemblyExpected_ = 0;
  // A joined message may not be a fragment itself, so assembly does not nest.
  if (whole && std::holds_alternative<ChatFragment>(*whole)) return std::nullopt;
  return whole;
}

bool ChatClient::RenewTicket(const std::string& ticket) {
  if (!CanChat()) return false;
  return SendRequest(ChatRenew{ticket});
}

void ChatClient::Handle(const ChatMessage& message) {
  // While authenticating, anything but a welcome ends the connection, an error message included.
  if (state_ == ChatClientState::Authenticating) {
    const auto* welcome = std::get_if<ChatWelcome>(&message);
    if (!welcome) {
      listener_.DebugReturn(ChatDebugLevel::Error, "the chat server answered the hello out of turn");
      return Close(ChatDisconnectCause::ProtocolViolation, true);
    }
    // The ticket has done its work in the hello and is not kept any longer.
    ticket_.clear();
    SetState(ChatClientState::Connected);
    // The listener may already have disconnected during the state notice, and then must not be
    // told that it is connected.
    if (state_ == ChatClientState::Connected) listener_.OnConnected();
    return;
  }
  std::visit(
      [this](const auto& m) {
        using T = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<T, ChatSubscribed>) {
          std::vector<std::string> names;
          std::vector<bool> results;
          for (const auto& entry : m.channels) {
            names.push_back(entry.channel);
            results.push_back(entry.ok);
            // A refused channel still appears in the reported results but gets no stored channel.
            if (!entry.ok) continue;
            ChatChannel channel(entry.channel, false, messageLimit_);
            for (std::size_t i = 0; i < entry.messages.size(); ++i) channel.Add(entry.senders[i], entry.messages[i]);
            // Subscribing again replaces the stored lines with the history just received, so old
            // lines are not doubled.
            publicChannels_.insert_or_assign(entry.channel, std::move(channel));
          }
          listener_.OnSubscribed(names, results);
        } else if constexpr (std::is_same_v<T, ChatUnsubscribed>) {
          for (const auto& name : m.channels) publicChannels_.erase(name);
          listener_.OnUnsubscribed(m.channels);
        } else if constexpr (std::is_same_v<T, ChatChannelMessages>) {
          const auto channel = publicChannels_.find(m.channel);
          // Lines for a channel that is not subscribed, for instance ones still under way after
          // leaving it, are dropped without a notice.
          if (channel == publicChannels_.end()) return;
          for (std::size_t i = 0; i < m.messages.size(); ++i) channel->second.Add(m.senders[i], m.messages[i]);
          listener_.OnGetMessages(m.channel, m.senders, m.messages);
        } else if constexpr (std::is_same_v<T, ChatPrivateMessage>) {
          auto channel = privateChannels_.find(m.channel);
          // A private channel comes into being with its first line, whichever side sent it.
          if (channel == privateChannels_.end())
            channel = privateChannels_.emplace(m.channel, ChatChannel(m.channel, true, messageLimit_)).first;
          // Stored before the notice, so a listener that looks up the channel already finds the
          // new line.
          channel->second.Add(m.sender, m.message);
          listener_.OnPrivateMessage(m.sender, m.message, m.channel);
        } else if constexpr (std::is_same_v<T, ChatStatus>) {
          listener_.OnStatusUpdate(m.user, m.status, m.gotMessage, m.message);
        } else if constexpr (std::is_same_v<T, ChatTicketExpiring>) {
          listener_.OnTicketExpiring(m.secondsLeft);
        } else if constexpr (std::is_same_v<T, ChatError>) {
          listener_.DebugReturn(ChatDebugLevel::Warning, "chat server: " + m.detail + " (error " +
                                                             std::to_string(static_cast<int>(m.code)) + ")");
        } else {
          // Kinds not handled above are only reported; the connection stays open.
          listener_.DebugReturn(ChatDebugLevel::Warning, "the chat server sent a message meant for the server");
        }
      },
      message);
}

}  // namespace services::chat
