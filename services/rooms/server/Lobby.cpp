/*
 * Runs the room rules over two maps, sessions by id and rooms by name, linked by the room name and
 * actor number kept in each session. Handle picks a handler by message type; the handler checks
 * the request, changes the room and sends replies or broadcasts through the sink. Players get in
 * through Enter and out through RemovePlayer, which keep both sides of that link in step. Dirty
 * flags gather changes for the lobby until Tick pushes them, and Tick also expires seats and
 * reservations. There is no locking, so calls must not overlap.
 */
#include "services/rooms/server/Lobby.h"

#include <algorithm>
#include <cstdio>

#include "services/rooms/LobbyFilter.h"

namespace services::rooms {
namespace {

// Gives the encoded size of a typed value with its type code: a string is 1 code byte, 2 length
// bytes and its text, a vector 1 plus three floats of 4. The 5 is exact for an int or float and
// generous for a byte or bool, which take 2, so the sum is never too low.
std::size_t ValueBytes(const Value& value) {
  if (const auto* s = std::get_if<std::string>(&value)) return 3 + s->size();
  if (std::holds_alternative<Vec3>(value)) return 13;
  return 5;
}

bool IsPrintable(const std::string& text) {
  // Bytes of 0x80 and above pass, so UTF-8 text is accepted; without the cast they would be
  // negative where char is signed and be refused as control characters.
  return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

}  // namespace

Lobby::Lobby(RoomLimits limits, MessageSink& sink, std::uint32_t seed) : limits_(limits), sink_(sink), rng_(seed) {}

const Room* Lobby::FindRoom(const std::string& name) const {
  const auto it = rooms_.find(name);
  return it == rooms_.end() ? nullptr : it->second.get();
}

void Lobby::Send(SessionId to, const Message& message, std::uint8_t channel) {
  sink_.Send(std::span<const SessionId>(&to, 1), message, channel);
}

void Lobby::SendAll(const Room& room, const Message& message, std::int32_t exceptActor, std::uint8_t channel) {
  const std::vector<SessionId> to = room.Sessions(exceptActor);
  if (!to.empty()) sink_.Send(to, message, channel);
}

void Lobby::Fail(SessionId to, Operation op, ErrorCode code, std::string message) {
  Send(to, OperationFailed{op, code, std::move(message)});
}

bool Lobby::ValidTable(const PropertyTable& table) const {
  // This limit comes first because the duplicate search below compares each key with all earlier
  // ones, which grows with the square of the table.
  if (table.size() > limits_.maxProperties) return false;
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const Property& p = table[i];
    if (p.key.empty() || p.key.size() > limits_.maxKeyBytes || !IsPrintable(p.key)) return false;
    for (std::size_t j = 0; j < i; ++j)
      if (table[j].key == p.key) return false;
    // The 2 is the key's length prefix: the key "map" with an int value counts 2 + 3 + 5 = 10
    // bytes.
    bytes += 2 + p.key.size() + ValueBytes(p.value);
  }
  return bytes <= limits_.maxTableBytes;
}

bool Lobby::ValidName(const std::string& name) const {
  return !name.empty() && name.size() <= limits_.maxNameBytes && IsPrintable(name);
}

std::string Lobby::NewRoomName() {
  for (;;) {
    char text[33];
    std::uniform_int_distribution<std::uint32_t> word;
    std::snprintf(text, sizeof text, "%08x%08x%08x%08x", word(rng_), word(rng_), word(rng_), word(rng_));
    if (!rooms_.contains(text)) return text;
  }
}

Room* Lobby::RoomOf(const Session& session) {
  if (session.room.empty()) return nullptr;
  const auto it = rooms_.find(session.room);
  return it == rooms_.end() ? nullptr : it->second.get();
}

void Lobby::Connect(SessionId session, std::string userId, std::string nickname) {
  sessions_[session] = Session{std::move(userId), std::move(nickname)};
  statsDirty_ = true;
}

void Lobby::Disconnect(SessionId session, std::uint32_t nowMs) {
  const auto it = sessions_.find(session);
  if (it == sessions_.end()) return;
  // This must run before the erase, because RemovePlayer looks the session up to unlink it. A room
  // with a playerTtlSeconds of 0 drops the player at once, even though inactive is asked for.
  if (Room* room = RoomOf(it->second)) RemovePlayer(*room, it->second.actor, true, nowMs);
  sessions_.erase(session);
  statsDirty_ = true;
}

void Lobby::Handle(SessionId id, const Message& message, std::uint32_t nowMs) {
  const auto it = sessions_.find(id);
  if (it == sessions_.end()) return;
  // The reference stays valid through the handlers, since none of them adds or erases a session. A
  // message type with no branch below is ignored.
  Session& s = it->second;
  std::visit(
      [&](const auto& m) {
        using T = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<T, JoinLobby>) OnJoinLobby(id, s);
        else if constexpr (std::is_same_v<T, LeaveLobby>) {
          if (s.inLobby) {
            s.inLobby = false;
            Send(id, LeftLobby{});
          }
        } else if constexpr (std::is_same_v<T, CreateRoom>) OnCreate(id, s, m, nowMs);
        else if constexpr (std::is_same_v<T, JoinRoom>) OnJoin(id, s, m, nowMs);
        else if constexpr (std::is_same_v<T, JoinRandomRoom>) OnJoinRandom(id, s, m, nowMs);
        else if constexpr (std::is_same_v<T, LeaveRoom>) OnLeave(id, s, m, nowMs);
        else if constexpr (std::is_same_v<T, SetRoomProperties>) OnSetRoomProperties(id, s, m);
        else if constexpr (std::is_same_v<T, SetRoomFlags>) OnSetRoomFlags(id, s, m);
        else if constexpr (std::is_same_v<T, SetPlayerProperties>) OnSetPlayerProperties(id, s, m);
        else if constexpr (std::is_same_v<T, Instantiate>) OnInstantiate(id, s, m);
        else if constexpr (std::is_same_v<T, Destroy>) OnDestroy(id, s, m);
        else if constexpr (std::is_same_v<T, Rpc>) OnRpc(id, s, m, nowMs);
        else if constexpr (std::is_same_v<T, RemoveBufferedRpcs>) OnRemoveBuffered(s, m);
        else if constexpr (std::is_same_v<T, Stream>) OnStream(s, m);
      },
      message);
}

