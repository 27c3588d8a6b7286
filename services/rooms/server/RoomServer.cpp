#include "services/rooms/server/RoomServer.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "services/common/EnetOversizeWatch.h"
#include "services/common/ServiceTicket.h"

namespace services::rooms {
namespace {

constexpr std::uint32_t kPeriodicMs = 20;
// Refused connections still need a peer slot to be told why.
constexpr std::size_t kSpareSlots = 31;
constexpr std::size_t kRelayHeadroom = 64;
constexpr std::uint32_t kTicketCheckMs = 1000;

void* ToData(SessionId id) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)); }
SessionId FromData(void* data) { return static_cast<SessionId>(reinterpret_cast<std::uintptr_t>(data)); }

}  // namespace

// Packets ENet has been handed keep one reference of ours while the rules keep them, so that
// every joiner is sent the same bytes.
class KeptPackets {
 public:
  explicit KeptPackets(std::vector<ENetPacket*> packets) : packets_(std::move(packets)) {
    for (ENetPacket* p : packets_) ++p->referenceCount;
  }
  ~KeptPackets() {
    for (ENetPacket* p : packets_)
      if (--p->referenceCount == 0) enet_packet_destroy(p);
  }
  KeptPackets(const KeptPackets&) = delete;
  KeptPackets& operator=(const KeptPackets&) = delete;
  const std::vector<ENetPacket*>& packets() const { return packets_; }

 private:
  std::vector<ENetPacket*> packets_;
};

class RoomServer::Outbox : public MessageSink {
 public:
  explicit Outbox(RoomServer& server) : server_(server) {}

  void Send(std::span<const SessionId> to, const Message& message, std::uint8_t channel) override {
    if (channel == kStreamChannel) {
      // A stream record is bounded far below a packet and is never cut into pieces.
      const std::vector<std::uint8_t> bytes = RoomProtocol::Encode(message);
      if (bytes.empty()) return;
      ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_UNSEQUENCED);
      if (packet != nullptr) SendPacket(to, packet, channel);
      return;
    }
    for (ENetPacket* packet : Packets(message)) SendPacket(to, packet, channel);
  }

  std::shared_ptr<const void> Keep(const Message& message) override {
    return std::make_shared<const KeptPackets>(Packets(message));
  }

  void SendKept(std::span<const SessionId> to, const std::shared_ptr<const void>& kept, const Message& message) override {
    if (kept == nullptr) return Send(to, message, kReliableChannel);
    for (ENetPacket* packet : static_cast<const KeptPackets*>(kept.get())->packets())
      SendPacket(to, packet, kReliableChannel);
  }

 private:
  std::vector<ENetPacket*> Packets(const Message& message) const {
    std::vector<ENetPacket*> packets;
    for (const auto& bytes : RoomProtocol::EncodePackets(message, server_.settings_.maxMessageBytes))
      if (ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE)) packets.push_back(p);
    return packets;
  }

  void SendPacket(std::span<const SessionId> to, ENetPacket* packet, std::uint8_t channel) {
    std::uint64_t sent = 0;
    for (const SessionId id : to) {
      const auto it = server_.sessions_.find(id);
      if (it == server_.sessions_.end() || it->second.closing) continue;
      if (enet_peer_send(it->second.peer, channel, packet) == 0) ++sent;
    }
    // ENet frees a packet once its last peer has sent it; one no peer took is ours to free.
    if (packet->referenceCount == 0) enet_packet_destroy(packet);
    server_.sent_ += sent;
  }

  RoomServer& server_;
};

RoomServer::RoomServer(RoomServerSettings settings) : settings_(std::move(settings)) {}

RoomServer::~RoomServer() { Stop(); }

std::uint32_t RoomServer::NowMs() const {
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - epoch_).count());
}

