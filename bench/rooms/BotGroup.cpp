/*
 * Drives many simulated players from one thread. Run loops until told to stop: it opens further
 * connections, waits briefly for datagrams, hands each received packet to OnReceive, then sends
 * what is due through Tick and flushes. OnReceive moves a bot from welcome to joined room and
 * afterwards counts what arrives, while Tick stamps the outgoing messages whose latency the
 * receiving bots measure. Groups that share a turn counter must be given it before Run starts.
 */
#include "bench/rooms/BotGroup.h"

#include <enet/enet.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "bench/rooms/LoadClock.h"
#include "services/common/ServiceTicket.h"
#include "services/rooms/RoomProtocol.h"

using namespace services::rooms;

namespace {

// Must match the position of StampMicros() in the value list that Tick sends, counted from zero.
constexpr std::size_t kStampValue = 7;  // the stream value that carries the send time

// Stream packets go unsequenced, so a lost or late one holds up nothing; the others are reliable
// and keep their order. ENet copies the bytes into the packet, so the local buffer may go once
// this returns.
void Send(ENetPeer* peer, const Message& message, std::uint8_t channel) {
  const std::vector<std::uint8_t> bytes = RoomProtocol::Encode(message);
  const enet_uint32 flags = channel == kStreamChannel ? ENET_PACKET_FLAG_UNSEQUENCED : ENET_PACKET_FLAG_RELIABLE;
  enet_peer_send(peer, channel, enet_packet_create(bytes.data(), bytes.size(), flags));
}

}  // namespace

// A new host is opened for every kBotsPerSocket bots: ten bots get three hosts, the last with two.
// A host that could not be created stays in the list as null, and its bots are passed over when
// connecting.
BotGroup::BotGroup(const LoadSettings& settings, int port, int firstBot, int count, bool roomService, int connectWindow)
    : settings_(settings), roomService_(roomService), connectWindow_(std::max(1, connectWindow)), port_(port) {
  for (int i = 0; i < count; ++i) {
    if (i % kBotsPerSocket == 0)
      hosts_.push_back(enet_host_create(nullptr, static_cast<std::size_t>(kBotsPerSocket), kChannelCount, 0, 0));
    Bot bot;
    bot.index = firstBot + i;
    bot.host = hosts_.back();
    bots_.push_back(bot);
  }
}

BotGroup::~BotGroup() {
  for (ENetHost* host : hosts_)
    if (host != nullptr) enet_host_destroy(host);
}

void BotGroup::ConnectMore() {
  if (turn_ != nullptr && turn_->load() != order_) return;
  ENetAddress address{};
  enet_address_set_host_ip(&address, "127.0.0.1");
  address.port = static_cast<enet_uint16>(port_);
  // connected_ is a position in bots_, not a count of successes: it also moves past bots without a
  // host or peer. Those take no place in the window, since no welcome would come to free it.
  while (connecting_ < connectWindow_ && connected_ < bots_.size()) {
    Bot& bot = bots_[connected_];
    if (bot.host == nullptr) {
      ++connected_;
      continue;
    }
    bot.peer = enet_host_connect(bot.host, &address, kChannelCount, 0);
    if (bot.peer != nullptr) {
      // Keeps the position within this group, not the bot's run-wide index, because Run uses it to
      // look up bots_ when an event arrives.
      bot.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(connected_));
      ++connecting_;
    }
    ++connected_;
  }
}

void BotGroup::Run(const std::atomic<bool>& load, const std::atomic<bool>& done, Tally& tally) {
  double cpuStart = 0;
  const auto epoch = std::chrono::steady_clock::now();
  const auto nowMs = [&] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - epoch).count(); };
  // Seeding with the first bot's index gives each group its own send phases, the same ones on
  // every run.
  std::mt19937 rng(static_cast<std::uint32_t>(bots_.empty() ? 0 : bots_.front().index));
  std::vector<pollfd> fds;
  for (ENetHost* host : hosts_)
    if (host != nullptr) fds.push_back({static_cast<int>(host->socket), POLLIN, 0});
  bool loading = false;
  ENetEvent event;
  while (!done) {
    ConnectMore();
    // Returns early when a datagram arrives, and otherwise after a millisecond, so that due sends
    // and joins are not held up by a quiet socket.
    poll(fds.data(), fds.size(), 1);
    // Read once per pass, so that receiving, starting the load and sending all act on the same
    // answer.
    const bool loadNow = load;
    double now = nowMs();
    for (ENetHost* host : hosts_) {
      if (host == nullptr) continue;
      int result = enet_host_service(host, &event, 0);
      while (result > 0) {
        Bot& bot = bots_[reinterpret_cast<std::uintptr_t>(event.peer->data)];
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
          Send(bot.peer,
               Hello{kProtocolVersion, "", "1.32",
                     services::ServiceTicket::Issue({"bot-" + std::to_string(bot.index), "Bot",
                                                     services::ServiceTicket::NowUnix() + 3600,
                                                     std::string(services::ServiceTicket::kRooms), "", {}},
                                                    kTicketSecret)},
               kReliableChannel);
        } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
          OnReceive(bot, event.packet->data, event.packet->dataLength, now, loadNow, tally);
          enet_packet_destroy(event.packet);
        }
        result = enet_host_service(host, &event, 0);
      }
    }
    // Taken again because draining the hosts may have used up noticeable time.
    now = nowMs();
    if (loadNow && !loading) {
      loading = true;
      cpuStart = ThreadCpuSeconds();
      std::uniform_real_distribution<double> phase(0, 1);
      for (Bot& bot : bots_) {
        // At 10 Hz a draw of 0.5 puts the first stream 50 ms from now.
        bot.nextStreamMs = now + phase(rng) * 1000 / settings_.streamHz;
        bot.nextCallMs = now + phase(rng) * 1000 / settings_.callHz;
      }
    }
    for (Bot& bot : bots_) {
      if (!bot.pendingJoin.empty() && now >= bot.joinAtMs) {
        Send(bot.peer, JoinRoom{bot.pendingJoin, false}, kReliableChannel);
        // Parks the join so that it is sent once; a failed join sets a near time again, and the
        // room name is kept until the join succeeds.
        bot.joinAtMs = 1e18;
      }
      if (bot.actor != 0 && loadNow) Tick(bot, now, tally);
    }
    for (ENetHost* host : hosts_)
      if (host != nullptr) enet_host_flush(host);
  }
  if (loading) tally.cpuSeconds = ThreadCpuSeconds() - cpuStart;
}

