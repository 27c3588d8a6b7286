#include "services/rooms/server/RoomServer.h"

#include <enet/enet.h>
#include <linux/filter.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "services/common/EnetOversizeWatch.h"
#include "services/common/ServiceTicket.h"
#include "services/rooms/server/PeerTableWindow.h"

namespace services::rooms {
namespace {

constexpr std::uint32_t kPeriodicMs = 20;
// Refused connections still need a peer slot to be told why.
constexpr std::size_t kSpareSlots = 31;
constexpr std::size_t kRelayHeadroom = 64;
constexpr std::uint32_t kTicketCheckMs = 1000;
constexpr int kBindAttempts = 8;
constexpr int kReadsPerRound = 16;

void* ToData(SessionId id) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(id)); }
SessionId FromData(void* data) { return static_cast<SessionId>(reinterpret_cast<std::uintptr_t>(data)); }

// The encoded pieces of one message: a whole message, or the fragments of a long one.
using Pieces = std::vector<std::vector<std::uint8_t>>;

// A transport packet that points into shared pieces instead of copying them: every receiver
// and every host is sent the one encoded copy, which lives until its last packet is freed.
thread_local const void* tCurrentHost = nullptr;

void ReleasePieces(ENetPacket* packet) {
  std::unique_ptr<std::shared_ptr<const Pieces>>(static_cast<std::shared_ptr<const Pieces>*>(packet->userData));
}

ENetPacket* SharedPacket(const std::shared_ptr<const Pieces>& pieces, std::size_t index, enet_uint32 flags) {
  const std::vector<std::uint8_t>& bytes = (*pieces)[index];
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags | ENET_PACKET_FLAG_NO_ALLOCATE);
  if (packet == nullptr) return nullptr;
  packet->userData = std::make_unique<std::shared_ptr<const Pieces>>(pieces).release();
  packet->freeCallback = &ReleasePieces;
  return packet;
}

// Keeps each client on one host: the kernel hands a datagram to the group's socket that this
// program names, from the client's source port. A socket that joins the port later (another
// process of the same user) is never named, so it cannot take a share of the clients.
bool SteerByClientPort(int socket, std::uint32_t hosts) {
  sock_filter code[] = {
      BPF_STMT(BPF_LD | BPF_H | BPF_ABS, static_cast<std::uint32_t>(SKF_NET_OFF + 20)),  // UDP source port
      BPF_STMT(BPF_ALU | BPF_MOD | BPF_K, hosts),
      BPF_STMT(BPF_RET | BPF_A, 0),
  };
  sock_fprog program{static_cast<unsigned short>(sizeof code / sizeof code[0]), code};
  return setsockopt(socket, SOL_SOCKET, SO_ATTACH_REUSEPORT_CBPF, &program, sizeof program) == 0;
}

// A free port, or the asked one when nothing holds it: a plain socket must be able to take it,
// so that the hosts never join a port another process shares out.
int ProbePort(const ENetAddress& address) {
  const ENetSocket probe = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
  if (probe == ENET_SOCKET_NULL) return 0;
  ENetAddress bound = address;
  int port = 0;
  if (enet_socket_bind(probe, &address) == 0 && enet_socket_get_address(probe, &bound) == 0) port = bound.port;
  enet_socket_destroy(probe);
  return port;
}

}  // namespace

// One transport host and the loop thread that alone services it. Other threads reach it only
// through its inbox.
class RoomServer::Host {
 public:
  struct Command {
    enum class Kind { Send, Kick, Evict } kind = Kind::Send;
    std::vector<SessionId> to;
    std::shared_ptr<const Pieces> pieces;
    std::uint8_t channel = kReliableChannel;
    DisconnectCause cause = DisconnectCause::None;
  };

  Host(RoomServer& server, int index, ENetHost* host)
      : server_(server), index_(index), host_(host), nextSession_(static_cast<SessionId>(index) + 1) {
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  }
  ~Host() {
    if (thread_.joinable()) thread_.join();
    if (host_ != nullptr) enet_host_destroy(host_);
    if (wakeFd_ >= 0) close(wakeFd_);
  }
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  int socket() const { return static_cast<int>(host_->socket); }
  void Launch() {
    thread_ = std::thread([this] { Loop(); });
  }
  void Join() {
    if (thread_.joinable()) thread_.join();
  }

