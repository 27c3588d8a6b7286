#include "bench/rooms/LoadRun.h"

#include <malloc.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "bench/rooms/BotGroup.h"
#include "bench/rooms/LoadClock.h"
#include "bench/rooms/Pipe.h"
#include "bench/rooms/RawRelay.h"
#include "services/rooms/EnetLibrary.h"
#include "services/rooms/server/RoomServer.h"

using namespace services::rooms;
using Clock = std::chrono::steady_clock;

namespace {

// What every bot process writes back, before its two histograms.
struct BotReport : BotCounts {
  int ready = 0;
  double cpuSeconds = 0, busiestThreadSeconds = 0;
};

// Connections under way at once (one bot thread connects at a time); below the server's
// default bound on connections that have not said who they are.
constexpr int kConnectsInFlight = 32;

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Pins the calling process's threads, and those it starts later, to cores [first, last).
void PinTo(int first, int last) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int c = first; c < last; ++c) CPU_SET(c, &set);
  if (first < last) sched_setaffinity(0, sizeof set, &set);
}

// Bot process `process` of `count` gets its own slice of the cores the server does not hold.
void PinBotProcess(int serverCores, int process, int count) {
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  const int spare = cores - serverCores;
  if (serverCores <= 0 || spare <= 0) return;
  const int first = serverCores + process * spare / count;
  const int last = std::max(first + 1, serverCores + (process + 1) * spare / count);
  PinTo(first, std::min(last, cores));
}

}  // namespace

double LoadOutcome::CallsLost(int botsPerRoom) const {
  const double expected = static_cast<double>(sentCalls) * botsPerRoom;
  return expected > 0 ? 1.0 - static_cast<double>(calls) / expected : 0;
}

double LoadOutcome::StreamsLost(int botsPerRoom) const {
  const double expected = static_cast<double>(sentStreams) * (botsPerRoom - 1);
  return expected > 0 ? 1.0 - static_cast<double>(streams) / expected : 0;
}

void LoadRun::RunBots(const LoadSettings& settings, int process, bool roomService, int in, int out) {
  PinBotProcess(settings.serverCores, process, settings.botProcesses);
  EnetLibrary library;
  int port = 0;
  if (!ReadAll(in, &port, sizeof port)) return;
  // Whole rooms to each process, spread evenly.
  const int firstRoom = process * settings.rooms / settings.botProcesses;
  const int lastRoom = (process + 1) * settings.rooms / settings.botProcesses;
  const int firstBot = firstRoom * settings.botsPerRoom;
  const int bots = (lastRoom - firstRoom) * settings.botsPerRoom;
  const int threads = std::max(1, std::min(settings.botThreadsPerProcess, bots));
  std::vector<std::unique_ptr<BotGroup>> groups;
  std::vector<BotGroup::Tally> tallies(static_cast<std::size_t>(threads));
  std::atomic<int> turn{0};
  for (int t = 0; t < threads; ++t) {
    const int first = t * bots / threads, last = (t + 1) * bots / threads;
    groups.push_back(
        std::make_unique<BotGroup>(settings, port, firstBot + first, last - first, roomService, kConnectsInFlight));
    groups.back()->TakeTurns(turn, t);
  }
  std::atomic<bool> load{false}, done{false};
  std::vector<std::thread> running;
  for (std::size_t t = 0; t < groups.size(); ++t)
    running.emplace_back([&, t] { groups[t]->Run(load, done, tallies[t]); });
  const auto allReady = [&] {
    int ready = 0;
    for (auto& g : groups) ready += g->Ready();
    return ready;
  };
  const auto setupDeadline = Clock::now() + std::chrono::seconds(60);
  while (allReady() < bots && Clock::now() < setupDeadline) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  BotReport report;
  report.ready = allReady();
  char go = 0;
  const bool started = WriteAll(out, &report.ready, sizeof report.ready) && ReadAll(in, &go, 1);
  if (started) {
    load = true;
    std::this_thread::sleep_for(std::chrono::seconds(settings.durationSeconds));
    load = false;
    // What is under way still arrives, so that only what the server lost counts as lost.
    std::this_thread::sleep_for(std::chrono::seconds(1));
  }
  done = true;
  for (auto& t : running) t.join();
  if (!started) return;
  LatencyHistogram calls, streams;
  for (const BotGroup::Tally& tally : tallies) {
    report.Add(tally);
    report.cpuSeconds += tally.cpuSeconds;
    report.busiestThreadSeconds = std::max(report.busiestThreadSeconds, tally.cpuSeconds);
    calls.Merge(tally.callLatency);
    streams.Merge(tally.streamLatency);
  }
  if (WriteAll(out, &report, sizeof report) && calls.Write(out)) streams.Write(out);
}

