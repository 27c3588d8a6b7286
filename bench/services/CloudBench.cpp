// Requests per second and latency percentiles of the game backend over loopback, beside a
// bare HTTP echo handler measured the same way, so the ratio shows the backend's own cost.
// The servers run pinned to one core; the clients run on the others.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <pthread.h>
#include <sched.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "services/cloud/CloudProtocol.h"
#include "services/cloud/server/CloudServer.h"
#include "services/common/Crypto.h"

namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;
using services::CloudProtocol;

constexpr auto kWarmUp = std::chrono::milliseconds(200);
constexpr auto kMeasure = std::chrono::milliseconds(1500);
constexpr int kMaxClients = 32;

void PinCurrentThread(int firstCore, int count) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int c = firstCore; c < firstCore + count; ++c) CPU_SET(c, &set);
  pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

std::string Value(int seed) {
  std::string value = "value-" + std::to_string(seed) + "-";
  value.resize(48, 'x');
  return value;
}

std::string UpdateBody(int round) {
  Json data = Json::object();
  for (int k = 0; k < 18; ++k) data["key" + std::to_string(k)] = Value(round * 18 + k);
  return Json{{"data", data}}.dump();
}

// The echo server gets the same listen queue as the backend (see CloudServer).
class EchoServer : public httplib::Server {
 public:
  void WidenBacklog() { ::listen(svr_sock_, SOMAXCONN); }
};

// Both servers, made once and shared by every benchmark of the run.
struct Servers {
  std::filesystem::path folder;
  std::unique_ptr<services::CloudServer> cloud;
  EchoServer echo;
  std::thread echoThread;
  int echoPort = 0;
  std::vector<std::string> tickets;  // one player per client, each holding 200 keys

  Servers() {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    folder = std::filesystem::temp_directory_path() /
             ("ashfang-cloud-bench-" + services::Crypto::ToHex(services::Crypto::RandomBytes(6)));
    std::filesystem::create_directories(folder);
    const int cores = static_cast<int>(std::max(2u, std::thread::hardware_concurrency()));
    // Threads inherit the affinity of the thread that makes them: the servers' pools are
    // made while this thread sits on core 0, the clients' after it moved off.
    PinCurrentThread(0, 1);
    services::CloudServerSettings s = services::CloudServerSettings::Defaults();
    s.databasePath = (folder / "cloud.db").string();
    s.passwordOpsLimit = 1;
    s.passwordMemLimit = 8192;
    s.httpThreads = kMaxClients + 8;
    s.storeConnections = 8;
    s.throttle.attemptsPerAddress = 0;
    cloud = std::make_unique<services::CloudServer>(s);
    cloud->Start();

    echo.new_task_queue = [] { return new httplib::ThreadPool(kMaxClients + 8); };
    echo.set_tcp_nodelay(true);
    echo.set_keep_alive_max_count(1000000);
    echo.Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
      response.set_content(request.body, "application/json");
    });
    echoPort = echo.bind_to_any_port("127.0.0.1");
    echo.WidenBacklog();
    echoThread = std::thread([this] { echo.listen_after_bind(); });
    while (!echo.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    PinCurrentThread(1, cores - 1);

    httplib::Client http("127.0.0.1", cloud->Port());
    for (int c = 0; c < kMaxClients; ++c) {
      const auto login = http.Post("/client/LoginWithCustomId",
                                   Json{{"customId", "bench-" + std::to_string(c)}, {"createAccount", true}}.dump(),
                                   "application/json");
      tickets.push_back(Json::parse(login->body)["data"]["sessionTicket"]);
      const httplib::Headers headers{{std::string(CloudProtocol::kSessionHeader), tickets.back()}};
      for (int batch = 0; batch < 200 / 18 + 1; ++batch) {
        Json data = Json::object();
        for (int k = batch * 18; k < std::min(200, batch * 18 + 18); ++k) data["save" + std::to_string(k)] = Value(k);
        http.Post("/client/UpdateUserData", headers, Json{{"data", data}}.dump(), "application/json");
      }
    }
  }

  ~Servers() {
    echo.stop();
    echoThread.join();
    cloud.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

Servers& Shared() {
  static Servers servers;
  return servers;
}

enum class Target { Update, ReadAll, Echo };

// Runs `clients` threads, each sending requests back to back on its own kept-alive
// connection, and reports throughput and latency percentiles of the measured window.
void RunLoad(benchmark::State& state, Target target) {
  Servers& servers = Shared();
  const int clients = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::atomic<bool> measuring{false};
    std::atomic<bool> stop{false};
    std::atomic<int> failures{0};
    std::vector<std::vector<double>> latencies(static_cast<std::size_t>(clients));
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
      threads.emplace_back([&, c] {
        const int port = target == Target::Echo ? servers.echoPort : servers.cloud->Port();
        httplib::Client http("127.0.0.1", port);
        http.set_keep_alive(true);
        http.set_tcp_nodelay(true);
        const httplib::Headers headers{{std::string(CloudProtocol::kSessionHeader), servers.tickets[c]}};
        const std::string path = target == Target::Echo     ? "/echo"
                                 : target == Target::Update ? "/client/UpdateUserData"
                                                            : "/client/GetUserData";
        auto& mine = latencies[static_cast<std::size_t>(c)];
        for (int round = 0; !stop; ++round) {
          const std::string body = target == Target::ReadAll ? std::string("{}") : UpdateBody(round + c * 100000);
          const auto started = Clock::now();
          const auto result = http.Post(path, headers, body, "application/json");
          const auto took = std::chrono::duration<double, std::micro>(Clock::now() - started).count();
          if (!result || result->status != 200) {
            if (failures++ == 0)
              std::fprintf(stderr, "first failure: %s %d %s after %.0f us, round %d\n", result ? "status" : httplib::to_string(result.error()).c_str(),
                           result ? result->status : 0, result ? result->body.c_str() : "", took, round);
          }
          if (measuring) mine.push_back(took);
        }
      });
    }
    std::this_thread::sleep_for(kWarmUp);
    measuring = true;
    const auto started = Clock::now();
    std::this_thread::sleep_for(kMeasure);
    measuring = false;
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    stop = true;
    for (auto& t : threads) t.join();

    std::vector<double> all;
    for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    const auto percentile = [&](double p) {
      return all.empty() ? 0.0 : all[std::min(all.size() - 1, static_cast<std::size_t>(p * all.size()))];
    };
    state.SetIterationTime(seconds);
    state.counters["rps"] = static_cast<double>(all.size()) / seconds;
    state.counters["p50_us"] = percentile(0.50);
    state.counters["p99_us"] = percentile(0.99);
    state.counters["failures"] = failures.load();
  }
}

void BM_UpdateUserData18Keys(benchmark::State& state) { RunLoad(state, Target::Update); }
void BM_GetUserData200Keys(benchmark::State& state) { RunLoad(state, Target::ReadAll); }
void BM_BareHttpEcho(benchmark::State& state) { RunLoad(state, Target::Echo); }

BENCHMARK(BM_UpdateUserData18Keys)->Arg(1)->Arg(8)->Arg(32)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetUserData200Keys)->Arg(1)->Arg(8)->Arg(32)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareHttpEcho)->Arg(1)->Arg(8)->Arg(32)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