  // Any thread. Commands run on the host's thread in the order they were posted.
  void Post(Command command) {
    bool wake = false;
    {
      const std::lock_guard lock(inboxMutex_);
      wake = inbox_.empty() && tCurrentHost != this;
      inbox_.push_back(std::move(command));
    }
    if (wake && wakeFd_ >= 0) {
      const std::uint64_t one = 1;
      [[maybe_unused]] const ssize_t n = write(wakeFd_, &one, sizeof one);
    }
  }

 private:
  struct Session {
    ENetPeer* peer = nullptr;
    bool welcomed = false, closing = false;
    bool counted = false;  // in the address's count over all hosts
    bool pending = false;  // in the count of connections that have not said Hello
    std::uint32_t connectedAtMs = 0;
    std::string userId;
    double messageTokens = 0, byteTokens = 0;
    std::uint32_t refilledAtMs = 0;
    std::int64_t ticketExpiresAt = 0;  // Unix seconds
    bool warned = false;  // TicketExpiring sent for the current ticket
  };

  void Loop();
  void Wait();
  void OnEvent(const ENetEvent& event);
  void OnConnect(ENetPeer* peer);
  void OnReceive(SessionId id, Session& session, const std::uint8_t* data, std::size_t size, std::uint8_t channel);
  void OnHello(SessionId id, Session& session, const Hello& hello);
  void OnRenew(SessionId id, Session& session, const RenewTicket& renew);
  void Kick(SessionId id, DisconnectCause cause);
  // The transport half of a kick, for a connection the lobby has already let go.
  void Close(SessionId id, DisconnectCause cause);
  // With lobbyMutex_ held: the connection leaves the lobby and the player table.
  void Forget(SessionId id, const std::string& userId);
  void Uncount(Session& session);
  void EndPending(Session& session);
  void EvictOldestPending();
  // Drops a connect from an address that holds its most connections over all hosts, before
  // the transport answers it, as one host's own bound does.
  static int Intercept(ENetHost* host, ENetEvent* event);
  bool RefusesConnect() const;
  void Periodic();
  void Drain();
  void Deliver(Command& command);
  bool TakeTokens(Session& session, std::size_t bytes);
  void SendOne(SessionId id, const Message& message);

  RoomServer& server_;
  const int index_;
  ENetHost* host_ = nullptr;
  std::thread thread_;
  int wakeFd_ = -1;
  std::unordered_map<SessionId, Session> sessions_;
  SessionId nextSession_;
  std::uint32_t lastPeriodicMs_ = 0, lastTicketCheckMs_ = 0;
  ENetInterceptCallback watchIntercept_ = nullptr;
  std::atomic<int> pendingHere_{0};
  std::mutex inboxMutex_;
  std::vector<Command> inbox_;
};

// What the lobby's rules send: encoded once, then handed to the host of every addressed
// connection.
class RoomServer::Outbox : public MessageSink {
 public:
  explicit Outbox(RoomServer& server) : server_(server) {}

  void Send(std::span<const SessionId> to, const Message& message, std::uint8_t channel) override {
    auto pieces = std::make_shared<Pieces>();
    if (channel == kStreamChannel) {
      // A stream record is bounded far below a packet and is never cut into pieces.
      std::vector<std::uint8_t> bytes = RoomProtocol::Encode(message);
      if (bytes.empty()) return;
      pieces->push_back(std::move(bytes));
    } else {
      *pieces = RoomProtocol::EncodePackets(message, server_.settings_.maxMessageBytes);
      if (pieces->empty()) return;
    }
    Route(to, std::move(pieces), channel);
  }

  std::shared_ptr<const void> Keep(const Message& message) override {
    auto pieces = std::make_shared<const Pieces>(RoomProtocol::EncodePackets(message, server_.settings_.maxMessageBytes));
    if (pieces->empty()) return nullptr;
    return pieces;
  }

  void SendKept(std::span<const SessionId> to, const std::shared_ptr<const void>& kept, const Message& message) override {
    if (kept == nullptr) return Send(to, message, kReliableChannel);
    Route(to, std::static_pointer_cast<const Pieces>(kept), kReliableChannel);
  }

