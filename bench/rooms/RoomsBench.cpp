// Load of the room service: ROOMS rooms of BOTS bot clients on loopback, each bot streaming
// its state at 20 Hz and calling an all-players call at 10 Hz, for DURATION seconds. The bots
// run in a process of their own, as an operator's load test would, so the server's process
// carries only the server. Reports the call latency (a bot's own call coming back through the
// server: p50 and p99 of that round, i.e. about twice the one-way time), ordering violations
// (a sender's calls arriving out of order anywhere; must be 0), the calls and streams lost,
// the server process's CPU and memory. Beside it, the same bots against a bare ENet relay that
// forwards the same traffic to the same rooms, so the ratio shows the service's own cost.
//
// The service runs twice: on one transport host, and on --shards hosts sharing its port (4 by
// default), each on a thread of its own; compare the two rows' p99 and server CPU.
//
// usage: bench_rooms [--duration=SECONDS] [--rooms=N] [--bots=N] [--bot-threads=N]
//                    [--server-cores=N] [--shards=N] [benchmark flags]
// --server-cores=N pins the server process to the first N cores and the bots to the others.
// When the bare relay's latency is high too, the bots, not the server, are the limit.
#include <benchmark/benchmark.h>
#include <enet/enet.h>
#include <sched.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/TimedReporter.h"
#include "services/common/ServiceTicket.h"
#include "services/rooms/EnetLibrary.h"
#include "services/rooms/RoomProtocol.h"
#include "services/rooms/server/RoomServer.h"

namespace {

using namespace services::rooms;
using Clock = std::chrono::steady_clock;

int gDurationSeconds = 60;
int gRooms = 100;
int gBotsPerRoom = 8;
int gBotThreads = 8;
int gServerCores = 0;
int gShards = 4;
constexpr double kStreamHz = 20, kCallHz = 10;
constexpr const char* kSecret = "bench-ticket-secret-0123456789";

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

std::int32_t NowMicros() {
  return static_cast<std::int32_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count() & 0x7fffffff);
}

void Send(ENetPeer* peer, const Message& message, std::uint8_t channel) {
  const std::vector<std::uint8_t> bytes = RoomProtocol::Encode(message);
  const enet_uint32 flags = channel == kStreamChannel ? ENET_PACKET_FLAG_UNSEQUENCED : ENET_PACKET_FLAG_RELIABLE;
  enet_peer_send(peer, channel, enet_packet_create(bytes.data(), bytes.size(), flags));
}

// The bare relay: the same rooms (a peer's room is given by its first packet, a JoinRoom),
// reliable packets to everyone in the room with the sender stamped by wrapping into a call,
// streams to the others. No tickets, properties, buffering or checks.
class RawRelay {
 public:
  RawRelay() {
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = 0;
    host_ = enet_host_create(&address, static_cast<std::size_t>(gRooms * gBotsPerRoom + 16), kChannelCount, 0, 0);
    port_ = host_->address.port;
    thread_ = std::thread([this] { Loop(); });
  }
  ~RawRelay() {
    Stop();
    enet_host_destroy(host_);
  }
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  int Port() const { return port_; }
  double CpuSeconds() const { return cpu_; }