void Lobby::OnJoinLobby(SessionId id, Session& s) {
  // A session is in the lobby or in a room, not both; Enter clears inLobby for the same reason.
  if (!s.room.empty()) return Fail(id, Operation::JoinLobby, ErrorCode::AlreadyInRoom, "leave the room first");
  s.inLobby = true;
  Send(id, JoinedLobby{});
  // The newcomer gets the full list and counts at once, which lets Tick clear its flags even while
  // nobody is in the lobby.
  Send(id, BuildList());
  Send(id, BuildStats());
}

RoomList Lobby::BuildList() const {
  std::vector<const Room*> listed;
  for (const auto& [name, room] : rooms_)
    if (room->visible && room->open) listed.push_back(room.get());
  // Sorting before the cut keeps the oldest rooms when there are more than maxListedRooms; the map
  // itself is ordered by name.
  std::sort(listed.begin(), listed.end(), [](const Room* a, const Room* b) { return a->createdOrder < b->createdOrder; });
  if (listed.size() > limits_.maxListedRooms) listed.resize(limits_.maxListedRooms);
  RoomList list;
  for (const Room* r : listed)
    list.rooms.push_back(
        RoomInfo{r->name, static_cast<std::uint8_t>(r->players.size()), r->maxPlayers, r->LobbyVisibleProperties()});
  return list;
}