 private:
  void Route(std::span<const SessionId> to, std::shared_ptr<const Pieces> pieces, std::uint8_t channel) {
    const std::size_t hosts = server_.hosts_.size();
    if (hosts == 1) {
      server_.hosts_[0]->Post({Host::Command::Kind::Send, {to.begin(), to.end()}, std::move(pieces), channel});
      return;
    }
    std::vector<std::vector<SessionId>> byHost(hosts);
    for (const SessionId id : to) byHost[static_cast<std::size_t>(server_.HostIndexOf(id))].push_back(id);
    for (std::size_t h = 0; h < hosts; ++h)
      if (!byHost[h].empty()) server_.hosts_[h]->Post({Host::Command::Kind::Send, std::move(byHost[h]), pieces, channel});
  }

  RoomServer& server_;
};

RoomServer::RoomServer(RoomServerSettings settings) : settings_(std::move(settings)) {}

RoomServer::~RoomServer() { Stop(); }

std::uint32_t RoomServer::NowMs() const {
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - epoch_).count());
}

int RoomServer::HostIndexOf(SessionId id) const {
  return static_cast<int>((id - 1) % static_cast<SessionId>(hosts_.size()));
}

int RoomServer::Start() {
  if (running_ || !library_.ok()) return port_;
  ENetAddress address{};
  if (settings_.bindAddress.empty() || settings_.bindAddress == "0.0.0.0") address.host = ENET_HOST_ANY;
  else if (enet_address_set_host_ip(&address, settings_.bindAddress.c_str()) != 0 &&
           enet_address_set_host(&address, settings_.bindAddress.c_str()) != 0)
    return 0;
  address.port = static_cast<enet_uint16>(settings_.port);
  const std::size_t peers = std::min<std::size_t>(static_cast<std::size_t>(settings_.maxClients) +
                                                      static_cast<std::size_t>(settings_.maxPendingConnections) + kSpareSlots,
                                                  ENET_PROTOCOL_MAXIMUM_PEER_ID);
  const int count = std::max(1, settings_.shards);

  std::vector<ENetHost*> made;
  const auto release = [&made] {
    for (ENetHost* h : made) enet_host_destroy(h);
    made.clear();
  };
  if (count == 1) {
    if (ENetHost* h = enet_host_create(&address, peers, kChannelCount, 0, 0)) made.push_back(h);
  } else {
    // Every host binds the one port; a busy asked port fails, a free one is looked for again.
    for (int attempt = 0; attempt < kBindAttempts && made.empty(); ++attempt) {
      ENetAddress shared = address;
      shared.port = static_cast<enet_uint16>(ProbePort(address));
      if (shared.port == 0) break;
      for (int i = 0; i < count; ++i) {
        ENetHost* h = enet_host_create(nullptr, peers, kChannelCount, 0, 0);
        if (h == nullptr) break;
        made.push_back(h);
        const int on = 1;
        if (setsockopt(static_cast<int>(h->socket), SOL_SOCKET, SO_REUSEPORT, &on, sizeof on) != 0 ||
            enet_socket_bind(h->socket, &shared) != 0 || enet_socket_get_address(h->socket, &h->address) != 0)
          break;
      }
      if (static_cast<int>(made.size()) != count || made.back()->address.port != shared.port) release();
      if (settings_.port != 0) break;
    }
    if (!made.empty() && !SteerByClientPort(static_cast<int>(made.front()->socket), static_cast<std::uint32_t>(count)))
      std::fprintf(stderr, "rooms: clients are spread over the hosts by the kernel's own hash\n");
  }
  if (made.empty()) return 0;

  port_ = made.front()->address.port;
  epoch_ = std::chrono::steady_clock::now();
  outbox_ = std::make_unique<Outbox>(*this);
  lobby_ = std::make_unique<Lobby>(settings_.rooms, *outbox_);
  users_.clear();
  addressConnections_.clear();
  pending_ = 0;
  hosts_.clear();
  hosts_.reserve(made.size());
  for (ENetHost* h : made) {
    // A little above the largest message, for the few bytes the server adds to what it relays
    // (a call's sender and time); a client's message past its bound is refused by our own check
    // or, when it comes in pieces, by the oversize watch, each with its cause.
    h->maximumPacketSize = settings_.maxMessageBytes + kRelayHeadroom;
    h->maximumWaitingData = 1024 * 1024;
    h->duplicatePeers = static_cast<std::size_t>(settings_.maxConnectionsPerAddress);
    hosts_.push_back(std::make_unique<Host>(*this, static_cast<int>(hosts_.size()), h));
  }
  stop_ = false;
  running_ = true;
  for (auto& host : hosts_) host->Launch();
  return port_;
}