 private:
  struct Member {
    int room = -1;
    std::int32_t actor = 0;
  };
  void Loop() {
    const double start = ThreadCpuSeconds();
    std::vector<std::vector<ENetPeer*>> rooms;
    ENetEvent event;
    while (!stop_) {
      int result = enet_host_service(host_, &event, 1);
      while (result > 0) {
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
          event.peer->data = new Member();
          const std::vector<std::uint8_t> welcome = RoomProtocol::Encode(Welcome{"u", "n", 0});
          enet_peer_send(event.peer, 0, enet_packet_create(welcome.data(), welcome.size(), ENET_PACKET_FLAG_RELIABLE));
        } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
          auto* member = static_cast<Member*>(event.peer->data);
          auto message = RoomProtocol::Decode({event.packet->data, event.packet->dataLength});
          if (message && std::holds_alternative<JoinRoom>(*message)) {
            const int room = std::stoi(std::get<JoinRoom>(*message).name.substr(5));
            if (static_cast<int>(rooms.size()) <= room) rooms.resize(static_cast<std::size_t>(room) + 1);
            rooms[static_cast<std::size_t>(room)].push_back(event.peer);
            member->room = room;
            member->actor = static_cast<std::int32_t>(rooms[static_cast<std::size_t>(room)].size());
            JoinedRoom joined;
            joined.name = std::get<JoinRoom>(*message).name;
            joined.localActor = member->actor;
            const auto bytes = RoomProtocol::Encode(joined);
            enet_peer_send(event.peer, 0, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
          } else if (message && member->room >= 0) {
            Message out;
            std::uint8_t channel = kReliableChannel;
            bool others = false;
            if (auto* rpc = std::get_if<Rpc>(&*message)) {
              out = RpcCall{member->actor, rpc->viewId, rpc->method, 0, rpc->args};
            } else if (auto* stream = std::get_if<Stream>(&*message)) {
              out = StreamData{member->actor, stream->viewId, stream->sequence, stream->values};
              channel = kStreamChannel;
              others = true;
            }
            const auto bytes = RoomProtocol::Encode(out);
            ENetPacket* packet = enet_packet_create(
                bytes.data(), bytes.size(), channel == kStreamChannel ? ENET_PACKET_FLAG_UNSEQUENCED : ENET_PACKET_FLAG_RELIABLE);
            for (ENetPeer* peer : rooms[static_cast<std::size_t>(member->room)])
              if (!others || peer != event.peer) enet_peer_send(peer, channel, packet);
            if (packet->referenceCount == 0) enet_packet_destroy(packet);
          }
          enet_packet_destroy(event.packet);
        } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
          delete static_cast<Member*>(event.peer->data);
          event.peer->data = nullptr;
        }
        result = enet_host_service(host_, &event, 0);
      }
      enet_host_flush(host_);
    }
    cpu_ = ThreadCpuSeconds() - start;
    for (std::size_t i = 0; i < host_->peerCount; ++i) {
      delete static_cast<Member*>(host_->peers[i].data);
      host_->peers[i].data = nullptr;
    }
  }

  ENetHost* host_ = nullptr;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<double> cpu_{0};
  std::thread thread_;
};

struct Results {
  std::vector<double> latenciesMs;
  std::uint64_t violations = 0, calls = 0, streams = 0, sentCalls = 0, sentStreams = 0;
  double botCpuSeconds = 0;
  std::mutex mutex;
};

// Pins the calling thread, and the threads it starts later, to cores [first, last).
void PinTo(int first, int last) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int c = first; c < last; ++c) CPU_SET(c, &set);
  if (first < last) sched_setaffinity(0, sizeof set, &set);
}

