// Requests per second and latency percentiles of the game backend over loopback, beside a
// bare HTTP server that runs the same SQLite transaction for an update (and a bare echo),
// measured the same way in the same run, so the ratio shows the backend's own cost; beside
// it, the servers' processor time per request. The servers run pinned to the first core the
// process may use (ASHFANG_SERVER_CORES for more; `taskset` picks the cores); the clients run
// on the others; ASHFANG_MEASURE_MS sets each load's measured window (1500 ms). A write soak
// (ASHFANG_SOAK_SECONDS, 60 by default) reports the write-ahead log's size while 16 clients
// write without pause. The memory attacks (bodies that never arrive, blank lines, header
// floods) report the request memory the server holds against its bound and the latency of
// ordinary requests made during each attack.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <pthread.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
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
#include "services/cloud/server/CloudService.h"
#include "services/cloud/server/SqliteCloudStore.h"
#include "services/common/Crypto.h"

namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;
using services::CloudProtocol;

constexpr auto kWarmUp = std::chrono::milliseconds(200);
constexpr int kMaxClients = 32;

int EnvInt(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::max(1, std::atoi(value)) : fallback;
}

// The cores the process was started on, in order.
std::vector<int> AllowedCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  std::vector<int> cores;
  if (sched_getaffinity(0, sizeof set, &set) == 0)
    for (int c = 0; c < CPU_SETSIZE; ++c)
      if (CPU_ISSET(c, &set)) cores.push_back(c);
  if (cores.empty()) cores.push_back(0);
  return cores;
}

void PinCurrentThread(const std::vector<int>& cores, std::size_t first, std::size_t count) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (std::size_t i = first; i < std::min(cores.size(), first + count); ++i) CPU_SET(cores[i], &set);
  pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

// Seconds the threads pinned to `cores` have run, by the scheduler's own count: the servers'
// processor time, which other processes sharing the core do not inflate.
double CpuSecondsOn(const cpu_set_t& cores) {
  double seconds = 0;
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    const pid_t tid = static_cast<pid_t>(std::atol(task.path().filename().c_str()));
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(tid, sizeof set, &set) != 0 || !CPU_EQUAL(&set, &cores)) continue;
    std::ifstream stat(task.path() / "schedstat");
    double ns = 0;
    if (stat >> ns) seconds += ns / 1e9;
  }
  return seconds;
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

