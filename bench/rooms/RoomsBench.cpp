// Load of the room service: ROOMS rooms of BOTS bot clients on loopback, each bot streaming its
// state at 20 Hz and calling an all-players call at 10 Hz, for DURATION seconds. The bots run
// in processes of their own (--bot-processes, each carrying a share of the rooms on
// --bot-threads threads), as an operator's load test would, so the server's process carries
// only the server. Reports the one-way latency of a call (from a bot's send, through the
// server, to its arrival at each member of the room: p50 and p99) and the p99 of a stream,
// ordering violations (a sender's calls arriving out of order anywhere; must be 0), the calls
// and streams lost, the server process's CPU, its threads' wait for a core (other work on its
// cores) and memory, and the bots' CPU. Beside it, the same bots against a bare ENet relay that
// forwards the same traffic to the same rooms, so the comparison shows the service's own cost.
//
// The service runs twice: on one transport host, and on --shards hosts sharing its port (4 by
// default), each on a thread of its own.
//
// usage: bench_rooms [--duration=SECONDS] [--rooms=N] [--bots=N] [--bot-processes=N]
//                    [--bot-threads=N] [--server-cores=N] [--shards=N] [--aim-ms=MS]
//                    [--find-capacity [--capacity-start=N] [--capacity-step=N] [--capacity-runs=N]]
//                    [benchmark flags]
// --server-cores=N pins the server to the first N cores and each bot process to its own slice
// of the others. When the bots' busiest thread nears one core, or the bare relay's latency is
// high too, the bots, not the server, are the limit.
// --find-capacity replaces the three rows by one search: for the bare relay and for the
// service on one host, the most rooms carried (p99 of a call under --aim-ms, no order
// violation, no call lost, at most 1 % of the streams lost), doubling from --capacity-start
// and then halving the gap to --capacity-step rooms. Each count is played --capacity-runs
// times (3), relay and service in turn, and is carried when most of its runs carry it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/common/TimedReporter.h"
#include "bench/rooms/LoadRun.h"
#include "services/rooms/server/RoomServerSettings.h"

namespace {

LoadSettings gSettings;
int gShards = 4;
double gAimMs = 5;
bool gFindCapacity = false;
int gCapacityStart = 50;
int gCapacityStep = 10;
int gCapacityRuns = 3;
// The server's transport holds at most 4064 connections; the relay's about as many.
constexpr int kMostBots = 4000;

void Report(benchmark::State& state, const LoadOutcome& o, int shards) {
  const int perRoom = gSettings.botsPerRoom;
  const double seconds = std::max(o.seconds, 1e-9);
  state.counters["bots_ready"] = o.ready;
  state.counters["shards"] = shards;
  state.counters["p50_ms"] = o.callLatency.Percentile(0.50);
  state.counters["p99_ms"] = o.callLatency.Percentile(0.99);
  state.counters["stream_p99_ms"] = o.streamLatency.Percentile(0.99);
  state.counters["order_violations"] = static_cast<double>(o.violations);
  state.counters["calls_lost"] = o.CallsLost(perRoom);
  state.counters["streams_lost"] = o.StreamsLost(perRoom);
  state.counters["server_cpu_cores"] = o.serverCpuSeconds / seconds;
  state.counters["server_waited_cores"] = o.serverWaitSeconds / seconds;
  state.counters["bot_cpu_cores"] = o.botCpuSeconds / seconds;
  state.counters["bot_busiest_thread"] = o.busiestBotThreadSeconds / seconds;
  state.counters["rss_before_mb"] = o.rssBeforeMb;
  state.counters["rss_loaded_mb"] = o.rssLoadedMb;
}

void RunRow(benchmark::State& state, LoadTarget target, int shards) {
  for (auto _ : state) {
    const LoadOutcome outcome = LoadRun::Measure(gSettings, target, shards);
    if (!outcome.started) {
      state.SkipWithError("the server or the bots did not start");
      return;
    }
    state.SetIterationTime(static_cast<double>(gSettings.durationSeconds));
    Report(state, outcome, target == LoadTarget::Service ? shards : 0);
  }
}

void BM_RawEnetRelay(benchmark::State& state) { RunRow(state, LoadTarget::Relay, 1); }
void BM_RoomService(benchmark::State& state) { RunRow(state, LoadTarget::Service, 1); }
void BM_RoomServiceShards(benchmark::State& state) { RunRow(state, LoadTarget::Service, gShards); }

bool Carries(const LoadOutcome& o) {
  const double p99 = o.callLatency.Percentile(0.99);
  return o.started && o.ready == o.bots && o.violations == 0 && o.CallsLost(gSettings.botsPerRoom) <= 0 &&
         o.StreamsLost(gSettings.botsPerRoom) <= 0.01 && p99 >= 0 && p99 < gAimMs;
}

// The most rooms carried: doubles the probe until one fails, then halves the gap.
class CapacitySearch {
 public:
  CapacitySearch(int start, int most) : probe_(std::clamp(start, 1, most)), most_(most) {}
  int Probe() const { return probe_; }
  bool Done() const { return probe_ == 0; }
  int Carried() const { return carried_; }
  void Record(bool carried) {
    (carried ? carried_ : failed_) = probe_;
    const int next = failed_ == 0 ? std::min(probe_ * 2, most_) : (carried_ + failed_) / 2;
    probe_ = (failed_ != 0 && failed_ - carried_ <= gCapacityStep) || next == probe_ ? 0 : next;
  }