bool WriteAll(int fd, const void* data, std::size_t size) {
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, p, size);
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool ReadAll(int fd, void* data, std::size_t size) {
  auto* p = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = read(fd, p, size);
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// One thread's bots: one transport host with a peer per bot.
class BotGroup {
 public:
  BotGroup(int port, int firstBot, int count, bool roomService) : roomService_(roomService) {
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = static_cast<enet_uint16>(port);
    std::mt19937 rng(static_cast<std::uint32_t>(firstBot));
    std::uniform_real_distribution<double> phase(0, 100);
    for (int i = 0; i < count; ++i) {
      // A few bots per socket, as players each have their own: a server of several hosts
      // spreads connections by the client's port.
      if (i % kBotsPerSocket == 0)
        hosts_.push_back(enet_host_create(nullptr, static_cast<std::size_t>(kBotsPerSocket), kChannelCount, 0, 0));
      Bot bot;
      bot.index = firstBot + i;
      bot.peer = enet_host_connect(hosts_.back(), &address, kChannelCount, 0);
      bot.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(i));
      bot.nextStreamMs = phase(rng);
      bot.nextCallMs = phase(rng);
      bots_.push_back(bot);
    }
  }
  ~BotGroup() {
    for (ENetHost* host : hosts_) enet_host_destroy(host);
  }

  int Ready() const { return ready_; }

  // Services the bots until `until`; sends only while `load` holds.
  void Run(const std::atomic<bool>& load, const std::atomic<bool>& done, Results& results) {
    const double cpuStart = ThreadCpuSeconds();
    const auto epoch = Clock::now();
    std::vector<double> latencies;
    std::uint64_t violations = 0, calls = 0, streams = 0, sentCalls = 0, sentStreams = 0;
    ENetEvent event;
    while (!done) {
      for (std::size_t h = 0; h < hosts_.size(); ++h) {
        ENetHost* const host = hosts_[h];
        int result = enet_host_service(host, &event, h == 0 ? 1 : 0);
        while (result > 0) {
          if (event.type == ENET_EVENT_TYPE_CONNECT) {
            Bot& bot = bots_[reinterpret_cast<std::uintptr_t>(event.peer->data)];
            Send(bot.peer, Hello{kProtocolVersion, "", "1.32",
                                 services::ServiceTicket::Issue({"bot-" + std::to_string(bot.index), "Bot",
                                                                 services::ServiceTicket::NowUnix() + 3600,
                                                                 std::string(services::ServiceTicket::kRooms), "", {}},
                                                                kSecret)},
                 kReliableChannel);
          } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            Bot& bot = bots_[reinterpret_cast<std::uintptr_t>(event.peer->data)];
            auto message = RoomProtocol::Decode({event.packet->data, event.packet->dataLength});
            enet_packet_destroy(event.packet);
            if (!message) {
            } else if (std::holds_alternative<Welcome>(*message)) {
              const std::string room = "room-" + std::to_string(bot.index / gBotsPerRoom);
              if (roomService_ && bot.index % gBotsPerRoom == 0) {
                RoomOptions options;
                options.maxPlayers = static_cast<std::uint8_t>(gBotsPerRoom);
                Send(bot.peer, CreateRoom{room, options}, kReliableChannel);
              } else {
                bot.pendingJoin = room;
                bot.joinAtMs = roomService_ ? Ms(epoch) + 200 : 0;  // after the creator
              }
            } else if (auto* joined = std::get_if<JoinedRoom>(&*message)) {
              bot.actor = joined->localActor;
              bot.viewId = bot.actor * kViewsPerActor + 1;
              if (roomService_) Send(bot.peer, Instantiate{bot.viewId, "Player", {}, {}, 0, false}, kReliableChannel);
              ++ready_;
            } else if (auto* failed = std::get_if<OperationFailed>(&*message)) {
              if (failed->operation == Operation::JoinRoom) bot.joinAtMs = Ms(epoch) + 100;  // the room is not there yet
            } else if (auto* call = std::get_if<RpcCall>(&*message)) {
              ++calls;
              const auto seq = static_cast<std::uint32_t>(std::get<std::int32_t>(call->args[0]));
              auto& last = bot.lastSeq[call->sender];
              if (seq <= last && last != 0) ++violations;
              last = seq;
              if (call->sender == bot.actor && load)
                latencies.push_back((NowMicros() - std::get<std::int32_t>(call->args[1])) / 1000.0);
            } else if (std::holds_alternative<StreamData>(*message)) {
              ++streams;
            }
          }
          result = enet_host_service(host, &event, 0);
        }
      }
      const double now = Ms(epoch);
      for (Bot& bot : bots_) {
        if (!bot.pendingJoin.empty() && now >= bot.joinAtMs) {
          Send(bot.peer, JoinRoom{bot.pendingJoin, false}, kReliableChannel);
          bot.joinAtMs = 1e18;
        }
        if (bot.actor == 0) continue;
        if (bot.pendingJoin.size() && bot.actor) bot.pendingJoin.clear();
        if (!load) continue;
        if (now >= bot.nextStreamMs) {
          ++sentStreams;
          bot.nextStreamMs = std::max(bot.nextStreamMs + 1000 / kStreamHz, now);
          Send(bot.peer,
               Stream{bot.viewId, ++bot.streamSeq,
                      {false, 100.0f, 100.0f, Vec3{1, 2, 3}, std::int32_t{20}, true, std::int32_t{1}, std::int32_t{0},
                       std::int32_t{0}, std::int32_t{0}, std::int32_t{5}, std::uint8_t{1}, std::string("cloud-id"),
                       std::string("us")}},
               kStreamChannel);
        }
        if (now >= bot.nextCallMs) {
          ++sentCalls;
          bot.nextCallMs = std::max(bot.nextCallMs + 1000 / kCallHz, now);
          Send(bot.peer,
               Rpc{bot.viewId, "GotHitByPlayer", RpcTarget::All, 0,
                   {std::int32_t(++bot.callSeq), NowMicros(), std::string("Head")}},
               kReliableChannel);
        }
      }
      for (ENetHost* host : hosts_) enet_host_flush(host);
    }
    const std::lock_guard lock(results.mutex);
    results.latenciesMs.insert(results.latenciesMs.end(), latencies.begin(), latencies.end());
    results.violations += violations;
    results.calls += calls;
    results.streams += streams;
    results.sentCalls += sentCalls;
    results.sentStreams += sentStreams;
    results.botCpuSeconds += ThreadCpuSeconds() - cpuStart;
  }

 private:
  struct Bot {
    int index = 0;
    ENetPeer* peer = nullptr;
    std::int32_t actor = 0, viewId = 0;
    std::string pendingJoin;
    double joinAtMs = 0, nextStreamMs = 0, nextCallMs = 0;
    std::uint32_t streamSeq = 0, callSeq = 0;
    std::map<std::int32_t, std::uint32_t> lastSeq;
  };
  static double Ms(Clock::time_point epoch) {
    return std::chrono::duration<double, std::milli>(Clock::now() - epoch).count();
  }

  static constexpr int kBotsPerSocket = 20;
  bool roomService_;
  std::vector<ENetHost*> hosts_;
  std::vector<Bot> bots_;
  std::atomic<int> ready_{0};
};

