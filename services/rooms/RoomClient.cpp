/*
 * Runs a link to a room server on its own network thread and hands what arrives to the application
 * through Service. Calls such as JoinRoom change the state, note the awaited answer and queue an
 * encoded message, which NetLoop sends. NetLoop also decodes replies and posts them to the inbox;
 * DispatchReady takes them out in order, updates the room and views, and runs the callbacks. The
 * mutex guards the queues and request flags, but callbacks and deliveries run outside it. Service
 * has to be called regularly, or the background timeout closes the link.
 */
#include "services/rooms/RoomClient.h"

#include <enet/enet.h>

#include <algorithm>
#include <array>

#include "services/rooms/FragmentAssembler.h"

namespace services::rooms {
namespace {

constexpr int kQuickPings = 5;
constexpr double kQuickPingMs = 100;
constexpr double kPingMs = 1000;
// A sample leaves after eight newer ones, so the offset can follow a drifting clock.
constexpr std::size_t kClockSamples = 8;
// Far above the largest answer the server builds (a full room list, a room of full tables).
constexpr std::size_t kMaxAssembledBytes = 16 * 1024 * 1024;

}  // namespace

// The network thread's own state for one connection attempt and the link it becomes.
struct RoomClient::Connection {
  std::vector<std::pair<std::string, Endpoint>> targets;
  std::string ticket;
  ENetHost* host = nullptr;
  // One entry for each region being tried at once; the first to connect becomes `peer`, which is
  // null until then.
  std::vector<std::pair<ENetPeer*, std::string>> attempts;
  ENetPeer* peer = nullptr;
  double startedMs = 0, nextPingMs = 0;
  int pings = 0;
  std::deque<std::pair<double, double>> samples;  // (round trip, offset)
  FragmentAssembler assembler{kMaxAssembledBytes};