// What an update of the backend does to SQLite, without the backend around it: the JSON body
// read, one write transaction of upserts on a table of the same shape, in WAL mode.
class BareSqliteServer {
 public:
  explicit BareSqliteServer(const std::string& path) {
    sqlite3_open(path.c_str(), &db_);
    sqlite3_busy_timeout(db_, 5000);
    sqlite3_exec(db_,
                 "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                 "CREATE TABLE IF NOT EXISTS player_data (player_id TEXT NOT NULL, scope INTEGER NOT NULL, "
                 "key TEXT NOT NULL, value TEXT NOT NULL, updated INTEGER NOT NULL, "
                 "PRIMARY KEY (player_id, scope, key)) WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    sqlite3_prepare_v3(db_,
                       "INSERT INTO player_data (player_id, scope, key, value, updated) VALUES (?, 0, ?, ?, ?) "
                       "ON CONFLICT (player_id, scope, key) DO UPDATE SET value = excluded.value, "
                       "updated = excluded.updated",
                       -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    sqlite3_prepare_v3(db_, "BEGIN IMMEDIATE", -1, SQLITE_PREPARE_PERSISTENT, &begin_, nullptr);
    sqlite3_prepare_v3(db_, "COMMIT", -1, SQLITE_PREPARE_PERSISTENT, &commit_, nullptr);
    http_.new_task_queue = [] { return new httplib::ThreadPool(kMaxClients + 8); };
    http_.set_tcp_nodelay(true);
    http_.set_keep_alive_max_count(1000000);
    http_.Post("/update", [this](const httplib::Request& request, httplib::Response& response) {
      const Json body = Json::parse(request.body, nullptr, false);
      const std::string player = request.get_header_value(std::string(CloudProtocol::kSessionHeader));
      std::lock_guard lock(mutex_);
      Step(begin_);
      for (const auto& [key, value] : body["data"].items()) {
        const auto& text = value.get_ref<const std::string&>();
        sqlite3_bind_text(upsert_, 1, player.data(), static_cast<int>(player.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(upsert_, 2, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(upsert_, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(upsert_, 4, 1);
        Step(upsert_);
      }
      Step(commit_);
      response.set_content(R"({"data":{}})", "application/json");
    });
    port_ = http_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { http_.listen_after_bind(); });
    while (!http_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~BareSqliteServer() {
    http_.stop();
    thread_.join();
    for (sqlite3_stmt* s : {upsert_, begin_, commit_}) sqlite3_finalize(s);
    sqlite3_close(db_);
  }
  int Port() const { return port_; }

 private:
  static void Step(sqlite3_stmt* statement) {
    sqlite3_step(statement);
    sqlite3_reset(statement);
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  std::mutex mutex_;
  httplib::Server http_;
  std::thread thread_;
  int port_ = 0;
};

// Both servers, made once and shared by every benchmark of the run.
struct Servers {
  std::filesystem::path folder;
  std::unique_ptr<services::CloudServer> cloud;
  std::unique_ptr<BareSqliteServer> bare;
  httplib::Server echo;
  std::thread echoThread;
  int echoPort = 0;
  cpu_set_t serverSet;
  std::vector<std::string> tickets;  // one player per client, each holding 200 keys

  Servers() {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    folder = std::filesystem::temp_directory_path() /
             ("ashfang-cloud-bench-" + services::Crypto::ToHex(services::Crypto::RandomBytes(6)));
    std::filesystem::create_directories(folder);
    const std::vector<int> cores = AllowedCores();
    const std::size_t serverCores =
        cores.size() < 2 ? 1 : std::min(cores.size() - 1, static_cast<std::size_t>(EnvInt("ASHFANG_SERVER_CORES", 1)));
    // Threads inherit the affinity of the thread that makes them: the servers' pools are
    // made while this thread sits on the servers' cores, the clients' after it moved off.
    PinCurrentThread(cores, 0, serverCores);
    CPU_ZERO(&serverSet);
    pthread_getaffinity_np(pthread_self(), sizeof serverSet, &serverSet);
    services::CloudServerSettings s = services::CloudServerSettings::Defaults();
    s.databasePath = (folder / "cloud.db").string();
    s.titleId.clear();
    s.passwordOpsLimit = 1;
    s.passwordMemLimit = 8192;
    s.httpThreads = kMaxClients + 8;
    s.ioThreads = static_cast<int>(serverCores);  // one socket thread per server core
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
    bare = std::make_unique<BareSqliteServer>((folder / "bare.db").string());
    echoThread = std::thread([this] { echo.listen_after_bind(); });
    while (!echo.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (cores.size() > 1) PinCurrentThread(cores, serverCores, cores.size() - serverCores);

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
    bare.reset();
    cloud.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
};

Servers& Shared() {
  static Servers servers;
  return servers;
}

enum class Target { Update, BareUpdate, ReadAll, Echo };

// Throughput and p99 latency by benchmark name, for the side-by-side summary at the end.
std::map<std::string, double>& Throughputs() {
  static std::map<std::string, double> rps;
  return rps;
}
std::map<std::string, double>& P99s() {
  static std::map<std::string, double> p99;
  return p99;
}
std::map<std::string, double>& CpuPerRequest() {
  static std::map<std::string, double> cpu;
  return cpu;
}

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
        const int port = target == Target::Echo         ? servers.echoPort
                         : target == Target::BareUpdate ? servers.bare->Port()
                                                        : servers.cloud->Port();
        httplib::Client http("127.0.0.1", port);
        http.set_keep_alive(true);
        http.set_tcp_nodelay(true);
        const httplib::Headers headers{{std::string(CloudProtocol::kSessionHeader), servers.tickets[c]}};
        const std::string path = target == Target::Echo         ? "/echo"
                                 : target == Target::BareUpdate ? "/update"
                                 : target == Target::Update     ? "/client/UpdateUserData"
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
    const double cpuBefore = CpuSecondsOn(servers.serverSet);
    measuring = true;
    const auto started = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(EnvInt("ASHFANG_MEASURE_MS", 1500)));
    measuring = false;
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    const double cpu = CpuSecondsOn(servers.serverSet) - cpuBefore;
    stop = true;
    for (auto& t : threads) t.join();

    std::vector<double> all;
    for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    const auto percentile = [&](double p) {
      return all.empty() ? 0.0 : all[std::min(all.size() - 1, static_cast<std::size_t>(p * all.size()))];
    };
    state.SetIterationTime(seconds);
    const std::string key = std::to_string(static_cast<int>(target)) + "/" + std::to_string(clients);
    const double served = static_cast<double>(std::max<std::size_t>(1, all.size()));
    state.counters["rps"] = static_cast<double>(all.size()) / seconds;
    Throughputs()[key] = static_cast<double>(all.size()) / seconds;
    P99s()[key] = percentile(0.99);
    CpuPerRequest()[key] = cpu * 1e6 / served;
    state.counters["server_cpu_us"] = cpu * 1e6 / served;
    state.counters["p50_us"] = percentile(0.50);
    state.counters["p99_us"] = percentile(0.99);
    state.counters["failures"] = failures.load();
  }
}

void BM_UpdateUserData18Keys(benchmark::State& state) { RunLoad(state, Target::Update); }
void BM_BareSqliteUpdate18Keys(benchmark::State& state) { RunLoad(state, Target::BareUpdate); }
void BM_GetUserData200Keys(benchmark::State& state) { RunLoad(state, Target::ReadAll); }
void BM_BareHttpEcho(benchmark::State& state) { RunLoad(state, Target::Echo); }

// The same update with no HTTP in between: the backend's rules and store beside the bare
// transaction, one thread, on files of their own.
void BM_DirectUpdate(benchmark::State& state, bool backend) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("ashfang-cloud-direct-" + services::Crypto::ToHex(services::Crypto::RandomBytes(6)));
  std::filesystem::create_directories(folder);
  {
    services::CloudServerSettings s = services::CloudServerSettings::Defaults();
    s.databasePath = (folder / "cloud.db").string();
    s.titleId.clear();
    std::string error;
    auto store = services::SqliteCloudStore::Open({s.databasePath, 2, 5000}, error);
    services::CloudService service(s, *store);
    const auto login = service.Handle("LoginWithCustomId", R"({"customId":"direct","createAccount":true})", "", "h", "");
    const std::string ticket = Json::parse(login.body)["data"]["sessionTicket"];
    sqlite3* db = nullptr;
    sqlite3_open((folder / "bare.db").string().c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                 "CREATE TABLE player_data (player_id TEXT NOT NULL, scope INTEGER NOT NULL, key TEXT NOT NULL, "
                 "value TEXT NOT NULL, updated INTEGER NOT NULL, PRIMARY KEY (player_id, scope, key)) WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO player_data VALUES (?, 0, ?, ?, 1) ON CONFLICT (player_id, scope, key) "
                       "DO UPDATE SET value = excluded.value, updated = excluded.updated",
                       -1, &upsert, nullptr);
    int round = 0;
    for (auto _ : state) {
      const std::string body = UpdateBody(round++);
      if (backend) {
        benchmark::DoNotOptimize(service.Handle("UpdateUserData", body, ticket, "h", "").status);
      } else {
        const Json json = Json::parse(body);
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (const auto& [key, value] : json["data"].items()) {
          const auto& text = value.get_ref<const std::string&>();
          sqlite3_bind_text(upsert, 1, "direct", -1, SQLITE_STATIC);
          sqlite3_bind_text(upsert, 2, key.c_str(), -1, SQLITE_TRANSIENT);
          sqlite3_bind_text(upsert, 3, text.c_str(), -1, SQLITE_TRANSIENT);
          sqlite3_step(upsert);
          sqlite3_reset(upsert);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
      }
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
BENCHMARK_CAPTURE(BM_DirectUpdate, backend, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_DirectUpdate, bare, false)->Unit(benchmark::kMicrosecond);

// Sockets from many loopback addresses, each sending `text` and then holding on.
class Attackers {
 public:
  Attackers(int port, int count, const std::string& text) {
    for (int i = 0; i < count; ++i) {
      const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
      if (fd < 0) break;
      sockaddr_in source{};
      source.sin_family = AF_INET;
      source.sin_addr.s_addr = htonl(INADDR_LOOPBACK + 2 + static_cast<std::uint32_t>(i / 60));
      ::bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof source);
      sockaddr_in target{};
      target.sin_family = AF_INET;
      target.sin_port = htons(static_cast<std::uint16_t>(port));
      target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      if (::connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0) {
        ::close(fd);
        continue;
      }
      ::send(fd, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      fds_.push_back(fd);
    }
  }
  ~Attackers() {
    for (const int fd : fds_) ::close(fd);
  }
  Attackers(const Attackers&) = delete;
  Attackers& operator=(const Attackers&) = delete;

 private:
  std::vector<int> fds_;
};

enum class Attack { Bodies, BlankLines, HeaderFlood };

std::string AttackText(Attack attack) {
  switch (attack) {
    case Attack::Bodies:
      return "POST /client/UpdateUserData HTTP/1.1\r\nHost: x\r\nContent-Length: 1000000\r\n\r\n{\"data\":" +
             std::string(60000, ' ');
    case Attack::BlankLines: {
      std::string lines;
      for (int i = 0; i < 20000; ++i) lines += "\r\n";
      return lines;
    }
    case Attack::HeaderFlood:
      return "POST /client/GetUserData HTTP/1.1\r\nHost: x\r\nX-Flood: " + std::string(15000, 'z');
  }
  return {};
}

// 4,000 connections attack a backend of the default settings; 50 ordinary logins are made
// during the attack on a connection of their own.
void BM_MemoryAttack(benchmark::State& state, Attack attack) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("ashfang-cloud-attack-" + services::Crypto::ToHex(services::Crypto::RandomBytes(6)));
  std::filesystem::create_directories(folder);
  {
    services::CloudServerSettings s = services::CloudServerSettings::Defaults();
    s.databasePath = (folder / "cloud.db").string();
    s.titleId.clear();
    s.passwordOpsLimit = 1;
    s.passwordMemLimit = 8192;
    s.throttle.attemptsPerAddress = 0;
    s.requestTimeoutSeconds = 60;
    services::CloudServer server(s);
    server.Start();
    for (auto _ : state) {
      Attackers attackers(server.Port(), 4000, AttackText(attack));
      // The attack is in place once the server has taken its connections.
      const auto deadline = Clock::now() + std::chrono::seconds(20);
      while (server.ConnectionCount() < 3900 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      std::size_t most = 0;
      std::vector<double> latencies;
      httplib::Client http("127.0.0.1", server.Port());
      http.set_keep_alive(true);
      http.set_tcp_nodelay(true);
      const auto started = Clock::now();
      for (int i = 0; i < 50; ++i) {
        most = std::max(most, server.RequestMemory());
        const auto sent = Clock::now();
        const auto result = http.Post("/client/LoginWithCustomId",
                                      Json{{"customId", "ordinary-" + std::to_string(i)}, {"createAccount", true}}.dump(),
                                      "application/json");
        latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        if (!result || result->status != 200) state.counters["failures"] += 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      state.SetIterationTime(std::chrono::duration<double>(Clock::now() - started).count());
      std::sort(latencies.begin(), latencies.end());
      state.counters["connections"] = server.ConnectionCount();
      state.counters["held_MiB"] = static_cast<double>(most) / (1024.0 * 1024.0);
      state.counters["bound_MiB"] = static_cast<double>(s.maxRequestMemoryBytes) / (1024.0 * 1024.0);
      state.counters["ordinary_p50_ms"] = latencies[latencies.size() / 2];
      state.counters["ordinary_max_ms"] = latencies.back();
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
BENCHMARK_CAPTURE(BM_MemoryAttack, bodies, Attack::Bodies)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MemoryAttack, blank_lines, Attack::BlankLines)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MemoryAttack, header_flood, Attack::HeaderFlood)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// 16 clients updating without pause for a minute: the log's size must stay bounded.
void BM_WriteSoakLogSize(benchmark::State& state) {
  Servers& servers = Shared();
  const int seconds = EnvInt("ASHFANG_SOAK_SECONDS", 60);
  const std::string db = (servers.folder / "cloud.db").string();
  for (auto _ : state) {
    std::atomic<bool> stop{false};
    std::atomic<long> requests{0};
    std::vector<std::thread> threads;
    for (int c = 0; c < 16; ++c)
      threads.emplace_back([&, c] {
        httplib::Client http("127.0.0.1", servers.cloud->Port());
        http.set_keep_alive(true);
        http.set_tcp_nodelay(true);
        const httplib::Headers headers{{std::string(CloudProtocol::kSessionHeader), servers.tickets[c]}};
        for (int round = 0; !stop; ++round) {
          const auto result = http.Post("/client/UpdateUserData", headers, UpdateBody(round + c * 100000), "application/json");
          if (result && result->status == 200) ++requests;
        }
      });
    std::int64_t largest = 0;
    const auto started = Clock::now();
    while (Clock::now() - started < std::chrono::seconds(seconds)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      largest = std::max(largest, services::SqliteCloudStore::LogBytes(db));
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
    stop = true;
    for (auto& t : threads) t.join();
    state.SetIterationTime(elapsed);
    state.counters["rps"] = static_cast<double>(requests.load()) / elapsed;
    state.counters["wal_max_MiB"] = static_cast<double>(largest) / (1024.0 * 1024.0);
    state.counters["wal_end_MiB"] = static_cast<double>(services::SqliteCloudStore::LogBytes(db)) / (1024.0 * 1024.0);
    std::error_code ec;
    state.counters["db_MiB"] = static_cast<double>(std::filesystem::file_size(db, ec)) / (1024.0 * 1024.0);
  }
}

BENCHMARK(BM_UpdateUserData18Keys)->Arg(1)->Arg(8)->Arg(32)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSqliteUpdate18Keys)->Arg(1)->Arg(8)->Arg(32)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetUserData200Keys)->Arg(1)->Arg(8)->Arg(32)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareHttpEcho)->Arg(1)->Arg(8)->Arg(32)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSoakLogSize)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::printf("\nUpdate of 18 keys, backend beside the bare SQLite server (requests/s; the servers' processor time\n"
              "per request, and its ratio, bare over backend, which other processes on the core do not move):\n");
  for (const int clients : {1, 8, 32}) {
    const std::string n = "/" + std::to_string(clients);
    const std::string backendKey = std::to_string(static_cast<int>(Target::Update)) + n;
    const std::string bareKey = std::to_string(static_cast<int>(Target::BareUpdate)) + n;
    const auto& rps = Throughputs();
    const auto backend = rps.find(backendKey);
    const auto bareOne = rps.find(bareKey);
    if (backend == rps.end() || bareOne == rps.end()) continue;
    const double backendCpu = CpuPerRequest()[backendKey];
    const double bareCpu = CpuPerRequest()[bareKey];
    std::printf("  %2d clients: backend %6.0f  bare %6.0f  ratio %.2f  p99 backend %6.0f us  bare %6.0f us  "
                "cpu/request backend %5.1f us  bare %5.1f us  cpu ratio %.2f\n",
                clients, backend->second, bareOne->second, bareOne->second > 0 ? backend->second / bareOne->second : 0.0,
                P99s()[backendKey], P99s()[bareKey], backendCpu, bareCpu, backendCpu > 0 ? bareCpu / backendCpu : 0.0);
  }
  benchmark::Shutdown();
  return 0;
}
