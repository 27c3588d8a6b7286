#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

#include "services/rooms/EnetLibrary.h"
#include "services/rooms/RoomClientTypes.h"

namespace services::rooms {

// The game's side of the room service. A network thread owned by the client keeps the
// connection serviced (keep-alives, acknowledgements, the clock) whatever the game does;
// everything it receives waits in a queue for Service, which the game calls once a frame on
// its main thread and which delivers every callback there. Sends (Rpc, RemoveBufferedRpcs)
// may come from any thread; they are queued for the network thread. The rest is main-thread
// only.
class RoomClient {
 public:
  // The way the answer to a request comes home, handed out when the request goes: called once,
  // from the network thread, with what the main thread should run. A game that steps its frames
  // in lockstep reserves a frame for each answer, so that a join or a lobby entry lands at the
  // same frame however long the server took; the answer and everything received after it wait
  // in the queue until then. Unset (the default), Service dispatches answers as they come.
  using Delivery = std::function<void(std::function<void()>)>;
  using Reserver = std::function<Delivery()>;
  // Process-wide, for every client made from then on and those alive; main thread only.
  static void SetAnswerReserver(Reserver reserver);
  // How long the network thread waits for an awaited answer before it lets the frame go on
  // without it (the answer then comes through Service as it arrives).
  static constexpr double kAnswerWaitMs = 30000;

  explicit RoomClient(RoomClientSettings settings);
  ~RoomClient();
  RoomClient(const RoomClient&) = delete;
  RoomClient& operator=(const RoomClient&) = delete;

  RoomCallbacks& callbacks() { return callbacks_; }
  const RoomClientSettings& settings() const { return settings_; }

  // Connection. `ticket` is the backend's service ticket; the server takes the user id and
  // nickname from it. False when a connection is already up or the region is unknown.
  bool ConnectToRegion(const std::string& region, const std::string& ticket);
  // Tries every region at once and keeps the one that answers first.
  bool ConnectToBestRegion(const std::string& ticket);
  void Disconnect();
  // Hands the server a fresh ticket of the same player before the connection's one runs out
  // (callbacks().onTicketExpiring says when); false when not connected.
  bool RenewTicket(const std::string& ticket);
  void Service();
  // While paused, Service keeps incoming messages queued (the connection stays up).
  void SetDispatchPaused(bool paused) { dispatchPaused_ = paused; }
  bool IsDispatchPaused() const { return dispatchPaused_; }

  ClientState State() const { return state_; }
  bool IsConnected() const;
  bool IsConnectedAndReady() const;
  bool InLobby() const { return state_ == ClientState::InLobby; }
  bool InRoom() const { return state_ == ClientState::InRoom; }
  DisconnectCause LastDisconnectCause() const { return lastCause_; }
  const std::string& CurrentRegion() const { return region_; }
  const std::string& UserId() const { return userId_; }
  const std::string& NickName() const { return nickname_; }
  // Shared server clock in seconds (small epoch: the server's start), and round trip in ms.
  float ServerTime() const;
  double ServerTimeMs() const;
  int RoundTripTime() const { return rtt_; }

  // Lobby.
  bool JoinLobby();
  bool LeaveLobby();
  const std::vector<RoomInfo>& RoomList() const { return roomList_; }
  const LobbyStats& Statistics() const { return stats_; }
  bool CreateRoom(const std::string& name, const RoomOptions& options);
  bool JoinRoom(const std::string& name);
  bool RejoinRoom(const std::string& name);
  bool JoinRandomRoom(const RandomJoinRequest& request);
  bool LeaveRoom(bool becomeInactive);

  // Room.
  const CurrentRoom* Room() const { return room_ ? &*room_ : nullptr; }
  std::int32_t LocalActor() const { return localActor_; }
  bool IsMasterClient() const { return room_ && room_->masterActor == localActor_ && localActor_ != 0; }
  const RoomMember* LocalPlayer() const { return room_ ? room_->Player(localActor_) : nullptr; }
  // Whole tables: the local copy changes at once and the server tells everyone; it refuses
  // room tables from anyone but the master and player tables from anyone but their owner,
  // and then sends the writer the table that holds.
  bool SetRoomProperties(const PropertyTable& properties);
  bool SetPlayerProperties(std::int32_t actor, const PropertyTable& properties);
  bool SetRoomFlags(bool visible, bool open);

