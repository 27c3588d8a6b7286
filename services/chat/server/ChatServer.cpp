#include "services/chat/server/ChatServer.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>

#include <enet/enet.h>

#include "services/chat/ChatProtocol.h"
#include "services/chat/EnetLibrary.h"
#include "services/chat/ChatCodec.h"
#include "services/chat/server/ChatService.h"
#include "services/common/EnetOversizeWatch.h"

namespace services::chat {
namespace {

std::int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

ChatSessionId SessionOf(const ENetPeer* peer) {
  return static_cast<ChatSessionId>(reinterpret_cast<std::uintptr_t>(peer->data));
}

}  // namespace

// Everything the service thread touches; made by Start before the thread begins and
// destroyed after it is joined.
class ChatServer::Transport final : public ChatOutbox {
 public:
  Transport(ENetHost* host, const ChatServerSettings& settings)
      : host_(host), maxPacketBytes_(settings.limits.maxPacketBytes), service_(settings, *this) {}
  ~Transport() override {
    // A reliable goodbye, given a moment to be acknowledged, so that clients learn the cause
    // even when a datagram is lost; whoever has not answered by then is dropped.
    for (const auto& [id, peer] : peers_)
      enet_peer_disconnect(peer, static_cast<enet_uint32>(ChatDisconnectCause::ServerStopping));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    ENetEvent event;
    while (!peers_.empty() && std::chrono::steady_clock::now() < deadline) {
      if (enet_host_service(host_, &event, 10) <= 0) continue;
      if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
      if (event.type == ENET_EVENT_TYPE_DISCONNECT) peers_.erase(SessionOf(event.peer));
      if (event.type == ENET_EVENT_TYPE_CONNECT) enet_peer_reset(event.peer);
    }
    for (const auto& [id, peer] : peers_)
      enet_peer_disconnect_now(peer, static_cast<enet_uint32>(ChatDisconnectCause::ServerStopping));
    enet_host_flush(host_);
    enet_host_destroy(host_);
  }
  Transport(const Transport&) = delete;
  Transport& operator=(const Transport&) = delete;

  void Step(enet_uint32 waitMs) {
    ENetEvent event;
    int got = enet_host_service(host_, &event, waitMs);
    while (got > 0) {
      Handle(event);
      got = enet_host_service(host_, &event, 0);
    }
    for (ENetPeer* peer : watch_.TakeFlagged()) {
      const ChatSessionId id = SessionOf(peer);
      if (peers_.contains(id)) service_.OnOversize(id);
    }
    service_.Tick(SteadyMs());
  }

  void Send(ChatSessionId session, std::string bytes) override {
    const auto it = peers_.find(session);
    if (it == peers_.end() || bytes.empty()) return;
    // An answer larger than a packet travels in pieces the client puts back together.
    for (const std::string& piece : ChatCodec::Packets(std::move(bytes), maxPacketBytes_)) {
      ENetPacket* packet = enet_packet_create(piece.data(), piece.size(), ENET_PACKET_FLAG_RELIABLE);
      if (packet && enet_peer_send(it->second, kChannelId, packet) != 0) enet_packet_destroy(packet);
    }
  }

  // Called on the service thread, which alone services the host.
  void WatchOversize() { watch_.Attach(host_, maxPacketBytes_); }

  void DisconnectNow(ChatSessionId session, ChatDisconnectCause cause) override {
    const auto it = peers_.find(session);
    if (it == peers_.end()) return;
    it->second->data = nullptr;
    enet_peer_disconnect_now(it->second, static_cast<enet_uint32>(cause));
    peers_.erase(it);
  }

  void Disconnect(ChatSessionId session, ChatDisconnectCause cause) override {
    const auto it = peers_.find(session);
    if (it == peers_.end()) return;
    // Later, so that what was queued for the peer still reaches it before the cause.
    enet_peer_disconnect_later(it->second, static_cast<enet_uint32>(cause));
    peers_.erase(it);
  }

 private:
  void Handle(ENetEvent& event) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        const ChatSessionId id = nextSession_++;
        event.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
        peers_[id] = event.peer;
        service_.OnConnect(id, SteadyMs());
        break;
      }
      case ENET_EVENT_TYPE_RECEIVE: {
        const std::string bytes(reinterpret_cast<const char*>(event.packet->data), event.packet->dataLength);
        enet_packet_destroy(event.packet);
        const ChatSessionId id = SessionOf(event.peer);
        if (peers_.contains(id)) service_.OnReceive(id, bytes, SteadyMs());
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT: {
        const ChatSessionId id = SessionOf(event.peer);
        event.peer->data = nullptr;
        peers_.erase(id);
        service_.OnDisconnect(id);
        break;
      }
      case ENET_EVENT_TYPE_NONE: break;
    }
  }

  ENetHost* host_;
  std::size_t maxPacketBytes_;
  EnetOversizeWatch watch_;
  ChatService service_;
  std::map<ChatSessionId, ENetPeer*> peers_;
  ChatSessionId nextSession_ = 1;
};

ChatServer::ChatServer(ChatServerSettings settings) : settings_(std::move(settings)) {}

ChatServer::~ChatServer() { Stop(); }

bool ChatServer::Start(std::string* error) {
  const auto fail = [error](std::string reason) {
    if (error) *error = std::move(reason);
    return false;
  };
  if (thread_.joinable()) return fail("the chat server is already running");
  if (settings_.ticketSecret.empty()) return fail("the chat server needs a ticketSecret");
  if (settings_.maxClients < 1 || settings_.maxClients > ENET_PROTOCOL_MAXIMUM_PEER_ID)
    return fail("maxClients is out of range");

  if (!library_.Ok()) return fail("the network library did not initialise");
  ENetAddress address{};
  if (enet_address_set_host_ip(&address, settings_.bindAddress.c_str()) != 0 &&
      enet_address_set_host(&address, settings_.bindAddress.c_str()) != 0)
    return fail("cannot resolve the bind address " + settings_.bindAddress);
  address.port = settings_.port;
  // Room for the pending connections beside the authenticated ones, and a few more to tell
  // refused connections why.
  const auto peers = static_cast<std::size_t>(settings_.maxClients + settings_.maxPendingConnections) + 31;
  ENetHost* host = enet_host_create(&address, std::min<std::size_t>(peers, ENET_PROTOCOL_MAXIMUM_PEER_ID), kChannelCount, 0, 0);
  if (!host) return fail("cannot listen on " + settings_.bindAddress + ":" + std::to_string(settings_.port));
  // A little past the cap, so that the rules see a slightly large packet and name its cause;
  // a packet that comes in pieces past the cap is found by the oversize watch.
  host->maximumPacketSize = settings_.limits.maxPacketBytes + 64;
  host->maximumWaitingData = settings_.limits.maxPacketBytes * 64;
  host->duplicatePeers = static_cast<std::size_t>(settings_.maxConnectionsPerAddress);
  port_ = host->address.port;
  transport_ = std::make_unique<Transport>(host, settings_);
  running_ = true;
  thread_ = std::thread([this] { Run(); });
  return true;
}

void ChatServer::Stop() {
  running_ = false;
  if (thread_.joinable()) thread_.join();
  transport_.reset();
  port_ = 0;
}

std::uint16_t ChatServer::Port() const { return port_; }

bool ChatServer::IsRunning() const { return running_; }

void ChatServer::Run() {
  transport_->WatchOversize();
  while (running_) transport_->Step(5);
}

}  // namespace services::chat
