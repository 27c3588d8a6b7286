#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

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

// The room service over ENet. One or more transport hosts (`shards`), each serviced by a
// loop thread of its own, share the one listening port: the kernel keeps every client's
// datagrams on the host that took its connection, so the transport's work spreads over the
// cores. The lobby's rules (rooms, matchmaking, the room list) stay one, shared by all hosts
// under a lock; what they send is handed to the thread of each addressed connection's host,
// so only that thread touches its transport. Each host services its transport often
// (acknowledgements leave only from inside it), checks each connection's ticket, sizes and
// rates, and hands decoded requests to the lobby.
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
  // The transport host that holds the player's welcomed connection, -1 when none does.
  int HostOf(const std::string& userId) const;
  int HostCount() const { return static_cast<int>(hosts_.size()); }

 private:
  class Host;
  class Outbox;
  friend class Host;
  friend class Outbox;

  // Lobby-wide state that Hello and the lobby's rules share; guarded by lobbyMutex_.
  std::optional<ServiceTicketClaims> VerifyTicket(const std::string& ticket) const;
  int HostIndexOf(SessionId id) const;
  std::uint32_t NowMs() const;

  RoomServerSettings settings_;
  EnetLibrary library_;
  std::vector<std::unique_ptr<Host>> hosts_;
  std::atomic<bool> stop_{false}, running_{false};
  int port_ = 0;
  std::chrono::steady_clock::time_point epoch_;
  std::unique_ptr<Outbox> outbox_;

  // Streams only read the lobby and share it; every other request holds it alone, so that
  // calls to all keep one order for every receiver.
  mutable std::shared_mutex lobbyMutex_;
  std::unique_ptr<Lobby> lobby_;
  std::unordered_map<std::string, SessionId> users_;  // welcomed, open connections by player

  // Connections per network address over all hosts (each host's transport bounds its own).
  std::mutex addressMutex_;
  std::map<std::uint32_t, int> addressConnections_;

  std::atomic<int> pending_{0};  // connections on every host that have not been welcomed
  std::atomic<std::uint64_t> received_{0}, sent_{0};
  std::atomic<std::uint32_t> sessionCount_{0}, roomCount_{0};
};

}  // namespace services::rooms