  // Views. Instantiate answers the new view's id at once (0 when not in a room).
  std::int32_t Instantiate(const std::string& prefab, const Vec3& position, const Quat& rotation,
                           std::uint8_t group = 0, bool roomObject = false);
  bool Destroy(std::int32_t viewId);
  const NetworkView* View(std::int32_t viewId) const;
  const std::map<std::int32_t, NetworkView>& Views() const { return views_; }
  // Who controls a view: its creator, or the master for room objects and scene views.
  std::int32_t ViewOwner(std::int32_t viewId) const;
  bool IsMine(std::int32_t viewId) const { return ViewOwner(viewId) == localActor_ && localActor_ != 0; }

  // Calls. Handlers are told apart by name and argument types.
  void RegisterRpc(const std::string& method, RpcSignature signature, RpcHandler handler);
  bool Rpc(std::int32_t viewId, const std::string& method, RpcTarget target, std::vector<Value> args,
           std::int32_t targetActor = 0);
  bool RemoveBufferedRpcs(std::int32_t viewId = 0);
  void SetSendRate(int hz);

 private:
  struct TransportUp {
    std::string region;
  };
  struct TransportDown {
    DisconnectCause cause;
  };
  using Incoming = std::variant<TransportUp, TransportDown, Message>;
  struct Connection;
  struct Entry {
    Incoming incoming;
    std::uint64_t sequence = 0;
    bool held = false;  // an awaited answer whose frame has not come yet
  };
  struct Awaited {
    std::vector<MessageKind> answers;
    std::vector<Operation> failures;  // operations whose refusal answers the request
    Delivery delivery;
    double deadlineMs = 0;
  };

  bool StartConnect(std::vector<std::pair<std::string, Endpoint>> targets, const std::string& ticket);
  bool Send(const Message& message, std::uint8_t channel = kReliableChannel);
  void Dispatch(Incoming& incoming);
  void DispatchMessage(Message& message);
  void StreamTick();
  void NetLoop();
  void Post(Incoming incoming);
  // Before a request is sent: reserves its answer's frame when the game asked for that.
  std::optional<Awaited> Reservation(std::vector<MessageKind> answers, std::vector<Operation> failures) const;
  void Await(std::vector<MessageKind> answers, std::vector<Operation> failures);
  // Network thread: gives up on awaited answers past their time.
  void ExpireAwaited(double nowMs);
  // Main thread: the reserved frame of the answer `sequence` has come.
  void Release(std::uint64_t sequence);
  void DispatchReady();
  double LocalMs() const;

  RoomClientSettings settings_;
  RoomCallbacks callbacks_;
  EnetLibrary library_;

  // Main thread.
  std::atomic<ClientState> state_{ClientState::Disconnected};
  bool everReady_ = false;
  ClientState stateBeforeOperation_ = ClientState::ConnectedToMaster;
  DisconnectCause lastCause_ = DisconnectCause::None;
  std::string region_, userId_, nickname_;
  std::vector<RoomInfo> roomList_;
  LobbyStats stats_;
  std::optional<CurrentRoom> room_;
  std::int32_t localActor_ = 0;
  std::map<std::int32_t, NetworkView> views_;
  std::int32_t nextViewSlot_ = 1;
  std::map<std::string, std::vector<std::pair<RpcSignature, RpcHandler>>> rpcs_;
  std::unordered_map<std::int32_t, std::uint32_t> lastStreamSequence_;
  std::uint32_t streamSequence_ = 0;
  double nextStreamAtMs_ = 0;
  std::atomic<int> sendRateHz_;
  std::atomic<bool> dispatchPaused_{false};

  // Shared with the network thread.
  std::chrono::steady_clock::time_point epoch_;
  std::atomic<double> clockOffsetMs_{0};
  std::atomic<int> rtt_{0};
  std::atomic<double> lastServiceMs_{0};
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Entry> inbox_;
  std::deque<Awaited> awaited_;
  std::uint64_t nextSequence_ = 1;
  // Held by the reserved deliveries, so that one run after the client is gone does nothing.
  std::shared_ptr<RoomClient*> self_ = std::make_shared<RoomClient*>(this);
  std::vector<std::pair<std::vector<std::uint8_t>, std::uint8_t>> outbox_;
  std::unique_ptr<Connection> pending_;  // a connect the network thread has not taken yet
  bool disconnectRequested_ = false;
  bool quit_ = false;
  std::thread thread_;
};

}  // namespace services::rooms