int RoomServer::Start() {
  if (running_ || !library_.ok()) return port_;
  ENetAddress address{};
  if (settings_.bindAddress.empty() || settings_.bindAddress == "0.0.0.0") address.host = ENET_HOST_ANY;
  else if (enet_address_set_host_ip(&address, settings_.bindAddress.c_str()) != 0 &&
           enet_address_set_host(&address, settings_.bindAddress.c_str()) != 0)
    return 0;
  address.port = static_cast<enet_uint16>(settings_.port);
  const std::size_t peers =
      static_cast<std::size_t>(settings_.maxClients) + static_cast<std::size_t>(settings_.maxPendingConnections) + kSpareSlots;
  host_ = enet_host_create(&address, std::min<std::size_t>(peers, ENET_PROTOCOL_MAXIMUM_PEER_ID), kChannelCount, 0, 0);
  if (host_ == nullptr) return 0;
  // A little above the largest message, for the few bytes the server adds to what it relays
  // (a call's sender and time); a client's message past its bound is refused by our own check
  // or, when it comes in pieces, by the oversize watch, each with its cause.
  host_->maximumPacketSize = settings_.maxMessageBytes + kRelayHeadroom;
  host_->maximumWaitingData = 1024 * 1024;
  host_->duplicatePeers = static_cast<std::size_t>(settings_.maxConnectionsPerAddress);
  port_ = host_->address.port;
  epoch_ = std::chrono::steady_clock::now();
  outbox_ = std::make_unique<Outbox>(*this);
  lobby_ = std::make_unique<Lobby>(settings_.rooms, *outbox_);
  stop_ = false;
  running_ = true;
  thread_ = std::thread([this] { Loop(); });
  return port_;
}

void RoomServer::Stop() {
  if (!thread_.joinable()) return;
  stop_ = true;
  thread_.join();
  running_ = false;
}

RoomServer::Counters RoomServer::GetCounters() const {
  return Counters{received_.load(), sent_.load(), sessionCount_.load(), roomCount_.load()};
}

void RoomServer::Loop() {
  EnetOversizeWatch watch;
  watch.Attach(host_, settings_.maxMessageBytes);
  ENetEvent event;
  while (!stop_) {
    int result = enet_host_service(host_, &event, 1);
    for (int handled = 0; result > 0 && handled < 4096; ++handled) {
      OnEvent(event);
      result = enet_host_service(host_, &event, 0);
    }
    for (ENetPeer* peer : watch.TakeFlagged())
      if (peer->state == ENET_PEER_STATE_CONNECTED && sessions_.contains(FromData(peer->data)))
        Kick(FromData(peer->data), DisconnectCause::MessageTooLarge);
    Periodic();
    enet_host_flush(host_);
  }
  // Tell every client why, give the notices a moment to leave, then let go of the socket.
  for (auto& [id, session] : sessions_) enet_peer_disconnect(session.peer, static_cast<enet_uint32>(DisconnectCause::ServerShutdown));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
  while (!sessions_.empty() && std::chrono::steady_clock::now() < deadline) {
    if (enet_host_service(host_, &event, 5) <= 0) continue;
    if (event.type == ENET_EVENT_TYPE_DISCONNECT) sessions_.erase(FromData(event.peer->data));
    else if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
  }
  sessions_.clear();
  lobby_.reset();
  enet_host_destroy(host_);
  host_ = nullptr;
  sessionCount_ = 0;
  roomCount_ = 0;
}