LobbyStats Lobby::BuildStats() const {
  std::uint32_t inRooms = 0;
  for (const auto& [id, s] : sessions_)
    if (!s.room.empty()) ++inRooms;
  const auto total = static_cast<std::uint32_t>(sessions_.size());
  return LobbyStats{inRooms, total - inRooms, static_cast<std::uint32_t>(rooms_.size())};
}

void Lobby::OnCreate(SessionId id, Session& s, const CreateRoom& m, std::uint32_t) {
  const Operation op = Operation::CreateRoom;
  if (!s.room.empty()) return Fail(id, op, ErrorCode::AlreadyInRoom, "already in a room");
  std::string name = m.name;
  if (name.empty()) name = NewRoomName();
  if (!ValidName(name)) return Fail(id, op, ErrorCode::InvalidRequest, "the room name is empty, too long or not text");
  if (rooms_.contains(name)) return Fail(id, op, ErrorCode::NameTaken, "a room of that name exists");
  if (rooms_.size() >= limits_.maxRooms) return Fail(id, op, ErrorCode::LimitReached, "the server holds its most rooms");
  if (!ValidTable(m.options.properties)) return Fail(id, op, ErrorCode::InvalidRequest, "the properties are too many or too large");
  if (m.options.lobbyProperties.size() > limits_.maxLobbyProperties)
    return Fail(id, op, ErrorCode::InvalidRequest, "too many lobby properties");
  for (const std::string& key : m.options.lobbyProperties)
    if (key.empty() || key.size() > limits_.maxKeyBytes) return Fail(id, op, ErrorCode::InvalidRequest, "a lobby property key is empty or too long");

  auto room = std::make_unique<Room>();
  room->name = name;
  room->createdOrder = nextRoomOrder_++;
  room->visible = (m.options.flags & kRoomVisible) != 0;
  room->open = (m.options.flags & kRoomOpen) != 0;
  room->publishUserId = (m.options.flags & kRoomPublishUserId) != 0;
  room->cleanupOnLeave = (m.options.flags & kRoomCleanupOnLeave) != 0;
  // Zero asks for the server's limit and larger wishes are cut to it: with a limit of 16, both 0
  // and 20 give 16, while 4 stays 4.
  const int max = m.options.maxPlayers == 0 ? limits_.maxPlayers : std::min<int>(m.options.maxPlayers, limits_.maxPlayers);
  room->maxPlayers = static_cast<std::uint8_t>(max);
  room->playerTtlSeconds = std::min(m.options.playerTtlSeconds, limits_.maxPlayerTtlSeconds);
  room->properties = m.options.properties;
  room->lobbyProperties = m.options.lobbyProperties;
  // The reference is taken before the move; it stays valid because the room lives on the heap and
  // only its owner changes.
  Room& ref = *room;
  rooms_.emplace(name, std::move(room));
  Enter(id, s, ref, true);
}

void Lobby::OnJoin(SessionId id, Session& s, const JoinRoom& m, std::uint32_t) {
  const Operation op = Operation::JoinRoom;
  if (!s.room.empty()) return Fail(id, op, ErrorCode::AlreadyInRoom, "already in a room");
  const auto it = rooms_.find(m.name);
  if (it == rooms_.end()) return Fail(id, op, ErrorCode::RoomNotFound, "no room of that name");
  Room& room = *it->second;
  // The user id, not the session, identifies a seat, so a player returning on a new connection
  // finds its old one.
  RoomPlayer* earlier = room.PlayerByUser(s.userId);
  if (earlier != nullptr && earlier->inactive) {
    // Back in the seat it left: same actor, same properties, whatever the room's state.
    earlier->inactive = false;
    earlier->session = id;
    s.room = room.name;
    s.actor = earlier->actor;
    s.inLobby = false;
    if (room.master == 0) room.master = earlier->actor;
    // Enter finds this seat by user id and adds no second one.
    Enter(id, s, room, false);
    return;
  }
  if (earlier != nullptr) return Fail(id, op, ErrorCode::AlreadyInRoom, "this player is in the room already");
  if (!room.open) return Fail(id, op, ErrorCode::RoomClosed, "the room is closed");
  // A reserved user skips Fits and needs only a free seat. Inactive players stay in the players
  // list, so their seats count as taken in that check.
  const bool expected = room.expectedUsers.contains(s.userId);
  if (!expected && !room.Fits(1)) return Fail(id, op, ErrorCode::RoomFull, "the room is full");
  if (expected && room.players.size() >= room.maxPlayers) return Fail(id, op, ErrorCode::RoomFull, "the room is full");
  Enter(id, s, room, false);
}