 private:
  int probe_, most_;
  int carried_ = 0, failed_ = 0;
};

void BM_Capacity(benchmark::State& state) {
  for (auto _ : state) {
    const int most = kMostBots / gSettings.botsPerRoom;
    CapacitySearch relay(gCapacityStart, most), service(gCapacityStart, most);
    const auto probe = [](int rooms, LoadTarget target) {
      LoadSettings settings = gSettings;
      settings.rooms = rooms;
      const LoadOutcome o = LoadRun::Measure(settings, target, 1);
      const bool carried = Carries(o);
      std::printf("capacity: %-7s %4d rooms  p50 %6.2f  p99 %7.2f ms  ready %d/%d  violations %llu  calls lost %.4f  "
                  "streams lost %.4f  server %.2f cores, waited %.2f  busiest bot thread %.2f  -> %s\n",
                  target == LoadTarget::Relay ? "relay" : "service", rooms, o.callLatency.Percentile(0.5),
                  o.callLatency.Percentile(0.99), o.ready, o.bots, static_cast<unsigned long long>(o.violations),
                  o.CallsLost(settings.botsPerRoom), o.StreamsLost(settings.botsPerRoom),
                  o.serverCpuSeconds / std::max(o.seconds, 1e-9), o.serverWaitSeconds / std::max(o.seconds, 1e-9),
                  o.busiestBotThreadSeconds / std::max(o.seconds, 1e-9),
                  carried ? "carried" : "not carried");
      std::fflush(stdout);
      return carried ? 1 : 0;
    };
    while (!relay.Done() || !service.Done()) {
      // Relay and service take turns, so that what else the machine does falls on both.
      int relayCarried = 0, serviceCarried = 0;
      for (int run = 0; run < gCapacityRuns; ++run) {
        if (!relay.Done()) relayCarried += probe(relay.Probe(), LoadTarget::Relay);
        if (!service.Done()) serviceCarried += probe(service.Probe(), LoadTarget::Service);
      }
      if (!relay.Done()) relay.Record(2 * relayCarried > gCapacityRuns);
      if (!service.Done()) service.Record(2 * serviceCarried > gCapacityRuns);
    }
    state.SetIterationTime(1);
    state.counters["relay_rooms"] = relay.Carried();
    state.counters["service_rooms"] = service.Carried();
    state.counters["ratio"] = relay.Carried() > 0 ? static_cast<double>(service.Carried()) / relay.Carried() : 0;
  }
}

class RoomsReporter : public TimedReporter {
 protected:
  void Summarise(std::ostream& out, const std::map<std::string, double>& times) override {
    (void)times;
    out << "aim: with the server on one core (--server-cores=1 --find-capacity), the service carries at least 0.9\n"
           "of the rooms the bare relay carries at p99 under 5 ms (ratio); past one core, BM_RoomServiceShards\n"
           "(--server-cores=4 --rooms=100) carries 100 rooms of 8 at p99 under 5 ms with no order violations\n";
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto value = [&](const char* name) -> const char* {
      const std::string prefix = std::string("--") + name + "=";
      return arg.rfind(prefix, 0) == 0 ? argv[i] + prefix.size() : nullptr;
    };
    if (const char* v = value("duration")) gSettings.durationSeconds = std::max(1, std::atoi(v));
    else if (const char* v = value("rooms")) gSettings.rooms = std::clamp(std::atoi(v), 1, kMostBots);
    else if (const char* v = value("bots")) gSettings.botsPerRoom = std::clamp(std::atoi(v), 2, 16);
    else if (const char* v = value("bot-processes")) gSettings.botProcesses = std::clamp(std::atoi(v), 1, 64);
    else if (const char* v = value("bot-threads")) gSettings.botThreadsPerProcess = std::clamp(std::atoi(v), 1, 64);
    else if (const char* v = value("server-cores")) gSettings.serverCores = std::clamp(std::atoi(v), 0, 64);
    else if (const char* v = value("shards")) gShards = std::clamp(std::atoi(v), 1, services::rooms::RoomServerSettings::kMaxShards);
    else if (const char* v = value("aim-ms")) gAimMs = std::max(0.01, std::atof(v));
    else if (const char* v = value("capacity-start")) gCapacityStart = std::max(1, std::atoi(v));
    else if (const char* v = value("capacity-step")) gCapacityStep = std::max(1, std::atoi(v));
    else if (const char* v = value("capacity-runs")) gCapacityRuns = std::clamp(std::atoi(v), 1, 9);
    else if (arg == "--find-capacity") gFindCapacity = true;
    else rest.push_back(argv[i]);
  }
  gSettings.rooms = std::min(gSettings.rooms, kMostBots / gSettings.botsPerRoom);
  gSettings.botProcesses = std::min(gSettings.botProcesses, gSettings.rooms);
  if (gFindCapacity) {
    benchmark::RegisterBenchmark("BM_Capacity", BM_Capacity)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
  } else {
    benchmark::RegisterBenchmark("BM_RawEnetRelay", BM_RawEnetRelay)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("BM_RoomService", BM_RoomService)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("BM_RoomServiceShards", BM_RoomServiceShards)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
  }
  int restCount = static_cast<int>(rest.size());
  benchmark::Initialize(&restCount, rest.data());
  RoomsReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