void RoomServer::OnEvent(const ENetEvent& event) {
  switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT: {
      const SessionId id = nextSession_++;
      event.peer->data = ToData(id);
      Session& session = sessions_[id];
      session.peer = event.peer;
      session.connectedAtMs = NowMs();
      session.refilledAtMs = session.connectedAtMs;
      session.messageTokens = settings_.maxMessagesPerSecond * 2.0;
      session.byteTokens = static_cast<double>(settings_.maxBytesPerSecond) * 2.0;
      enet_peer_timeout(event.peer, 0, 5000, 15000);
      // Connections that have not said who they are may hold only their own share of the
      // server; the one waiting longest gives way, since a real client says Hello at once.
      SessionId oldest = 0;
      std::size_t pending = 0;
      for (const auto& [other, s] : sessions_) {
        if (s.welcomed || s.closing) continue;
        ++pending;
        if (oldest == 0 || s.connectedAtMs < sessions_[oldest].connectedAtMs) oldest = other;
      }
      // At once, not with the usual goodbye: a silent peer would hold its slot until the
      // goodbye timed out, and a flood of them would fill the table that way.
      if (pending > static_cast<std::size_t>(settings_.maxPendingConnections)) {
        enet_peer_disconnect_now(sessions_[oldest].peer, static_cast<enet_uint32>(DisconnectCause::ServerFull));
        sessions_.erase(oldest);
      }
      break;
    }
    case ENET_EVENT_TYPE_RECEIVE: {
      const SessionId id = FromData(event.peer->data);
      const auto it = sessions_.find(id);
      if (it != sessions_.end() && !it->second.closing)
        OnReceive(id, it->second, event.packet->data, event.packet->dataLength, event.channelID);
      enet_packet_destroy(event.packet);
      break;
    }
    case ENET_EVENT_TYPE_DISCONNECT: {
      const SessionId id = FromData(event.peer->data);
      const auto it = sessions_.find(id);
      if (it == sessions_.end()) break;
      if (it->second.welcomed && !it->second.closing) lobby_->Disconnect(id, NowMs());
      sessions_.erase(it);
      break;
    }
    case ENET_EVENT_TYPE_NONE: break;
  }
}

bool RoomServer::TakeTokens(Session& session, std::size_t bytes) {
  const std::uint32_t now = NowMs();
  const double seconds = (now - session.refilledAtMs) / 1000.0;
  session.refilledAtMs = now;
  session.messageTokens = std::min(settings_.maxMessagesPerSecond * 2.0,
                                   session.messageTokens + seconds * settings_.maxMessagesPerSecond);
  session.byteTokens = std::min(static_cast<double>(settings_.maxBytesPerSecond) * 2.0,
                                session.byteTokens + seconds * static_cast<double>(settings_.maxBytesPerSecond));
  session.messageTokens -= 1;
  session.byteTokens -= static_cast<double>(bytes);
  return session.messageTokens >= 0 && session.byteTokens >= 0;
}

void RoomServer::OnReceive(SessionId id, Session& session, const std::uint8_t* data, std::size_t size,
                           std::uint8_t channel) {
  ++received_;
  const std::size_t limit = channel == kStreamChannel ? settings_.maxStreamBytes : settings_.maxMessageBytes;
  if (size > limit) return Kick(id, DisconnectCause::MessageTooLarge);
  if (!TakeTokens(session, size)) return Kick(id, DisconnectCause::RateLimited);
  const auto message = RoomProtocol::Decode(std::span<const std::uint8_t>(data, size));
  if (!message || !RoomProtocol::IsClientKind(RoomProtocol::KindOf(*message)))
    return Kick(id, DisconnectCause::ProtocolViolation);
  const bool stream = std::holds_alternative<Stream>(*message);
  if (stream != (channel == kStreamChannel)) return Kick(id, DisconnectCause::ProtocolViolation);
  if (const auto* hello = std::get_if<Hello>(&*message)) {
    if (session.welcomed) return Kick(id, DisconnectCause::ProtocolViolation);
    return OnHello(id, session, *hello);
  }
  if (!session.welcomed) return Kick(id, DisconnectCause::ProtocolViolation);
  if (const auto* renew = std::get_if<RenewTicket>(&*message)) return OnRenew(id, session, *renew);
  if (const auto* ping = std::get_if<Ping>(&*message)) {
    outbox_->Send(std::span<const SessionId>(&id, 1), Pong{ping->clientTimeMs, NowMs()}, kReliableChannel);
    return;
  }
  lobby_->Handle(id, *message, NowMs());
}