  ~Connection() {
    // This frees the host's peers too, so no ENetPeer pointer may be used after it.
    if (host != nullptr) enet_host_destroy(host);
  }
};

namespace {

// Built on first use, so SetAnswerReserver works even while other static objects are still being
// set up. The mutex and the reserver are shared by all clients in the process.
std::mutex& ReserverMutex() {
  static std::mutex mutex;
  return mutex;
}
RoomClient::Reserver& AnswerReserver() {
  static RoomClient::Reserver reserver;
  return reserver;
}

}  // namespace

void RoomClient::SetAnswerReserver(Reserver reserver) {
  const std::lock_guard lock(ReserverMutex());
  AnswerReserver() = std::move(reserver);
}

RoomClient::RoomClient(RoomClientSettings settings)
    : settings_(std::move(settings)), sendRateHz_(settings_.sendRateHz), epoch_(std::chrono::steady_clock::now()) {
  lastServiceMs_ = 0;
  // The thread starts in the constructor's body, when every member is initialised, because NetLoop
  // uses them at once.
  thread_ = std::thread([this] { NetLoop(); });
}

RoomClient::~RoomClient() {
  {
    const std::lock_guard lock(mutex_);
    // Set under the mutex, so NetLoop cannot miss it between testing its wait condition and going
    // to sleep. The join then keeps the members alive until the thread has stopped using them.
    quit_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

double RoomClient::LocalMs() const {
  // Counts from the client's construction on a steady clock, so a change of the system time does
  // not move pings or deadlines.
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - epoch_).count();
}

double RoomClient::ServerTimeMs() const { return LocalMs() + clockOffsetMs_.load(); }

float RoomClient::ServerTime() const { return static_cast<float>(ServerTimeMs() / 1000.0); }

bool RoomClient::IsConnected() const {
  const ClientState s = state_;
  // Disconnecting still counts as connected here, which is why RenewTicket tests for it
  // separately.
  return s != ClientState::Disconnected && s != ClientState::Connecting;
}

bool RoomClient::IsConnectedAndReady() const {
  const ClientState s = state_;
  return s == ClientState::ConnectedToMaster || s == ClientState::InLobby || s == ClientState::InRoom;
}

bool RoomClient::ConnectToRegion(const std::string& region, const std::string& ticket) {
  if (region == "best") return ConnectToBestRegion(ticket);
  const auto it = settings_.regions.find(region);
  if (it == settings_.regions.end()) {
    lastCause_ = DisconnectCause::UnknownRegion;
    return false;
  }
  return StartConnect({{region, it->second}}, ticket);
}

bool RoomClient::ConnectToBestRegion(const std::string& ticket) {
  // Regions in code order; several regions on one server are tried once, under the first.
  std::vector<std::pair<int, std::string>> codes;
  // The map is ordered by text, so the codes are collected and sorted. With "asia" (2) and "eu"
  // (0) on one server, "eu" is the name that is kept.
  for (const auto& [text, endpoint] : settings_.regions)
    if (const auto code = Regions::CodeOf(text)) codes.emplace_back(*code, text);
  std::sort(codes.begin(), codes.end());
  std::vector<std::pair<std::string, Endpoint>> targets;
  for (const auto& [code, text] : codes) {
    const Endpoint& endpoint = settings_.regions.at(text);
    const bool seen = std::any_of(targets.begin(), targets.end(), [&](const auto& t) { return t.second == endpoint; });
    if (!seen) targets.emplace_back(text, endpoint);
  }
  if (targets.empty()) {
    lastCause_ = DisconnectCause::UnknownRegion;
    return false;
  }
  return StartConnect(std::move(targets), ticket);
}

bool RoomClient::StartConnect(std::vector<std::pair<std::string, Endpoint>> targets, const std::string& ticket) {
  // A new attempt is refused until the end of the last link has been dispatched, so two links
  // never overlap.
  if (state_ != ClientState::Disconnected) return false;
  auto connection = std::make_unique<Connection>();
  connection->targets = std::move(targets);
  connection->ticket = ticket;
  state_ = ClientState::Connecting;
  everReady_ = false;
  // Restarts the background timeout; otherwise a long pause since the last Service call could
  // close the new link at once.
  lastServiceMs_ = LocalMs();
  // The reserver is outside code, so it is called before mutex_ is taken. Welcome is the first
  // answer a new link waits for.
  std::optional<Awaited> welcome = Reservation({MessageKind::Welcome}, {});
  {
    const std::lock_guard lock(mutex_);
    pending_ = std::move(connection);
    // A request left over from the last link must not close this one.
    disconnectRequested_ = false;
    inbox_.clear();
    outbox_.clear();
    // Dropped deliveries count as delivered with nothing: no frame waits for the old link.
    awaited_.clear();
    if (welcome) awaited_.push_back(std::move(*welcome));
  }
  wake_.notify_all();
  return true;
}

void RoomClient::Disconnect() {
  if (state_ == ClientState::Disconnected) return;
  // This is only a request: the state becomes Disconnected when the TransportDown posted by
  // NetLoop is dispatched. Until then DispatchMessage ignores messages that are still queued.
  state_ = ClientState::Disconnecting;
  {
    const std::lock_guard lock(mutex_);
    disconnectRequested_ = true;
  }
  wake_.notify_all();
}

bool RoomClient::Send(const Message& message, std::uint8_t channel) {
  std::vector<std::uint8_t> bytes = RoomProtocol::Encode(message);
  // An empty encoding means failure, and nothing is queued. True means that the message is in the
  // outbox, not that it was sent or received.
  if (bytes.empty()) return false;
  {
    const std::lock_guard lock(mutex_);
    outbox_.emplace_back(std::move(bytes), channel);
  }
  return true;
}

std::optional<RoomClient::Awaited> RoomClient::Reservation(std::vector<MessageKind> answers,
                                                           std::vector<Operation> failures) const {
  Reserver reserver;
  {
    const std::lock_guard lock(ReserverMutex());
    // The reserver is copied under its mutex and called outside it, so it may take its time or
    // replace itself without a deadlock.
    reserver = AnswerReserver();
  }
  if (!reserver) return std::nullopt;
  Delivery delivery = reserver();
  if (!delivery) return std::nullopt;
  return Awaited{std::move(answers), std::move(failures), std::move(delivery), LocalMs() + kAnswerWaitMs};
}

// Has to run before the matching Send: an answer that arrived before its entry was queued would
// not be recognised as one.
void RoomClient::Await(std::vector<MessageKind> answers, std::vector<Operation> failures) {
  std::optional<Awaited> awaited = Reservation(std::move(answers), std::move(failures));
  if (!awaited) return;
  const std::lock_guard lock(mutex_);
  awaited_.push_back(std::move(*awaited));
}

// Puts one event from the network thread into the inbox. If it answers the oldest awaited request,
// it is held there until the delivery calls Release; other events can be dispatched by the next
// Service.
void RoomClient::Post(Incoming incoming) {
  std::vector<Delivery> due;
  std::uint64_t sequence = 0;
  {
    const std::lock_guard lock(mutex_);
    sequence = nextSequence_++;
    bool answers = false;
    if (std::holds_alternative<TransportDown>(incoming)) {
      // The link is gone: every awaited answer is this one.
      answers = !awaited_.empty();
      for (Awaited& awaited : awaited_) due.push_back(std::move(awaited.delivery));
      awaited_.clear();
    } else if (const Message* message = std::get_if<Message>(&incoming); message && !awaited_.empty()) {
      // Only the front is compared, so answers are matched in the order of the requests.
      const Awaited& front = awaited_.front();
      const MessageKind kind = RoomProtocol::KindOf(*message);
      answers = std::find(front.answers.begin(), front.answers.end(), kind) != front.answers.end();
      // A failure is judged by its operation alone: a failed JoinRoom answers a waiting join but
      // not a waiting LeaveRoom.
      if (const auto* failed = std::get_if<OperationFailed>(message))
        answers = std::find(front.failures.begin(), front.failures.end(), failed->operation) != front.failures.end();
      if (answers) {
        due.push_back(std::move(awaited_.front().delivery));
        awaited_.pop_front();
      }
    }
    inbox_.push_back({std::move(incoming), sequence, answers});
  }
  // The delivery may run its callback after the client is destroyed; lock then yields null and
  // nothing happens.
  const std::weak_ptr<RoomClient*> self = self_;
  // The deliveries run after mutex_ is let go, because Release takes it again and a delivery might
  // call back at once.
  for (std::size_t i = 0; i < due.size(); ++i) {
    // The first frame that comes lets the answer through; the others only end their wait.
    if (i == 0) {
      due[i]([self, sequence] {
        if (const auto client = self.lock()) (*client)->Release(sequence);
      });
    } else {
      due[i]({});
    }
  }
}

void RoomClient::ExpireAwaited(double nowMs) {
  std::vector<Delivery> expired;
  {
    const std::lock_guard lock(mutex_);
    // Each deadline is the time of the request plus the same wait, so the front expires first and
    // the loop can stop at the first one still running.
    while (!awaited_.empty() && awaited_.front().deadlineMs <= nowMs) {
      expired.push_back(std::move(awaited_.front().delivery));
      awaited_.pop_front();
    }
  }
  for (Delivery& delivery : expired) delivery({});
}

void RoomClient::Release(std::uint64_t sequence) {
  {
    const std::lock_guard lock(mutex_);
    // StartConnect may have cleared the inbox in the meantime; then no sequence matches and no
    // entry changes.
    for (Entry& entry : inbox_)
      if (entry.sequence == sequence) entry.held = false;
  }
  DispatchReady();
}

void RoomClient::DispatchReady() {
  // The flag is read again before each entry, so setting it in a callback keeps the rest of the
  // queue for later.
  while (!dispatchPaused_) {
    std::optional<Entry> next;
    {
      const std::lock_guard lock(mutex_);
      // Nothing overtakes an answer that waits for its frame.
      if (inbox_.empty() || inbox_.front().held) break;
      next = std::move(inbox_.front());
      inbox_.pop_front();
    }
    // Dispatched without the lock, because callbacks may call Send or JoinRoom, which take mutex_
    // themselves.
    Dispatch(next->incoming);
  }
}

// Incoming messages go first, so StreamTick works with the room and views as they now stand.
void RoomClient::Service() {
  lastServiceMs_ = LocalMs();
  DispatchReady();
  StreamTick();
}

void RoomClient::Dispatch(Incoming& incoming) {
  if (auto* up = std::get_if<TransportUp>(&incoming)) {
    region_ = up->region;
    // If Disconnect was called while the link was coming up, the state is already Disconnecting
    // and must not go back.
    if (state_ == ClientState::Connecting) state_ = ClientState::Authenticating;
    return;
  }
  if (auto* down = std::get_if<TransportDown>(&incoming)) {
    // Read before the reset below, since it decides which callback runs. A link that ends before
    // Welcome reports onConnectFailed, unless the client closed it itself; then, as after any
    // later loss, onDisconnected runs. The state is Disconnected by that time, so the callback may
    // start a new connection.
    const bool wasReady = everReady_;
    state_ = ClientState::Disconnected;
    everReady_ = false;
    lastCause_ = down->cause;
    room_.reset();
    views_.clear();
    lastStreamSequence_.clear();
    localActor_ = 0;
    roomList_.clear();
    if (!wasReady && down->cause != DisconnectCause::ClientDisconnect) {
      if (callbacks_.onConnectFailed) callbacks_.onConnectFailed(down->cause);
    } else if (callbacks_.onDisconnected) {
      callbacks_.onDisconnected(down->cause);
    }
    return;
  }
  DispatchMessage(std::get<Message>(incoming));
}

void RoomClient::DispatchMessage(Message& message) {
  if (state_ == ClientState::Disconnected || state_ == ClientState::Disconnecting) return;
  const auto warn = [this](const std::string& text) {
    if (callbacks_.onWarning) callbacks_.onWarning(text);
  };
  // The branches up to LeftRoom work without a room. Those after the `!room_` test rely on it and
  // use room_ unchecked, so a new kind of room message belongs below that test.
  std::visit(
      [&](auto& m) {
        using T = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<T, rooms::Welcome>) {
          userId_ = m.userId;
          nickname_ = m.nickname;
          state_ = ClientState::ConnectedToMaster;
          everReady_ = true;
          if (callbacks_.onConnectedToMaster) callbacks_.onConnectedToMaster();
          if (settings_.autoJoinLobby) JoinLobby();
        } else if constexpr (std::is_same_v<T, rooms::JoinedLobby>) {
          state_ = ClientState::InLobby;
          if (callbacks_.onJoinedLobby) callbacks_.onJoinedLobby();
        } else if constexpr (std::is_same_v<T, rooms::LeftLobby>) {
          // A join may have begun after LeaveLobby was sent; its Joining state must not be
          // overwritten by the late answer.
          if (state_ == ClientState::InLobby) state_ = ClientState::ConnectedToMaster;
          if (callbacks_.onLeftLobby) callbacks_.onLeftLobby();
        } else if constexpr (std::is_same_v<T, rooms::RoomList>) {
          roomList_ = std::move(m.rooms);
          if (callbacks_.onRoomListUpdate) callbacks_.onRoomListUpdate(roomList_);
        } else if constexpr (std::is_same_v<T, rooms::LobbyStats>) {
          stats_ = m;
          if (settings_.lobbyStatistics && callbacks_.onLobbyStatistics) callbacks_.onLobbyStatistics(stats_);
        } else if constexpr (std::is_same_v<T, rooms::OperationFailed>) {
          const bool joining = m.operation == Operation::CreateRoom || m.operation == Operation::JoinRoom ||
                               m.operation == Operation::JoinRandomRoom;
          // A failed create or join returns to the state it began from, ConnectedToMaster or
          // InLobby, so that another try is allowed.
          if (joining && state_ == ClientState::Joining) state_ = stateBeforeOperation_;
          if (m.operation == Operation::JoinLobby && state_ == ClientState::JoiningLobby)
            state_ = ClientState::ConnectedToMaster;
          const auto& handler = m.operation == Operation::CreateRoom    ? callbacks_.onCreateRoomFailed
                                : m.operation == Operation::JoinRoom    ? callbacks_.onJoinRoomFailed
                                : m.operation == Operation::JoinRandomRoom ? callbacks_.onJoinRandomFailed
                                                                        : nullptr;
          if (joining) {
            if (handler) handler(m.code, m.message);
          } else if (callbacks_.onOperationFailed) {
            callbacks_.onOperationFailed(m.operation, m.code, m.message);
          }
        } else if constexpr (std::is_same_v<T, rooms::JoinedRoom>) {
          CurrentRoom room;
          room.name = m.name;
          room.visible = m.visible;
          room.open = m.open;
          room.maxPlayers = m.maxPlayers;
          room.properties = std::move(m.properties);
          room.lobbyProperties = std::move(m.lobbyProperties);
          room.masterActor = m.masterActor;
          for (PlayerInfo& p : m.players)
            room.players.push_back(RoomMember{p.actor, std::move(p.userId), std::move(p.nickname), p.inactive,
                                              std::move(p.properties)});
          room_ = std::move(room);
          localActor_ = m.localActor;
          // View ids are built from actor and slot numbers and so repeat from room to room; views
          // and stream numbers of an earlier room would be mistaken for new ones.
          views_.clear();
          lastStreamSequence_.clear();
          nextViewSlot_ = 1;
          state_ = ClientState::InRoom;
          if (m.created && callbacks_.onCreatedRoom) callbacks_.onCreatedRoom();
          if (callbacks_.onJoinedRoom) callbacks_.onJoinedRoom();
        } else if constexpr (std::is_same_v<T, rooms::TicketExpiring>) {
          if (callbacks_.onTicketExpiring) callbacks_.onTicketExpiring(m.secondsLeft);
        } else if constexpr (std::is_same_v<T, rooms::LeftRoom>) {
          room_.reset();
          views_.clear();
          localActor_ = 0;
          state_ = ClientState::ConnectedToMaster;
          if (callbacks_.onLeftRoom) callbacks_.onLeftRoom();
          if (settings_.autoJoinLobby) JoinLobby();
        } else if (!room_) {
          // Room traffic that crossed our leaving.
        } else if constexpr (std::is_same_v<T, rooms::PlayerJoined>) {
          RoomMember member{m.player.actor, m.player.userId, m.player.nickname, false, m.player.properties};
          auto it = std::find_if(room_->players.begin(), room_->players.end(),
                                 [&](const RoomMember& p) { return p.actor == member.actor; });
          // An actor already listed, such as an inactive player who returns, is replaced and not
          // listed twice.
          if (it != room_->players.end()) *it = member;
          else room_->players.push_back(member);
          if (callbacks_.onPlayerEntered) callbacks_.onPlayerEntered(member);
        } else if constexpr (std::is_same_v<T, rooms::PlayerLeft>) {
          auto it = std::find_if(room_->players.begin(), room_->players.end(),
                                 [&](const RoomMember& p) { return p.actor == m.actor; });
          if (it == room_->players.end()) return;
          // Copied before the erase below, which would leave the callback with a dangling member.
          RoomMember gone = *it;
          gone.inactive = m.inactive;
          if (m.inactive) it->inactive = true;
          else room_->players.erase(it);
          if (callbacks_.onPlayerLeft) callbacks_.onPlayerLeft(gone, m.inactive);
        } else if constexpr (std::is_same_v<T, rooms::MasterChanged>) {
          room_->masterActor = m.masterActor;
          if (callbacks_.onMasterClientSwitched) callbacks_.onMasterClientSwitched(m.masterActor);
        } else if constexpr (std::is_same_v<T, rooms::RoomPropertiesChanged>) {
          room_->properties = std::move(m.properties);
          if (callbacks_.onRoomPropertiesChanged) callbacks_.onRoomPropertiesChanged(room_->properties);
        } else if constexpr (std::is_same_v<T, rooms::PlayerPropertiesChanged>) {
          for (RoomMember& p : room_->players) {
            if (p.actor != m.actor) continue;
            p.properties = std::move(m.properties);
            if (callbacks_.onPlayerPropertiesChanged) callbacks_.onPlayerPropertiesChanged(p, p.properties);
          }
        } else if constexpr (std::is_same_v<T, rooms::RoomFlagsChanged>) {
          room_->visible = m.visible;
          room_->open = m.open;
          if (callbacks_.onRoomFlagsChanged) callbacks_.onRoomFlagsChanged(m.visible, m.open);
        } else if constexpr (std::is_same_v<T, rooms::Instantiated>) {
          NetworkView view{m.viewId, m.owner, m.prefab, m.position, m.rotation, m.group, m.roomObject};
          views_[m.viewId] = view;
          if (callbacks_.onInstantiate) callbacks_.onInstantiate(view);
        } else if constexpr (std::is_same_v<T, rooms::Destroyed>) {
          views_.erase(m.viewId);
          // Forgotten with the view, so a later view with the same id is not measured against old
          // stream numbers.
          lastStreamSequence_.erase(m.viewId);
          if (callbacks_.onDestroy) callbacks_.onDestroy(m.viewId);
        } else if constexpr (std::is_same_v<T, rooms::RpcCall>) {
          const auto it = rpcs_.find(m.method);
          const RpcHandler* handler = nullptr;
          if (it != rpcs_.end()) {
            for (const auto& [signature, h] : it->second) {
              // The argument count and each type must match exactly, with no conversion: an int32
              // argument does not find a handler registered for a float.
              const bool same = signature.size() == m.args.size() &&
                                std::equal(signature.begin(), signature.end(), m.args.begin(),
                                           [](ValueType t, const Value& v) { return TypeOf(v) == t; });
              if (same) handler = &h;
            }
          }
          if (handler == nullptr) return warn("no handler for the call \"" + m.method + "\" with these argument types");
          RpcInfo info;
          info.sender = m.sender;
          info.viewId = m.viewId;
          info.sentServerTime = static_cast<float>(m.serverTimeMs / 1000.0);
          // A sender no longer in the player list leaves the user id and nickname unset.
          if (const RoomMember* sender = room_->Player(m.sender)) {
            info.senderUserId = sender->userId;
            info.senderNickname = sender->nickname;
          }
          (*handler)(info, m.args);
        } else if constexpr (std::is_same_v<T, rooms::StreamData>) {
          // Latest wins: a record older than one already shown is dropped.
          auto [it, fresh] = lastStreamSequence_.try_emplace(m.viewId, m.sequence);
          if (!fresh) {
            // The signed difference also works when the 32-bit counter wraps: 0 after 4294967295
            // gives 1 and is taken, while 5 after 7 gives -2 and is dropped.
            if (static_cast<std::int32_t>(m.sequence - it->second) <= 0) return;
            it->second = m.sequence;
          }
          const auto view = views_.find(m.viewId);
          // The view may be unknown here, so the callback has to accept a null pointer.
          if (callbacks_.onStream) callbacks_.onStream(view == views_.end() ? nullptr : &view->second, m.sender, m.values);
        }
      },
      message);
}

bool RoomClient::RenewTicket(const std::string& ticket) {
  if (!IsConnected() || state_ == ClientState::Disconnecting) return false;
  return Send(rooms::RenewTicket{ticket});
}

bool RoomClient::JoinLobby() {
  if (state_ != ClientState::ConnectedToMaster) return false;
  // Changed before the server answers, so a second call is refused meanwhile. A failure message
  // sets it back to ConnectedToMaster.
  state_ = ClientState::JoiningLobby;
  Await({MessageKind::JoinedLobby}, {Operation::JoinLobby});
  return Send(rooms::JoinLobby{});
}

bool RoomClient::LeaveLobby() {
  if (state_ != ClientState::InLobby) return false;
  Await({MessageKind::LeftLobby}, {});
  return Send(rooms::LeaveLobby{});
}

bool RoomClient::CreateRoom(const std::string& name, const RoomOptions& options) {
  if (state_ != ClientState::ConnectedToMaster && state_ != ClientState::InLobby) return false;
  // Saved for DispatchMessage, which restores it when the server refuses; the other three ways
  // into a room do the same.
  stateBeforeOperation_ = state_;
  state_ = ClientState::Joining;
  Await({MessageKind::JoinedRoom}, {Operation::CreateRoom});
  return Send(rooms::CreateRoom{name, options});
}

bool RoomClient::JoinRoom(const std::string& name) {
  if (state_ != ClientState::ConnectedToMaster && state_ != ClientState::InLobby) return false;
  stateBeforeOperation_ = state_;
  state_ = ClientState::Joining;
  Await({MessageKind::JoinedRoom}, {Operation::JoinRoom});
  return Send(rooms::JoinRoom{name, false});
}

bool RoomClient::RejoinRoom(const std::string& name) {
  if (state_ != ClientState::ConnectedToMaster && state_ != ClientState::InLobby) return false;
  stateBeforeOperation_ = state_;
  state_ = ClientState::Joining;
  // A rejoin is the same operation as a join, only with the flag set, so its failure also arrives
  // as JoinRoom and reaches onJoinRoomFailed.
  Await({MessageKind::JoinedRoom}, {Operation::JoinRoom});
  return Send(rooms::JoinRoom{name, true});
}

bool RoomClient::JoinRandomRoom(const RandomJoinRequest& request) {
  if (state_ != ClientState::ConnectedToMaster && state_ != ClientState::InLobby) return false;
  stateBeforeOperation_ = state_;
  state_ = ClientState::Joining;
  Await({MessageKind::JoinedRoom}, {Operation::JoinRandomRoom});
  return Send(rooms::JoinRandomRoom{request.filter, request.expectedMaxPlayers, request.matchMode, request.expectedUsers});
}

bool RoomClient::LeaveRoom(bool becomeInactive) {
  if (state_ != ClientState::InRoom) return false;
  // room_ stays until LeftRoom arrives, so room messages are still dispatched meanwhile, but calls
  // that need InRoom are refused.
  state_ = ClientState::Leaving;
  Await({MessageKind::LeftRoom}, {Operation::LeaveRoom});
  return Send(rooms::LeaveRoom{becomeInactive});
}

bool RoomClient::SetRoomProperties(const PropertyTable& properties) {
  if (!room_ || state_ != ClientState::InRoom) return false;
  // The local copy changes at once, without waiting for the server. The table is replaced whole,
  // not merged, and a RoomPropertiesChanged message later replaces it again.
  room_->properties = properties;
  return Send(rooms::SetRoomProperties{properties});
}

bool RoomClient::SetPlayerProperties(std::int32_t actor, const PropertyTable& properties) {
  if (!room_ || state_ != ClientState::InRoom) return false;
  // An unknown actor changes nothing locally, but the request is still sent.
  for (RoomMember& p : room_->players)
    if (p.actor == actor) p.properties = properties;
  return Send(rooms::SetPlayerProperties{actor, properties});
}

bool RoomClient::SetRoomFlags(bool visible, bool open) {
  if (!room_ || state_ != ClientState::InRoom) return false;
  room_->visible = visible;
  room_->open = open;
  return Send(rooms::SetRoomFlags{visible, open});
}

std::int32_t RoomClient::Instantiate(const std::string& prefab, const Vec3& position, const Quat& rotation,
                                     std::uint8_t group, bool roomObject) {
  // Returns 0 for failure, which is never a valid id here because slots start at 1.
  if (!room_ || state_ != ClientState::InRoom) return 0;
  for (int tries = 1; tries < kViewsPerActor; ++tries) {
    const std::int32_t slot = nextViewSlot_;
    // Slots run from 1 to kViewsPerActor - 1 and then start over. If kViewsPerActor were 1000,
    // slot 999 would give 999 % 999 + 1 = 1, and actor 2 with slot 5 would get the id 2005. The
    // loop tries each slot once, so a full range ends in 0.
    nextViewSlot_ = nextViewSlot_ % (kViewsPerActor - 1) + 1;
    const std::int32_t viewId = localActor_ * kViewsPerActor + slot;
    if (views_.contains(viewId)) continue;
    // Stored before the server has heard of it, so the caller can use the view as soon as it has
    // the id.
    views_[viewId] = NetworkView{viewId, localActor_, prefab, position, rotation, group, roomObject};
    Send(rooms::Instantiate{viewId, prefab, position, rotation, group, roomObject});
    return viewId;
  }
  return 0;
}

bool RoomClient::Destroy(std::int32_t viewId) {
  if (!room_ || !views_.contains(viewId)) return false;
  views_.erase(viewId);
  return Send(rooms::Destroy{viewId});
}

const NetworkView* RoomClient::View(std::int32_t viewId) const {
  const auto it = views_.find(viewId);
  return it == views_.end() ? nullptr : &it->second;
}

std::int32_t RoomClient::ViewOwner(std::int32_t viewId) const {
  if (!room_) return 0;
  // Such an id has 0 as its actor part and belongs to the master, whether or not a view is stored
  // for it.
  if (viewId < kViewsPerActor) return room_->masterActor;
  const auto it = views_.find(viewId);
  if (it == views_.end()) return 0;
  // The owner of a room object is looked up afresh, so it passes to the new master when the master
  // changes.
  return it->second.roomObject ? room_->masterActor : it->second.creator;
}

void RoomClient::RegisterRpc(const std::string& method, RpcSignature signature, RpcHandler handler) {
  auto& overloads = rpcs_[method];
  for (auto& [sig, h] : overloads) {
    // Registering the same method and signature again replaces the handler; a different signature
    // adds an overload.
    if (sig == signature) {
      h = std::move(handler);
      return;
    }
  }
  overloads.emplace_back(std::move(signature), std::move(handler));
}

bool RoomClient::Rpc(std::int32_t viewId, const std::string& method, RpcTarget target, std::vector<Value> args,
                     std::int32_t targetActor) {
  if (state_ != ClientState::InRoom) return false;
  return Send(rooms::Rpc{viewId, method, target, targetActor, std::move(args)});
}

bool RoomClient::RemoveBufferedRpcs(std::int32_t viewId) {
  if (state_ != ClientState::InRoom) return false;
  return Send(rooms::RemoveBufferedRpcs{viewId});
}

// The lower bound also keeps StreamTick from dividing by zero.
void RoomClient::SetSendRate(int hz) { sendRateHz_ = std::clamp(hz, 1, 60); }

void RoomClient::StreamTick() {
  if (!room_ || state_ != ClientState::InRoom || !callbacks_.onSerializeView) return;
  const double now = LocalMs();
  if (now < nextStreamAtMs_) return;
  // Counts from the planned time, so small delays do not add up: at 20 Hz a tick due at 1000 but
  // run at 1010 is followed by one at 1050. After a long stall, with `now` at 2000, the other side
  // gives 1950, which prevents a burst of all the missed ticks.
  nextStreamAtMs_ = std::max(nextStreamAtMs_ + 1000.0 / sendRateHz_, now - 1000.0 / sendRateHz_);
  ++streamSequence_;
  std::vector<Value> values;
  for (const auto& [viewId, view] : views_) {
    if (!IsMine(viewId)) continue;
    values.clear();
    // The callback runs inside the loop over views_, so it must not destroy views. Leaving
    // `values` empty sends nothing for this view.
    callbacks_.onSerializeView(view, values);
    if (!values.empty()) Send(rooms::Stream{viewId, streamSequence_, values}, kStreamChannel);
  }
}

void RoomClient::NetLoop() {
  std::unique_ptr<Connection> c;
  std::vector<std::pair<std::vector<std::uint8_t>, std::uint8_t>> outgoing;
  // Ends the current link in a fixed order: the host is destroyed, unsent messages are dropped,
  // then TransportDown is posted. It takes mutex_ itself, so it must be called without it.
  const auto close = [&](DisconnectCause cause, bool tellServer) {
    if (c && c->peer != nullptr && tellServer) {
      enet_peer_disconnect(c->peer, 0);
      ENetEvent event;
      // Keeps the host running for up to 100 ms, so the disconnect can go out and be acknowledged
      // before the host is destroyed.
      const double until = LocalMs() + 100;
      while (LocalMs() < until && enet_host_service(c->host, &event, 5) >= 0) {
        if (event.type == ENET_EVENT_TYPE_DISCONNECT && event.peer == c->peer) break;
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        event.type = ENET_EVENT_TYPE_NONE;
      }
    }
    c.reset();
    {
      const std::lock_guard lock(mutex_);
      outbox_.clear();
    }
    Post(TransportDown{cause});
  };

  for (;;) {
    {
      std::unique_lock lock(mutex_);
      // Without a link there is nothing to poll, so the thread sleeps here; with one, the wait in
      // enet_host_service paces the loop.
      if (!c) wake_.wait_for(lock, std::chrono::milliseconds(20), [&] { return quit_ || pending_ || disconnectRequested_; });
      if (quit_) break;
      if (pending_) {
        c = std::move(pending_);
        disconnectRequested_ = false;
      }
      const bool disconnect = disconnectRequested_;
      disconnectRequested_ = false;
      if (disconnect) {
        lock.unlock();
        if (c) close(DisconnectCause::ClientDisconnect, true);
        else Post(TransportDown{DisconnectCause::ClientDisconnect});
        continue;
      }
      // Messages stay in the outbox until a peer is connected. The swap keeps the lock short, as
      // the sending happens after it is released.
      if (c && c->peer != nullptr) outgoing.swap(outbox_);
    }
    if (!c) continue;

    if (c->host == nullptr) {
      // One host has a peer slot for every target, so all regions are tried side by side.
      c->host = enet_host_create(nullptr, c->targets.size(), kChannelCount, 0, 0);
      if (c->host == nullptr) {
        close(DisconnectCause::ConnectFailed, false);
        continue;
      }
      c->host->maximumPacketSize = 1024 * 1024;
      for (const auto& [region, endpoint] : c->targets) {
        ENetAddress address{};
        // A host name that does not resolve only drops its own region; the others are still tried.
        if (enet_address_set_host(&address, endpoint.host.c_str()) != 0) continue;
        address.port = static_cast<enet_uint16>(endpoint.port);
        if (ENetPeer* peer = enet_host_connect(c->host, &address, kChannelCount, 0)) c->attempts.emplace_back(peer, region);
      }
      c->startedMs = LocalMs();
      if (c->attempts.empty()) {
        close(DisconnectCause::ConnectFailed, false);
        continue;
      }
    }

    for (auto& [bytes, channel] : outgoing) {
      // Stream records may be lost or overtake each other, which the sequence check in
      // DispatchMessage allows for. The other channels need every message in order.
      const enet_uint32 flags = channel == kStreamChannel ? ENET_PACKET_FLAG_UNSEQUENCED : ENET_PACKET_FLAG_RELIABLE;
      ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
      // ENet owns the packet once it is accepted; only a refused one has to be destroyed here.
      if (packet != nullptr && enet_peer_send(c->peer, channel, packet) != 0) enet_packet_destroy(packet);
    }
    outgoing.clear();

    ENetEvent event;
    bool lost = false;
    DisconnectCause cause = DisconnectCause::None;
    // Waits up to 1 ms for the first event; the call at the end of the loop waits 0 ms and so just
    // empties what is already there.
    int result = enet_host_service(c->host, &event, 1);
    while (result > 0) {
      // The first server to answer wins, which is how the best region is chosen; the other
      // attempts are dropped.
      if (event.type == ENET_EVENT_TYPE_CONNECT && c->peer == nullptr) {
        c->peer = event.peer;
        std::string region;
        for (const auto& [peer, text] : c->attempts) {
          if (peer == event.peer) region = text;
          else enet_peer_disconnect_now(peer, 0);
        }
        // An unacknowledged reliable packet ends the link after 5 to 15 seconds.
        enet_peer_timeout(c->peer, 0, 5000, 15000);
        // Posted before any packet of this link is read, so the region and the Authenticating
        // state are set before Welcome is dispatched.
        Post(TransportUp{region});
        const std::vector<std::uint8_t> hello =
            RoomProtocol::Encode(Hello{kProtocolVersion, settings_.appId, settings_.appVersion, c->ticket});
        enet_peer_send(c->peer, kReliableChannel, enet_packet_create(hello.data(), hello.size(), ENET_PACKET_FLAG_RELIABLE));
        c->nextPingMs = LocalMs();
      } else if (event.type == ENET_EVENT_TYPE_CONNECT) {
        // A second server that connects after the choice is turned away.
        enet_peer_disconnect_now(event.peer, 0);
      } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
        if (event.peer == c->peer) {
          std::optional<Message> message;
          Message whole;
          const auto status =
              c->assembler.Feed(std::span<const std::uint8_t>(event.packet->data, event.packet->dataLength), whole);
          if (status == FragmentAssembler::Status::Ready) message = std::move(whole);
          if (auto* pong = message ? std::get_if<Pong>(&*message) : nullptr) {
            const double now = LocalMs();
            const double sent = static_cast<double>(pong->clientTimeMs);
            const double roundTrip = std::max(0.0, now - sent);
            // Takes the server's time as read halfway through the trip. Sent at 1000 and back at
            // 1040 with server time 5020, the offset is 5020 + 20 - 1040 = 4000.
            c->samples.emplace_back(roundTrip, pong->serverTimeMs + roundTrip / 2 - now);
            if (c->samples.size() > kClockSamples) c->samples.pop_front();
            // Pairs compare by round trip first; the shortest one leaves the least room for error
            // in the halfway guess.
            const auto best = std::min_element(c->samples.begin(), c->samples.end());
            clockOffsetMs_ = best->second;
            rtt_ = static_cast<int>(roundTrip + 0.5);
          } else if (message && !RoomProtocol::IsClientKind(RoomProtocol::KindOf(*message))) {
            // Until the first pong, Welcome gives a rough offset that ignores the travel time.
            if (auto* welcome = std::get_if<Welcome>(&*message); welcome && c->samples.empty())
              clockOffsetMs_ = welcome->serverTimeMs - LocalMs();
            Post(std::move(*message));
          }
        }
        enet_packet_destroy(event.packet);
      } else if (event.type == ENET_EVENT_TYPE_DISCONNECT && event.peer == c->peer) {
        lost = true;
        // The data word holds the server's cause; it is 0 when the link simply timed out.
        cause = event.data != 0 ? static_cast<DisconnectCause>(event.data) : DisconnectCause::ServerTimeout;
        c->peer = nullptr;
        break;
      }
      result = enet_host_service(c->host, &event, 0);
    }
    if (lost) {
      close(cause, false);
      continue;
    }
    const double now = LocalMs();
    ExpireAwaited(now);
    if (c->peer == nullptr) {
      bool anyLeft = false;
      for (const auto& [peer, text] : c->attempts) anyLeft = anyLeft || peer->state != ENET_PEER_STATE_DISCONNECTED;
      // Gives up as soon as every attempt has failed, or when the time limit passes with some
      // still open.
      if (!anyLeft || now - c->startedMs > settings_.connectTimeoutMs) close(DisconnectCause::ConnectFailed, false);
      continue;
    }
    // Here the network thread still runs but the application has stopped calling Service, so the
    // server is told and the link closed.
    if (now - lastServiceMs_.load() > settings_.backgroundTimeoutMs) {
      close(DisconnectCause::BackgroundTimeout, true);
      continue;
    }
    if (now >= c->nextPingMs) {
      const std::vector<std::uint8_t> ping = RoomProtocol::Encode(Ping{static_cast<std::uint32_t>(now)});
      enet_peer_send(c->peer, kReliableChannel, enet_packet_create(ping.data(), ping.size(), ENET_PACKET_FLAG_RELIABLE));
      // The first five pings go out 100 ms apart, so the clock offset settles soon after
      // connecting; then one goes each second.
      c->nextPingMs = now + (++c->pings < kQuickPings ? kQuickPingMs : kPingMs);
    }
    enet_host_flush(c->host);
  }
  // On quitting, the server is notified without waiting for an answer, and no event is posted
  // because the client is being destroyed.
  if (c && c->peer != nullptr) enet_peer_disconnect_now(c->peer, 0);
  c.reset();
}

}  // namespace services::rooms