// The bot process: reads the port, sets the bots up, says how many are ready, waits for the
// go, runs the load and a short drain, then writes its counts and latencies.
void RunBots(int in, int out, bool roomService) {
  EnetLibrary library;
  if (gServerCores > 0) PinTo(gServerCores, static_cast<int>(std::thread::hardware_concurrency()));
  int port = 0;
  if (!ReadAll(in, &port, sizeof port)) return;
  const int bots = gRooms * gBotsPerRoom;
  Results results;
  std::atomic<bool> load{false}, done{false};
  std::vector<std::unique_ptr<BotGroup>> groups;
  const int perThread = (bots + gBotThreads - 1) / gBotThreads;
  for (int first = 0; first < bots; first += perThread)
    groups.push_back(std::make_unique<BotGroup>(port, first, std::min(perThread, bots - first), roomService));
  std::vector<std::thread> threads;
  for (auto& g : groups) threads.emplace_back([&, group = g.get()] { group->Run(load, done, results); });
  const auto allReady = [&] {
    int ready = 0;
    for (auto& g : groups) ready += g->Ready();
    return ready;
  };
  const auto setupDeadline = Clock::now() + std::chrono::seconds(60);
  while (allReady() < bots && Clock::now() < setupDeadline) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const int ready = allReady();
  char go = 0;
  if (!WriteAll(out, &ready, sizeof ready) || !ReadAll(in, &go, 1)) return;
  load = true;
  std::this_thread::sleep_for(std::chrono::seconds(gDurationSeconds));
  load = false;
  // What is under way still arrives, so that only what the server lost counts as lost.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  done = true;
  for (auto& t : threads) t.join();
  const std::uint64_t counts[] = {results.violations, results.calls, results.streams, results.sentCalls,
                                  results.sentStreams, results.latenciesMs.size()};
  WriteAll(out, counts, sizeof counts);
  WriteAll(out, results.latenciesMs.data(), results.latenciesMs.size() * sizeof(double));
}