void RoomServer::OnHello(SessionId id, Session& session, const Hello& hello) {
  if (hello.protocolVersion != kProtocolVersion) return Kick(id, DisconnectCause::WrongProtocolVersion);
  if (!settings_.appId.empty() && hello.appId != settings_.appId) return Kick(id, DisconnectCause::WrongAppId);
  if (hello.appVersion != settings_.appVersion) return Kick(id, DisconnectCause::WrongAppVersion);
  const auto claims = VerifyTicket(hello.ticket);
  if (!claims) return Kick(id, DisconnectCause::InvalidTicket);
  std::size_t welcomed = 0;
  bool replaces = false;
  for (const auto& [other, s] : sessions_)
    if (s.welcomed && !s.closing) {
      ++welcomed;
      replaces = replaces || s.userId == claims->playerId;
    }
  if (!replaces && welcomed >= static_cast<std::size_t>(settings_.maxClients)) return Kick(id, DisconnectCause::ServerFull);
  // One connection per player: the newer one wins, so a client that lost its link can
  // come straight back.
  for (auto& [other, s] : sessions_)
    if (other != id && s.welcomed && !s.closing && s.userId == claims->playerId) {
      Kick(other, DisconnectCause::LoggedInElsewhere);
      break;
    }
  session.welcomed = true;
  session.userId = claims->playerId;
  session.ticketExpiresAt = claims->expiresAt;
  lobby_->Connect(id, claims->playerId, claims->displayName);
  outbox_->Send(std::span<const SessionId>(&id, 1), Welcome{claims->playerId, claims->displayName, NowMs()},
                kReliableChannel);
}

std::optional<ServiceTicketClaims> RoomServer::VerifyTicket(const std::string& ticket) const {
  auto claims = ServiceTicket::Verify(ticket, settings_.ticketSecret, settings_.NowUnix(), ServiceTicket::kRooms);
  // A ticket the backend of another application issued does not open this one.
  if (claims && !settings_.appId.empty() && claims->app != settings_.appId) return std::nullopt;
  return claims;
}

void RoomServer::OnRenew(SessionId id, Session& session, const RenewTicket& renew) {
  const auto claims = VerifyTicket(renew.ticket);
  if (!claims || claims->playerId != session.userId) {
    const OperationFailed refused{Operation::RenewTicket, ErrorCode::InvalidRequest,
                                  "the ticket is forged, expired or another player's"};
    outbox_->Send(std::span<const SessionId>(&id, 1), refused, kReliableChannel);
    return;
  }
  session.ticketExpiresAt = std::max(session.ticketExpiresAt, claims->expiresAt);
  session.warned = false;
}

void RoomServer::Kick(SessionId id, DisconnectCause cause) {
  const auto it = sessions_.find(id);
  if (it == sessions_.end() || it->second.closing) return;
  if (it->second.welcomed) lobby_->Disconnect(id, NowMs());
  it->second.closing = true;
  enet_peer_disconnect(it->second.peer, static_cast<enet_uint32>(cause));
}

void RoomServer::Periodic() {
  const std::uint32_t now = NowMs();
  if (now - lastPeriodicMs_ < kPeriodicMs) return;
  lastPeriodicMs_ = now;
  std::vector<SessionId> late;
  for (const auto& [id, s] : sessions_)
    if (!s.welcomed && !s.closing && now - s.connectedAtMs > settings_.helloTimeoutMs) late.push_back(id);
  for (const SessionId id : late) Kick(id, DisconnectCause::HelloTimeout);
  if (now - lastTicketCheckMs_ >= kTicketCheckMs) {
    lastTicketCheckMs_ = now;
    const std::int64_t unix = settings_.NowUnix();
    std::vector<SessionId> expired;
    for (auto& [id, s] : sessions_) {
      if (!s.welcomed || s.closing) continue;
      if (s.ticketExpiresAt <= unix) {
        expired.push_back(id);
      } else if (!s.warned && s.ticketExpiresAt - unix <= settings_.ticketWarningSeconds) {
        s.warned = true;
        const TicketExpiring notice{static_cast<std::uint32_t>(s.ticketExpiresAt - unix)};
        outbox_->Send(std::span<const SessionId>(&id, 1), notice, kReliableChannel);
      }
    }
    for (const SessionId id : expired) Kick(id, DisconnectCause::TicketExpired);
  }
  lobby_->Tick(now);
  sessionCount_ = static_cast<std::uint32_t>(lobby_->SessionCount());
  roomCount_ = static_cast<std::uint32_t>(lobby_->RoomCount());
}

}  // namespace services::rooms