void RoomServer::Stop() {
  if (!running_) return;
  stop_ = true;
  for (auto& host : hosts_) host->Join();
  hosts_.clear();
  lobby_.reset();
  users_.clear();
  sessionCount_ = 0;
  roomCount_ = 0;
  running_ = false;
}

RoomServer::Counters RoomServer::GetCounters() const {
  return Counters{received_.load(), sent_.load(), sessionCount_.load(), roomCount_.load()};
}

int RoomServer::HostOf(const std::string& userId) const {
  const std::shared_lock lock(lobbyMutex_);
  const auto it = users_.find(userId);
  return it == users_.end() ? -1 : HostIndexOf(it->second);
}

std::optional<ServiceTicketClaims> RoomServer::VerifyTicket(const std::string& ticket) const {
  auto claims = ServiceTicket::Verify(ticket, settings_.ticketSecret, settings_.NowUnix(), ServiceTicket::kRooms);
  // A ticket the backend of another application issued does not open this one.
  if (claims && !settings_.appId.empty() && claims->app != settings_.appId) return std::nullopt;
  return claims;
}

// ---------------------------------------------------------------------------------------------
// One host's loop

void RoomServer::Host::Loop() {
  tCurrentHost = this;
  EnetOversizeWatch watch;
  watch.Attach(host_, server_.settings_.maxMessageBytes);
  if (server_.hosts_.size() > 1) {
    watchIntercept_ = host_->intercept;
    host_->intercept = &Host::Intercept;
  }
  ENetEvent event;
  {
    PeerTableWindow window(host_);
    while (!server_.stop_) {
      Wait();
      // Reads the socket while it brings events, a bounded number of times. Before each read
      // the table gets back its free margin, which holds every connection one read can bring,
      // and what the last batch sent is handed to the transport, which sends it as it reads.
      for (int read = 0; read < kReadsPerRound; ++read) {
        window.Fit();
        int result = enet_host_service(host_, &event, 0);
        if (result <= 0) break;
        do {
          OnEvent(event);
        } while ((result = enet_host_check_events(host_, &event)) > 0);
        Drain();
      }
      for (ENetPeer* peer : watch.TakeFlagged())
        if (peer->state == ENET_PEER_STATE_CONNECTED && sessions_.contains(FromData(peer->data)))
          Kick(FromData(peer->data), DisconnectCause::MessageTooLarge);
      Periodic();
      Drain();
      enet_host_flush(host_);
    }
  }
  // Tell every client why, give the notices a moment to leave, then let go of the socket.
  for (auto& [id, session] : sessions_)
    enet_peer_disconnect(session.peer, static_cast<enet_uint32>(DisconnectCause::ServerShutdown));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
  while (!sessions_.empty() && std::chrono::steady_clock::now() < deadline) {
    if (enet_host_service(host_, &event, 5) <= 0) continue;
    if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
      const auto it = sessions_.find(FromData(event.peer->data));
      if (it == sessions_.end()) continue;
      EndPending(it->second);
      sessions_.erase(it);
    }
    else if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
  }
  for (auto& [id, session] : sessions_) EndPending(session);
  sessions_.clear();
  const std::lock_guard lock(inboxMutex_);
  inbox_.clear();
}

// Up to a millisecond for a datagram or for another host's commands.
void RoomServer::Host::Wait() {
  pollfd fds[2] = {{socket(), POLLIN, 0}, {wakeFd_, POLLIN, 0}};
  if (poll(fds, wakeFd_ >= 0 ? 2 : 1, 1) > 0 && (fds[1].revents & POLLIN) != 0) {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t n = read(wakeFd_, &count, sizeof count);
  }
}

void RoomServer::Host::Drain() {
  std::vector<Command> commands;
  {
    const std::lock_guard lock(inboxMutex_);
    commands.swap(inbox_);
  }
  for (Command& command : commands) Deliver(command);
}