void Lobby::OnJoinRandom(SessionId id, Session& s, const JoinRandomRoom& m, std::uint32_t nowMs) {
  const Operation op = Operation::JoinRandomRoom;
  if (!s.room.empty()) return Fail(id, op, ErrorCode::AlreadyInRoom, "already in a room");
  std::string error;
  const auto filter = LobbyFilter::Parse(m.filter, &error);
  if (!filter) return Fail(id, op, ErrorCode::InvalidFilter, error);
  if (m.expectedUsers.size() > limits_.maxExpectedUsers) return Fail(id, op, ErrorCode::InvalidRequest, "too many expected users");

  std::vector<Room*> fitting;
  for (auto& [name, room] : rooms_) {
    if (!room->visible || !room->open) continue;
    if (m.expectedMaxPlayers != 0 && room->maxPlayers != m.expectedMaxPlayers) continue;
    // Counts the seats this group still needs: a caller without a reservation who expects two
    // others, one of them already in the room, needs 2. Users already reserved or seated are not
    // counted again.
    std::size_t newcomers = room->expectedUsers.contains(s.userId) ? 0 : 1;
    for (const std::string& user : m.expectedUsers)
      if (user != s.userId && !room->expectedUsers.contains(user) && room->PlayerByUser(user) == nullptr) ++newcomers;
    if (!room->Fits(newcomers) || room->players.size() >= room->maxPlayers) continue;
    if (!filter->Matches(room->LobbyVisibleProperties())) continue;
    fitting.push_back(room.get());
  }
  if (fitting.empty()) return Fail(id, op, ErrorCode::NoMatchFound, "no room fits");
  // rooms_ is ordered by name, so this puts the oldest room first, which is the choice when
  // neither mode below applies.
  std::sort(fitting.begin(), fitting.end(), [](const Room* a, const Room* b) { return a->createdOrder < b->createdOrder; });
  Room* chosen = fitting.front();
  if (m.matchMode == MatchMode::FillRoom) {
    // Only a strictly fuller room replaces the choice, so ties go to the older one: sizes 2, 4, 4
    // give the second room.
    for (Room* r : fitting)
      if (r->players.size() > chosen->players.size()) chosen = r;
  } else if (m.matchMode == MatchMode::RandomMatching) {
    chosen = fitting[std::uniform_int_distribution<std::size_t>(0, fitting.size() - 1)(rng_)];
  }
  Enter(id, s, *chosen, false);
  // This has to follow Enter, which sets s.actor, the number the reservations are tied to; they
  // are released when that player leaves. try_emplace keeps an existing reservation with its own
  // maker and start time.
  for (const std::string& user : m.expectedUsers)
    if (user != s.userId && chosen->PlayerByUser(user) == nullptr)
      chosen->expectedUsers.try_emplace(user, Reservation{s.actor, nowMs});
}