void RunLoad(benchmark::State& state, bool roomService, int shards = 1) {
  int toBots[2], fromBots[2];
  if (pipe(toBots) != 0 || pipe(fromBots) != 0) {
    state.SkipWithError("no pipe for the bot process");
    return;
  }
  // The bots' process starts before the server's threads, so that it forks a process of one
  // thread.
  const pid_t bots = fork();
  if (bots == 0) {
    close(toBots[1]);
    close(fromBots[0]);
    RunBots(toBots[0], fromBots[1], roomService);
    _exit(0);
  }
  close(toBots[0]);
  close(fromBots[1]);
  if (gServerCores > 0) PinTo(0, gServerCores);

  EnetLibrary library;
  const double rssBefore = ResidentMegabytes();
  const int botCount = gRooms * gBotsPerRoom;
  std::unique_ptr<RoomServer> server;
  std::unique_ptr<RawRelay> relay;
  int port = 0;
  if (roomService) {
    RoomServerSettings settings = RoomServerSettings::Defaults();
    settings.ticketSecret = kSecret;
    settings.maxClients = botCount + 16;
    // Every bot comes from the one loopback address, all at once.
    settings.maxConnectionsPerAddress = botCount + 16;
    settings.maxPendingConnections = std::min(botCount + 16, RoomServerSettings::kMaxPeers - settings.maxClients);
    settings.shards = shards;
    server = std::make_unique<RoomServer>(settings);
    port = server->Start();
  } else {
    relay = std::make_unique<RawRelay>();
    port = relay->Port();
  }
  int ready = 0;
  if (port == 0 || !WriteAll(toBots[1], &port, sizeof port) || !ReadAll(fromBots[0], &ready, sizeof ready)) {
    state.SkipWithError("the server or the bots did not start");
    kill(bots, SIGKILL);
    waitpid(bots, nullptr, 0);
    return;
  }

  for (auto _ : state) {
    const double cpuStart = roomService ? ProcessCpuSeconds() : 0;
    const auto start = Clock::now();
    const char go = 1;
    WriteAll(toBots[1], &go, 1);
    std::uint64_t counts[6] = {};
    ReadAll(fromBots[0], counts, sizeof counts);
    std::vector<double> latencies(counts[5]);
    ReadAll(fromBots[0], latencies.data(), latencies.size() * sizeof(double));
    const double rssLoaded = ResidentMegabytes();
    if (relay) relay->Stop();
    // The load ran for the duration and a second's drain; the server worked through both.
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(static_cast<double>(gDurationSeconds));
    const double serverCpu = roomService ? ProcessCpuSeconds() - cpuStart : relay->CpuSeconds();
    std::sort(latencies.begin(), latencies.end());
    const auto pct = [&](double p) {
      if (latencies.empty()) return -1.0;
      return latencies[static_cast<std::size_t>(p * static_cast<double>(latencies.size() - 1))];
    };
    const double expectedCalls = static_cast<double>(counts[3]) * gBotsPerRoom;
    const double expectedStreams = static_cast<double>(counts[4]) * (gBotsPerRoom - 1);
    state.counters["bots_ready"] = ready;
    state.counters["shards"] = roomService ? shards : 0;
    state.counters["p50_ms"] = pct(0.50);
    state.counters["p99_ms"] = pct(0.99);
    state.counters["order_violations"] = static_cast<double>(counts[0]);
    state.counters["calls_lost"] = expectedCalls > 0 ? 1.0 - static_cast<double>(counts[1]) / expectedCalls : 0;
    state.counters["streams_lost"] = expectedStreams > 0 ? 1.0 - static_cast<double>(counts[2]) / expectedStreams : 0;
    state.counters["server_cpu_cores"] = serverCpu / seconds;
    state.counters["server_cpu_ms_per_room_s"] = serverCpu * 1000.0 / seconds / gRooms;
    state.counters["rss_before_mb"] = rssBefore;
    state.counters["rss_loaded_mb"] = rssLoaded;
  }
  waitpid(bots, nullptr, 0);
  close(toBots[1]);
  close(fromBots[0]);
  server.reset();
  relay.reset();
  state.counters["rss_after_mb"] = ResidentMegabytes();
}

void BM_RoomService(benchmark::State& state) { RunLoad(state, true); }
void BM_RawEnetRelay(benchmark::State& state) { RunLoad(state, false); }
void BM_RoomServiceShards(benchmark::State& state) { RunLoad(state, true, gShards); }

class RoomsReporter : public TimedReporter {
 protected:
  void Summarise(std::ostream& out, const std::map<std::string, double>& times) override {
    (void)times;
    out << "aim: with the server on one core (--server-cores=1), the service carries at least 0.9 of the rooms the\n"
           "bare relay carries at p99 under 5 ms, with no order violations; past one core, BM_RoomServiceShards\n"
           "(--server-cores=4 --rooms=100) carries 100 rooms of 8 at p99 under 5 ms with no order violations\n";
  }
};

}  // namespace

BENCHMARK(BM_RawEnetRelay)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_RoomService)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_RoomServiceShards)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto value = [&](const char* name) -> const char* {
      const std::string prefix = std::string("--") + name + "=";
      return arg.rfind(prefix, 0) == 0 ? argv[i] + prefix.size() : nullptr;
    };
    if (const char* v = value("duration")) gDurationSeconds = std::max(1, std::atoi(v));
    else if (const char* v = value("rooms")) gRooms = std::max(1, std::atoi(v));
    else if (const char* v = value("bots")) gBotsPerRoom = std::clamp(std::atoi(v), 1, 16);
    else if (const char* v = value("bot-threads")) gBotThreads = std::clamp(std::atoi(v), 1, 64);
    else if (const char* v = value("server-cores")) gServerCores = std::clamp(std::atoi(v), 0, 64);
    else if (const char* v = value("shards")) gShards = std::clamp(std::atoi(v), 1, RoomServerSettings::kMaxShards);
    else rest.push_back(argv[i]);
  }
  int restCount = static_cast<int>(rest.size());
  benchmark::Initialize(&restCount, rest.data());
  RoomsReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
