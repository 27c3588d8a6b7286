#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <unordered_map>

#include "services/common/ServiceTicket.h"
#include "services/rooms/DisconnectCause.h"
#include "services/rooms/EnetLibrary.h"
#include "services/rooms/RoomProtocol.h"
#include "services/rooms/server/Lobby.h"
#include "services/rooms/server/RoomServerSettings.h"

struct _ENetHost;
struct _ENetPeer;
struct _ENetEvent;

namespace services::rooms {

// The room service over ENet: one loop thread, owned by this object and joined by Stop,
// services the transport often (acknowledgements leave only from inside it), checks each
// connection's ticket, sizes and rates, and hands decoded requests to the lobby's rules.
class RoomServer {
 public:
  explicit RoomServer(RoomServerSettings settings);
  ~RoomServer();
  RoomServer(const RoomServer&) = delete;
  RoomServer& operator=(const RoomServer&) = delete;

  // The bound port; 0 when the server could not start.
  int Start();
  void Stop();
  int Port() const { return port_; }
  bool IsRunning() const { return running_; }

  struct Counters {
    std::uint64_t received = 0, sent = 0;
    std::uint32_t sessions = 0, rooms = 0;
  };
  Counters GetCounters() const;

 private:
  struct Session {
    _ENetPeer* peer = nullptr;
    bool welcomed = false, closing = false;
    std::uint32_t connectedAtMs = 0;
    std::string userId;
    double messageTokens = 0, byteTokens = 0;
    std::uint32_t refilledAtMs = 0;
    std::int64_t ticketExpiresAt = 0;  // Unix seconds
    bool warned = false;  // TicketExpiring sent for the current ticket
  };
  class Outbox;

  void Loop();
  void OnEvent(const _ENetEvent& event);
  void OnReceive(SessionId id, Session& session, const std::uint8_t* data, std::size_t size, std::uint8_t channel);
  void OnHello(SessionId id, Session& session, const Hello& hello);
  void OnRenew(SessionId id, Session& session, const RenewTicket& renew);
  std::optional<ServiceTicketClaims> VerifyTicket(const std::string& ticket) const;
  void Kick(SessionId id, DisconnectCause cause);
  void Periodic();
  bool TakeTokens(Session& session, std::size_t bytes);
  std::uint32_t NowMs() const;

  RoomServerSettings settings_;
  EnetLibrary library_;
  _ENetHost* host_ = nullptr;
  std::thread thread_;
  std::atomic<bool> stop_{false}, running_{false};
  int port_ = 0;
  std::chrono::steady_clock::time_point epoch_;
  std::unique_ptr<Outbox> outbox_;
  std::unique_ptr<Lobby> lobby_;
  std::unordered_map<SessionId, Session> sessions_;
  SessionId nextSession_ = 1;
  std::uint32_t lastPeriodicMs_ = 0, lastTicketCheckMs_ = 0;
  std::atomic<std::uint64_t> received_{0}, sent_{0};
  std::atomic<std::uint32_t> sessionCount_{0}, roomCount_{0};
};

}  // namespace services::rooms