void Lobby::Enter(SessionId id, Session& s, Room& room, bool created) {
  RoomPlayer* player = room.PlayerByUser(s.userId);
  if (player == nullptr) {
    room.players.push_back(RoomPlayer{room.nextActor++, id, s.userId, s.nickname});
    // The pointer is taken after push_back, which may move the whole vector; nothing below adds or
    // removes players.
    player = &room.players.back();
    if (room.master == 0) room.master = player->actor;
  }
  room.expectedUsers.erase(s.userId);
  s.room = room.name;
  s.actor = player->actor;
  s.inLobby = false;
  listDirty_ = statsDirty_ = true;

  JoinedRoom joined;
  joined.created = created;
  joined.name = room.name;
  joined.localActor = player->actor;
  joined.masterActor = room.master;
  joined.visible = room.visible;
  joined.open = room.open;
  joined.maxPlayers = room.maxPlayers;
  joined.properties = room.properties;
  joined.lobbyProperties = room.lobbyProperties;
  for (const RoomPlayer& p : room.players)
    joined.players.push_back(room.InfoOf(p, room.publishUserId || p.actor == player->actor));
  Send(id, joined);
  // The order matters to the newcomer: the room first, then its views, then the buffered calls,
  // since a call may name one of those views.
  for (const RoomView& v : room.views)
    Send(id, Instantiated{v.viewId, v.creator, v.prefab, v.position, v.rotation, v.group, v.roomObject});
  for (const BufferedRpc& b : room.buffered) sink_.SendKept(std::span<const SessionId>(&id, 1), b.kept, b.call);

  // Join order is the order of the players list; a returning player keeps its place.
  PlayerJoined notice{room.InfoOf(*player, room.publishUserId)};
  const std::vector<SessionId> others = room.Sessions(player->actor);
  if (!others.empty()) sink_.Send(others, notice, kReliableChannel);
}

void Lobby::OnLeave(SessionId id, Session& s, const LeaveRoom& m, std::uint32_t nowMs) {
  Room* room = RoomOf(s);
  if (room == nullptr) return Fail(id, Operation::LeaveRoom, ErrorCode::NotInRoom, "not in a room");
  // RemovePlayer may destroy the room, so the pointer must not be used after this.
  RemovePlayer(*room, s.actor, m.becomeInactive, nowMs);
  Send(id, LeftRoom{});
}

// The actor is passed by value, which matters: callers pass the session's own actor field, and
// that is set to 0 here.
void Lobby::RemovePlayer(Room& room, std::int32_t actor, bool inactive, std::uint32_t nowMs) {
  RoomPlayer* player = room.Player(actor);
  if (player == nullptr) return;
  // Actor numbers are counted per room, so the room name is compared too; actor 2 of another room
  // must not be unlinked.
  if (const auto it = sessions_.find(player->session); it != sessions_.end() && it->second.actor == actor &&
                                                       it->second.room == room.name) {
    it->second.room.clear();
    it->second.actor = 0;
  }
  listDirty_ = statsDirty_ = true;
  // Seats this player had reserved for others are released even if it stays as inactive.
  std::erase_if(room.expectedUsers, [&](const auto& entry) { return entry.second.byActor == actor; });
  // A time to live of 0 means the room keeps no inactive seats, so the player is dropped at once.
  if (inactive && room.playerTtlSeconds > 0) {
    player->inactive = true;
    player->session = 0;
    player->inactiveSinceMs = nowMs;
    SendAll(room, PlayerLeft{actor, true});
  } else {
    // The player pointer is no longer valid after this call and must not be read again.
    DropPlayer(room, actor);
  }
  // If the master was dropped, the lookup gives null; if it went inactive, its seat is still found
  // but cannot hold the role. With nobody active, next is 0 and no change is sent, because the
  // room closes below.
  if (room.master == actor || room.Player(room.master) == nullptr || room.Player(room.master)->inactive) {
    const std::int32_t next = room.FirstActive();
    if (next != 0 && next != room.master) {
      room.master = next;
      SendAll(room, MasterChanged{next});
    }
  }
  // This stays last, since it may destroy the room.
  CloseIfEmpty(room);
}