void RoomServer::Host::Deliver(Command& command) {
  if (command.kind == Command::Kind::Kick) return Close(command.to.front(), command.cause);
  if (command.kind == Command::Kind::Evict) return EvictOldestPending();
  const enet_uint32 flags = command.channel == kStreamChannel ? ENET_PACKET_FLAG_UNSEQUENCED : ENET_PACKET_FLAG_RELIABLE;
  std::uint64_t sent = 0;
  for (std::size_t i = 0; i < command.pieces->size(); ++i) {
    ENetPacket* packet = SharedPacket(command.pieces, i, flags);
    if (packet == nullptr) return;
    for (const SessionId id : command.to) {
      const auto it = sessions_.find(id);
      if (it == sessions_.end() || it->second.closing) continue;
      if (enet_peer_send(it->second.peer, command.channel, packet) == 0) ++sent;
    }
    // The transport frees a packet once its last peer has sent it; one no peer took is ours.
    if (packet->referenceCount == 0) enet_packet_destroy(packet);
  }
  server_.sent_ += sent;
}

void RoomServer::Host::SendOne(SessionId id, const Message& message) {
  server_.outbox_->Send(std::span<const SessionId>(&id, 1), message, kReliableChannel);
}

void RoomServer::Host::OnEvent(const ENetEvent& event) {
  switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT: OnConnect(event.peer); break;
    case ENET_EVENT_TYPE_RECEIVE: {
      const SessionId id = FromData(event.peer->data);
      const auto it = sessions_.find(id);
      if (it != sessions_.end() && !it->second.closing)
        OnReceive(id, it->second, event.packet->data, event.packet->dataLength, event.channelID);
      enet_packet_destroy(event.packet);
      break;
    }
    case ENET_EVENT_TYPE_DISCONNECT: {
      const auto it = sessions_.find(FromData(event.peer->data));
      if (it == sessions_.end()) break;
      Uncount(it->second);
      EndPending(it->second);
      if (it->second.welcomed && !it->second.closing) {
        const std::unique_lock lock(server_.lobbyMutex_);
        Forget(it->first, it->second.userId);
      }
      sessions_.erase(it);
      break;
    }
    case ENET_EVENT_TYPE_NONE: break;
  }
}

void RoomServer::Host::OnConnect(ENetPeer* peer) {
  const RoomServerSettings& settings = server_.settings_;
  const SessionId id = nextSession_;
  nextSession_ += static_cast<SessionId>(server_.hosts_.size());
  peer->data = ToData(id);
  Session& session = sessions_[id];
  session.peer = peer;
  session.connectedAtMs = server_.NowMs();
  session.refilledAtMs = session.connectedAtMs;
  session.messageTokens = settings.maxMessagesPerSecond * 2.0;
  session.byteTokens = static_cast<double>(settings.maxBytesPerSecond) * 2.0;
  enet_peer_timeout(peer, 0, 5000, 15000);
  if (server_.hosts_.size() > 1) {
    // Each host's transport bounds one address on that host only; this bounds it on all.
    const std::lock_guard lock(server_.addressMutex_);
    int& connections = server_.addressConnections_[peer->address.host];
    if (connections >= settings.maxConnectionsPerAddress) {
      enet_peer_disconnect_now(peer, static_cast<enet_uint32>(DisconnectCause::ServerFull));
      sessions_.erase(id);
      return;
    }
    ++connections;
    session.counted = true;
  }
  // Connections that have not said who they are may hold only their own share of the
  // server; the one waiting longest on this host gives way, since a real client says Hello at
  // once.
  session.pending = true;
  ++pendingHere_;
  if (++server_.pending_ <= server_.settings_.maxPendingConnections) return;
  // The host holding the most of them gives way, so that the newcomer is not the one to go
  // only because its host holds no other.
  Host* most = this;
  for (auto& host : server_.hosts_)
    if (host->pendingHere_ > most->pendingHere_ + (most == this ? 1 : 0)) most = host.get();
  if (most == this) EvictOldestPending();
  else most->Post({Command::Kind::Evict});
}

void RoomServer::Host::EvictOldestPending() {
  if (server_.pending_ <= server_.settings_.maxPendingConnections) return;
  SessionId oldest = 0;
  for (const auto& [other, s] : sessions_)
    if (s.pending && (oldest == 0 || s.connectedAtMs < sessions_[oldest].connectedAtMs)) oldest = other;
  if (oldest == 0) return;
  // At once, not with the usual goodbye: a silent peer would hold its slot until the
  // goodbye timed out, and a flood of them would fill the table that way.
  Session& gone = sessions_[oldest];
  enet_peer_disconnect_now(gone.peer, static_cast<enet_uint32>(DisconnectCause::ServerFull));
  EndPending(gone);
  Uncount(gone);
  sessions_.erase(oldest);
}