void BotGroup::OnReceive(Bot& bot, const std::uint8_t* data, std::size_t size, double nowMs, bool load, Tally& tally) {
  const auto message = RoomProtocol::Decode({data, size});
  if (!message) return;
  if (std::holds_alternative<Welcome>(*message)) {
    --connecting_;
    // Both tests are needed: nothing may be under way between two connects while bots are still
    // left to start.
    if (turn_ != nullptr && connecting_ == 0 && connected_ == bots_.size()) turn_->fetch_add(1);
    // With 8 bots per room, bot 13 belongs to room-1 and is not its creator, as 13 % 8 is 5; bot 8
    // is.
    const std::string room = "room-" + std::to_string(bot.index / settings_.botsPerRoom);
    if (roomService_ && bot.index % settings_.botsPerRoom == 0) {
      RoomOptions options;
      options.maxPlayers = static_cast<std::uint8_t>(settings_.botsPerRoom);
      Send(bot.peer, CreateRoom{room, options}, kReliableChannel);
    } else {
      bot.pendingJoin = room;
      bot.joinAtMs = roomService_ ? nowMs + 200 : 0;  // after the creator
    }
  } else if (const auto* joined = std::get_if<JoinedRoom>(&*message)) {
    bot.actor = joined->localActor;
    bot.viewId = bot.actor * kViewsPerActor + 1;
    bot.pendingJoin.clear();
    if (roomService_) Send(bot.peer, Instantiate{bot.viewId, "Player", {}, {}, 0, false}, kReliableChannel);
    ++ready_;
  } else if (const auto* failed = std::get_if<OperationFailed>(&*message)) {
    if (failed->operation == Operation::JoinRoom) bot.joinAtMs = nowMs + 100;  // the room is not there yet
  } else if (const auto* call = std::get_if<RpcCall>(&*message)) {
    ++tally.calls;
    const auto seq = static_cast<std::uint32_t>(std::get<std::int32_t>(call->args[0]));
    auto& last = bot.lastSeq[call->sender];
    // Sequence numbers start at 1, so a stored 0 means nothing has come from this sender yet.
    // After 5, another 5 or a 4 is a violation, but a 7 is not: gaps show up only as lost calls.
    if (seq <= last && last != 0) ++tally.violations;
    last = seq;
    // Calls are counted after the load ends too, so late arrivals do not look lost, but their
    // latency is left out.
    if (load) tally.callLatency.Add(MillisSince(std::get<std::int32_t>(call->args[1])));
  } else if (const auto* stream = std::get_if<StreamData>(&*message)) {
    ++tally.streams;
    if (load && stream->values.size() > kStampValue)
      if (const auto* stamp = std::get_if<std::int32_t>(&stream->values[kStampValue]))
        tally.streamLatency.Add(MillisSince(*stamp));
  }
}

void BotGroup::Tick(Bot& bot, double nowMs, Tally& tally) {
  if (nowMs >= bot.nextStreamMs) {
    ++tally.sentStreams;
    // Adding to the due time keeps the average rate: at 10 Hz, a send due at 1000 and made at 1030
    // is followed by one at 1100. Made at 1250, the next is due at 1250, so missed sends are
    // dropped, not sent in a burst.
    bot.nextStreamMs = std::max(bot.nextStreamMs + 1000 / settings_.streamHz, nowMs);
    Send(bot.peer,
         Stream{bot.viewId, ++bot.streamSeq,
                {false, 100.0f, 100.0f, Vec3{1, 2, 3}, std::int32_t{20}, true, std::int32_t{1}, StampMicros(),
                 std::int32_t{0}, std::int32_t{0}, std::int32_t{5}, std::uint8_t{1}, std::string("cloud-id"),
                 std::string("us")}},
         kStreamChannel);
  }
  if (nowMs >= bot.nextCallMs) {
    ++tally.sentCalls;
    bot.nextCallMs = std::max(bot.nextCallMs + 1000 / settings_.callHz, nowMs);
    Send(bot.peer,
         Rpc{bot.viewId, "GotHitByPlayer", RpcTarget::All, 0, {std::int32_t(++bot.callSeq), StampMicros(), std::string("Head")}},
         kReliableChannel);
  }
}