// Takes the seat away but touches neither the session nor the master role; RemovePlayer deals with
// both.
void Lobby::DropPlayer(Room& room, std::int32_t actor) {
  room.players.erase(std::remove_if(room.players.begin(), room.players.end(),
                                    [&](const RoomPlayer& p) { return p.actor == actor; }),
                     room.players.end());
  if (room.cleanupOnLeave) {
    std::erase_if(room.buffered, [&](const BufferedRpc& b) { return b.sender == actor; });
    // The ids are gathered first because the loop below erases from room.views, which would break
    // a walk over it. Room objects outlive their creator.
    std::vector<std::int32_t> gone;
    for (const RoomView& v : room.views)
      if (v.creator == actor && !v.roomObject) gone.push_back(v.viewId);
    for (const std::int32_t viewId : gone) {
      std::erase_if(room.views, [&](const RoomView& v) { return v.viewId == viewId; });
      // Calls that other players buffered on these views go too, or a later joiner would get calls
      // on views it was never sent.
      std::erase_if(room.buffered, [&](const BufferedRpc& b) { return b.call.viewId == viewId; });
      SendAll(room, Destroyed{viewId});
    }
  }
  SendAll(room, PlayerLeft{actor, false});
}

void Lobby::CloseIfEmpty(Room& room) {
  // Inactive players do not keep a room open: a room holding only them is erased and their seats
  // are lost.
  if (room.FirstActive() != 0) return;
  rooms_.erase(room.name);
  listDirty_ = statsDirty_ = true;
}

void Lobby::OnSetRoomProperties(SessionId id, Session& s, const SetRoomProperties& m) {
  Room* room = RoomOf(s);
  if (room == nullptr) return Fail(id, Operation::SetRoomProperties, ErrorCode::NotInRoom, "not in a room");
  if (s.actor != room->master || !ValidTable(m.properties)) {
    const bool master = s.actor == room->master;
    Fail(id, Operation::SetRoomProperties, master ? ErrorCode::InvalidRequest : ErrorCode::NotAllowed,
         master ? "the properties are too many or too large" : "only the master client writes room properties");
    // The writer changed its own copy at once; give it back the table that holds.
    Send(id, RoomPropertiesChanged{room->master, room->properties});
    return;
  }
  // The old lobby view must be taken before the assignment. Only a change in it marks the list, so
  // properties kept outside the lobby keys cause no list push.
  const PropertyTable before = room->LobbyVisibleProperties();
  room->properties = m.properties;
  if (room->LobbyVisibleProperties() != before) listDirty_ = true;
  SendAll(*room, RoomPropertiesChanged{s.actor, room->properties});
}

void Lobby::OnSetRoomFlags(SessionId id, Session& s, const SetRoomFlags& m) {
  Room* room = RoomOf(s);
  if (room == nullptr) return Fail(id, Operation::SetRoomFlags, ErrorCode::NotInRoom, "not in a room");
  if (s.actor != room->master)
    return Fail(id, Operation::SetRoomFlags, ErrorCode::NotAllowed, "only the master client opens and closes the room");
  room->visible = m.visible;
  room->open = m.open;
  listDirty_ = true;
  SendAll(*room, RoomFlagsChanged{m.visible, m.open});
}

void Lobby::OnSetPlayerProperties(SessionId id, Session& s, const SetPlayerProperties& m) {
  Room* room = RoomOf(s);
  if (room == nullptr) return Fail(id, Operation::SetPlayerProperties, ErrorCode::NotInRoom, "not in a room");
  RoomPlayer* target = room->Player(m.actor);
  if (m.actor != s.actor || !ValidTable(m.properties)) {
    const bool own = m.actor == s.actor;
    Fail(id, Operation::SetPlayerProperties, own ? ErrorCode::InvalidRequest : ErrorCode::NotAllowed,
         own ? "the properties are too many or too large" : "a player writes only its own properties");
    // The refused writer gets back the stored table of the player it named, if that player is in
    // the room.
    if (target != nullptr) Send(id, PlayerPropertiesChanged{target->actor, target->properties});
    return;
  }
  target->properties = m.properties;
  SendAll(*room, PlayerPropertiesChanged{s.actor, target->properties});
}