void RoomServer::Host::EndPending(Session& session) {
  if (!session.pending) return;
  session.pending = false;
  --pendingHere_;
  --server_.pending_;
}

int RoomServer::Host::Intercept(ENetHost* host, ENetEvent* event) {
  const auto* self = static_cast<const Host*>(tCurrentHost);
  if (self == nullptr || self->host_ != host) return 0;
  if (self->RefusesConnect()) return 1;
  return self->watchIntercept_ != nullptr ? self->watchIntercept_(host, event) : 0;
}

bool RoomServer::Host::RefusesConnect() const {
  const std::uint8_t* data = host_->receivedData;
  const std::size_t size = host_->receivedDataLength;
  if (size < 2) return false;
  const enet_uint16 word = static_cast<enet_uint16>((data[0] << 8) | data[1]);
  const enet_uint16 flags = word & ENET_PROTOCOL_HEADER_FLAG_MASK;
  const enet_uint16 peerId = word & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
  if (peerId != ENET_PROTOCOL_MAXIMUM_PEER_ID || (flags & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) != 0) return false;
  std::size_t pos = (flags & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0 ? 4 : 2;
  if (host_->checksum != nullptr) pos += sizeof(enet_uint32);
  if (pos >= size || (data[pos] & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_CONNECT) return false;
  const std::lock_guard lock(server_.addressMutex_);
  const auto it = server_.addressConnections_.find(host_->receivedAddress.host);
  return it != server_.addressConnections_.end() && it->second >= server_.settings_.maxConnectionsPerAddress;
}

void RoomServer::Host::Uncount(Session& session) {
  if (!session.counted) return;
  session.counted = false;
  const std::lock_guard lock(server_.addressMutex_);
  const auto it = server_.addressConnections_.find(session.peer->address.host);
  if (it != server_.addressConnections_.end() && --it->second <= 0) server_.addressConnections_.erase(it);
}

bool RoomServer::Host::TakeTokens(Session& session, std::size_t bytes) {
  const RoomServerSettings& settings = server_.settings_;
  const std::uint32_t now = server_.NowMs();
  const double seconds = (now - session.refilledAtMs) / 1000.0;
  session.refilledAtMs = now;
  session.messageTokens = std::min(settings.maxMessagesPerSecond * 2.0,
                                   session.messageTokens + seconds * settings.maxMessagesPerSecond);
  session.byteTokens = std::min(static_cast<double>(settings.maxBytesPerSecond) * 2.0,
                                session.byteTokens + seconds * static_cast<double>(settings.maxBytesPerSecond));
  session.messageTokens -= 1;
  session.byteTokens -= static_cast<double>(bytes);
  return session.messageTokens >= 0 && session.byteTokens >= 0;
}

void RoomServer::Host::OnReceive(SessionId id, Session& session, const std::uint8_t* data, std::size_t size,
                                 std::uint8_t channel) {
  const RoomServerSettings& settings = server_.settings_;
  ++server_.received_;
  const std::size_t limit = channel == kStreamChannel ? settings.maxStreamBytes : settings.maxMessageBytes;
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
  if (const auto* ping = std::get_if<Ping>(&*message)) return SendOne(id, Pong{ping->clientTimeMs, server_.NowMs()});
  if (stream) {
    const std::shared_lock lock(server_.lobbyMutex_);
    server_.lobby_->Handle(id, *message, server_.NowMs());
  } else {
    const std::unique_lock lock(server_.lobbyMutex_);
    server_.lobby_->Handle(id, *message, server_.NowMs());
  }
}

void RoomServer::Host::OnHello(SessionId id, Session& session, const Hello& hello) {
  const RoomServerSettings& settings = server_.settings_;
  if (hello.protocolVersion != kProtocolVersion) return Kick(id, DisconnectCause::WrongProtocolVersion);
  if (!settings.appId.empty() && hello.appId != settings.appId) return Kick(id, DisconnectCause::WrongAppId);
  if (hello.appVersion != settings.appVersion) return Kick(id, DisconnectCause::WrongAppVersion);
  const auto claims = server_.VerifyTicket(hello.ticket);
  if (!claims) return Kick(id, DisconnectCause::InvalidTicket);
  std::unique_lock lock(server_.lobbyMutex_);
  const auto earlier = server_.users_.find(claims->playerId);
  if (earlier == server_.users_.end() && server_.users_.size() >= static_cast<std::size_t>(settings.maxClients)) {
    lock.unlock();
    return Kick(id, DisconnectCause::ServerFull);
  }
  // One connection per player: the newer one wins, so a client that lost its link can
  // come straight back. The lobby lets the older one go now, wherever its host is.
  if (earlier != server_.users_.end()) {
    const SessionId other = earlier->second;
    Forget(other, claims->playerId);
    const int host = server_.HostIndexOf(other);
    if (host == index_) Close(other, DisconnectCause::LoggedInElsewhere);
    else server_.hosts_[static_cast<std::size_t>(host)]->Post({Command::Kind::Kick, {other}, nullptr, 0, DisconnectCause::LoggedInElsewhere});
  }
  session.welcomed = true;
  EndPending(session);
  session.userId = claims->playerId;
  session.ticketExpiresAt = claims->expiresAt;
  server_.users_[claims->playerId] = id;
  server_.lobby_->Connect(id, claims->playerId, claims->displayName);
  SendOne(id, Welcome{claims->playerId, claims->displayName, server_.NowMs()});
}

void RoomServer::Host::OnRenew(SessionId id, Session& session, const RenewTicket& renew) {
  const auto claims = server_.VerifyTicket(renew.ticket);
  if (!claims || claims->playerId != session.userId) {
    return SendOne(id, OperationFailed{Operation::RenewTicket, ErrorCode::InvalidRequest,
                                       "the ticket is forged, expired or another player's"});
  }
  session.ticketExpiresAt = std::max(session.ticketExpiresAt, claims->expiresAt);
  session.warned = false;
}

void RoomServer::Host::Forget(SessionId id, const std::string& userId) {
  server_.lobby_->Disconnect(id, server_.NowMs());
  if (const auto it = server_.users_.find(userId); it != server_.users_.end() && it->second == id)
    server_.users_.erase(it);
}

void RoomServer::Host::Kick(SessionId id, DisconnectCause cause) {
  const auto it = sessions_.find(id);
  if (it == sessions_.end() || it->second.closing) return;
  if (it->second.welcomed) {
    const std::unique_lock lock(server_.lobbyMutex_);
    Forget(id, it->second.userId);
  }
  Close(id, cause);
}

void RoomServer::Host::Close(SessionId id, DisconnectCause cause) {
  const auto it = sessions_.find(id);
  if (it == sessions_.end() || it->second.closing) return;
  it->second.closing = true;
  EndPending(it->second);
  enet_peer_disconnect(it->second.peer, static_cast<enet_uint32>(cause));
}

void RoomServer::Host::Periodic() {
  const RoomServerSettings& settings = server_.settings_;
  const std::uint32_t now = server_.NowMs();
  if (now - lastPeriodicMs_ < kPeriodicMs) return;
  lastPeriodicMs_ = now;
  std::vector<SessionId> late;
  for (const auto& [id, s] : sessions_)
    if (!s.welcomed && !s.closing && now - s.connectedAtMs > settings.helloTimeoutMs) late.push_back(id);
  for (const SessionId id : late) Kick(id, DisconnectCause::HelloTimeout);
  if (now - lastTicketCheckMs_ >= kTicketCheckMs) {
    lastTicketCheckMs_ = now;
    const std::int64_t unix = settings.NowUnix();
    std::vector<SessionId> expired;
    for (auto& [id, s] : sessions_) {
      if (!s.welcomed || s.closing) continue;
      if (s.ticketExpiresAt <= unix) {
        expired.push_back(id);
      } else if (!s.warned && s.ticketExpiresAt - unix <= settings.ticketWarningSeconds) {
        s.warned = true;
        SendOne(id, TicketExpiring{static_cast<std::uint32_t>(s.ticketExpiresAt - unix)});
      }
    }
    for (const SessionId id : expired) Kick(id, DisconnectCause::TicketExpired);
  }
  // The lobby's own timers run on the first host only.
  if (index_ != 0) return;
  const std::unique_lock lock(server_.lobbyMutex_);
  server_.lobby_->Tick(now);
  server_.sessionCount_ = static_cast<std::uint32_t>(server_.lobby_->SessionCount());
  server_.roomCount_ = static_cast<std::uint32_t>(server_.lobby_->RoomCount());
}

}  // namespace services::rooms