LoadOutcome LoadRun::Measure(const LoadSettings& settings, LoadTarget target, int shards) {
  LoadOutcome outcome;
  outcome.bots = settings.Bots();
  const bool roomService = target == LoadTarget::Service;
  struct Child {
    pid_t pid = -1;
    int to = -1, from = -1;
  };
  std::vector<Child> children;
  for (int p = 0; p < settings.botProcesses; ++p) {
    int toBots[2], fromBots[2];
    if (pipe(toBots) != 0) break;
    if (pipe(fromBots) != 0) {
      close(toBots[0]);
      close(toBots[1]);
      break;
    }
    const pid_t pid = fork();
    if (pid == 0) {
      for (const Child& c : children) {
        close(c.to);
        close(c.from);
      }
      close(toBots[1]);
      close(fromBots[0]);
      RunBots(settings, p, roomService, toBots[0], fromBots[1]);
      _exit(0);
    }
    close(toBots[0]);
    close(fromBots[1]);
    children.push_back({pid, toBots[1], fromBots[0]});
    if (pid < 0) break;
  }
  const auto finish = [&](bool killThem) {
    for (const Child& c : children) {
      close(c.to);
      close(c.from);
      if (c.pid > 0) {
        if (killThem) kill(c.pid, SIGKILL);
        waitpid(c.pid, nullptr, 0);
      }
    }
  };
  if (static_cast<int>(children.size()) != settings.botProcesses || children.back().pid < 0) {
    finish(true);
    return outcome;
  }
  if (settings.serverCores > 0) PinTo(0, settings.serverCores);

  EnetLibrary library;
  // What earlier rows freed goes back first, so that each row's memory is its own.
  malloc_trim(0);
  outcome.rssBeforeMb = ResidentMegabytes();
  std::unique_ptr<RoomServer> server;
  std::unique_ptr<RawRelay> relay;
  int port = 0;
  if (roomService) {
    RoomServerSettings serverSettings = RoomServerSettings::Defaults();
    serverSettings.ticketSecret = BotGroup::kTicketSecret;
    // The operator's settings (its peer tables are as large as a shipped server's), but every
    // bot comes from the one loopback address.
    serverSettings.maxConnectionsPerAddress = outcome.bots + 16;
    serverSettings.shards = shards;
    server = std::make_unique<RoomServer>(serverSettings);
    port = server->Start();
  } else {
    relay = std::make_unique<RawRelay>(outcome.bots + 16);
    port = relay->Port();
  }
  bool ok = port != 0;
  // One bot process connects at a time, and in each its threads take turns, so that the
  // transport's peer table holds each thread's bots side by side, the same for relay and
  // service. Connected in parallel, the order followed each server's handshake time, and
  // loopback charges the server for waking a receiving bot thread once per datagram when its
  // datagrams of one send round lie scattered over the table.
  for (const Child& c : children) {
    int ready = 0;
    ok = ok && WriteAll(c.to, &port, sizeof port) && ReadAll(c.from, &ready, sizeof ready);
    outcome.ready += ready;
  }
  if (!ok) {
    finish(true);
    return outcome;
  }

  const double cpuStart = ProcessCpuSeconds(), waitStart = ProcessRunQueueSeconds();
  const auto start = Clock::now();
  const char go = 1;
  for (const Child& c : children) ok = ok && WriteAll(c.to, &go, 1);
  for (const Child& c : children) {
    BotReport report;
    LatencyHistogram calls, streams;
    ok = ok && ReadAll(c.from, &report, sizeof report) && calls.Read(c.from) && streams.Read(c.from);
    if (!ok) break;
    outcome.Add(report);
    outcome.botCpuSeconds += report.cpuSeconds;
    outcome.busiestBotThreadSeconds = std::max(outcome.busiestBotThreadSeconds, report.busiestThreadSeconds);
    outcome.callLatency.Merge(calls);
    outcome.streamLatency.Merge(streams);
  }
  // The relay's thread or the server's are the only busy ones of this process.
  outcome.serverCpuSeconds = ProcessCpuSeconds() - cpuStart;
  outcome.serverWaitSeconds = ProcessRunQueueSeconds() - waitStart;
  outcome.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  outcome.rssLoadedMb = ResidentMegabytes();
  outcome.started = ok;
  finish(!ok);
  return outcome;
}