void Lobby::OnInstantiate(SessionId id, Session& s, const Instantiate& m) {
  const Operation op = Operation::Instantiate;
  Room* room = RoomOf(s);
  if (room == nullptr) return Fail(id, op, ErrorCode::NotInRoom, "not in a room");
  // Each actor owns one block of ids. If kViewsPerActor were 1000, actor 3 could use 3001 to 3999:
  // 3000 fails the remainder test and 4001 the division.
  if (m.viewId / kViewsPerActor != s.actor || m.viewId % kViewsPerActor == 0 || m.viewId <= 0)
    return Fail(id, op, ErrorCode::NotAllowed, "a view id outside the sender's range");
  if (m.roomObject && s.actor != room->master) return Fail(id, op, ErrorCode::NotAllowed, "only the master creates room objects");
  if (m.prefab.empty() || m.prefab.size() > limits_.maxPrefabBytes) return Fail(id, op, ErrorCode::InvalidRequest, "bad template name");
  if (room->View(m.viewId) != nullptr) return Fail(id, op, ErrorCode::InvalidRequest, "the view id is in use");
  if (room->views.size() >= limits_.maxViewsPerRoom) return Fail(id, op, ErrorCode::LimitReached, "the room holds its most views");
  room->views.push_back(RoomView{m.viewId, s.actor, m.prefab, m.position, m.rotation, m.group, m.roomObject});
  SendAll(*room, Instantiated{m.viewId, s.actor, m.prefab, m.position, m.rotation, m.group, m.roomObject}, s.actor);
}

void Lobby::OnDestroy(SessionId id, Session& s, const Destroy& m) {
  Room* room = RoomOf(s);
  if (room == nullptr) return Fail(id, Operation::Destroy, ErrorCode::NotInRoom, "not in a room");
  if (room->View(m.viewId) == nullptr) return;  // already gone: destroys may cross
  if (room->Controller(m.viewId) != s.actor)
    return Fail(id, Operation::Destroy, ErrorCode::NotAllowed, "only the view's owner destroys it");
  std::erase_if(room->views, [&](const RoomView& v) { return v.viewId == m.viewId; });
  // Kept calls go with their view, so later joiners are not sent calls on something absent.
  std::erase_if(room->buffered, [&](const BufferedRpc& b) { return b.call.viewId == m.viewId; });
  SendAll(*room, Destroyed{m.viewId}, s.actor);
}

void Lobby::OnRpc(SessionId id, Session& s, const Rpc& m, std::uint32_t nowMs) {
  const Operation op = Operation::Rpc;
  Room* room = RoomOf(s);
  if (room == nullptr) return Fail(id, op, ErrorCode::NotInRoom, "not in a room");
  if (m.method.empty() || m.method.size() > limits_.maxMethodBytes || m.args.size() > limits_.maxArgs)
    return Fail(id, op, ErrorCode::InvalidRequest, "bad call name or too many arguments");
  // A call on a view that was just destroyed is dropped quietly: the two may cross.
  if (m.viewId <= 0 || (m.viewId >= kViewsPerActor && room->View(m.viewId) == nullptr)) return;

  const RpcCall call{s.actor, m.viewId, m.method, nowMs, m.args};
  const bool buffered = m.target == RpcTarget::AllBuffered || m.target == RpcTarget::OthersBuffered;
  if (buffered) {
    const std::size_t bytes = RoomProtocol::Encode(call).size();
    const auto [mine, myBytes] = room->BufferedBy(s.actor);
    // A full buffer fails the request without stopping it: players present still get the call
    // below, and only later joiners miss it. The byte limits are inclusive: with 1000 allowed and
    // 900 kept, 100 more fit and 101 do not.
    if (room->buffered.size() >= limits_.maxBufferedRpcsPerRoom ||
        room->BufferedBytes() + bytes > limits_.maxBufferedBytesPerRoom)
      Fail(id, op, ErrorCode::LimitReached, "the room keeps its most buffered calls");
    else if (mine >= limits_.maxBufferedRpcsPerSender || myBytes + bytes > limits_.maxBufferedBytesPerSender)
      Fail(id, op, ErrorCode::LimitReached, "this player keeps its most buffered calls");
    else
      room->buffered.push_back(BufferedRpc{s.actor, call, bytes, sink_.Keep(call)});
  }
  switch (m.target) {
    case RpcTarget::All:
    case RpcTarget::AllBuffered: SendAll(*room, call); break;
    case RpcTarget::Others:
    case RpcTarget::OthersBuffered: SendAll(*room, call, s.actor); break;
    case RpcTarget::MasterClient:
      // A missing or inactive recipient drops the call without an error, as in the Player case
      // below.
      if (const RoomPlayer* master = room->Player(room->master); master != nullptr && !master->inactive)
        Send(master->session, call);
      break;
    case RpcTarget::Player:
      if (const RoomPlayer* target = room->Player(m.targetActor); target != nullptr && !target->inactive)
        Send(target->session, call);
      break;
  }
}

void Lobby::OnRemoveBuffered(Session& s, const RemoveBufferedRpcs& m) {
  Room* room = RoomOf(s);
  if (room == nullptr) return;
  // View id 0 means every call this sender buffered; other players' calls stay whatever the id.
  std::erase_if(room->buffered, [&](const BufferedRpc& b) {
    return b.sender == s.actor && (m.viewId == 0 || b.call.viewId == m.viewId);
  });
}

void Lobby::OnStream(Session& s, const Stream& m) {
  Room* room = RoomOf(s);
  // A refused update gets no answer. Only the view's controller may send one, and its sequence
  // number is passed on unchanged.
  if (room == nullptr || m.viewId <= 0 || room->Controller(m.viewId) != s.actor) return;
  if (m.values.size() > limits_.maxArgs * 2) return;
  SendAll(*room, StreamData{s.actor, m.viewId, m.sequence, m.values}, s.actor, kStreamChannel);
}

void Lobby::Tick(std::uint32_t nowMs) {
  // Seats are only noted in the first loop, because closing a room erases from rooms_ and would
  // break the walk over it. Names are copied, since the map's key dies with the room.
  std::vector<std::pair<std::string, std::int32_t>> expired;
  for (auto& [name, room] : rooms_) {
    std::erase_if(room->expectedUsers, [&](const auto& entry) {
      // Unsigned subtraction stays right when the clock wraps: a reservation made at 4294967290 is
      // 16 ms old at 10.
      return nowMs - entry.second.sinceMs >= limits_.reservationSeconds * 1000u;
    });
    for (const RoomPlayer& p : room->players)
      if (p.inactive && nowMs - p.inactiveSinceMs >= room->playerTtlSeconds * 1000u) expired.emplace_back(name, p.actor);
  }
  for (const auto& [name, actor] : expired) {
    const auto it = rooms_.find(name);
    if (it == rooms_.end()) continue;
    DropPlayer(*it->second, actor);
    CloseIfEmpty(*it->second);
  }

  if (!listDirty_ && !statsDirty_) return;
  // The first push goes out without waiting. Later ones are at least listPushIntervalMs apart, and
  // the flags stay set in between, so a marked change is delayed and not lost.
  if (pushedOnce_ && nowMs - lastListPushMs_ < limits_.listPushIntervalMs) return;
  std::vector<SessionId> lobby;
  for (const auto& [id, s] : sessions_)
    if (s.inLobby) lobby.push_back(id);
  if (!lobby.empty()) {
    if (listDirty_) sink_.Send(lobby, BuildList(), kReliableChannel);
    if (statsDirty_) sink_.Send(lobby, BuildStats(), kReliableChannel);
  }
  listDirty_ = statsDirty_ = false;
  lastListPushMs_ = nowMs;
  pushedOnce_ = true;
}

}  // namespace services::rooms
