/*
 * Checks that the backend loses no user data, first with eight clients writing to one account at
 * once, then across a SIGKILL of the server. The first test uses the fixture's server in this
 * process. The second needs a server it can kill, so ChildBackend starts this program again with
 * two environment variables that lead to ServeAsChild, and learns the port from a file the child
 * writes. Writer threads note which writes were answered with 200, and a second child on the same
 * database must return them.
 */
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <mutex>
#include <set>
#include <sstream>

#include "tests/services/cloud/CloudTestServer.h"
#include "tests/support/ChildMode.h"

extern char** environ;

namespace services::test {
namespace {

using P = CloudProtocol;

TEST_F(CloudTest, EightConcurrentClientsLoseNoWrite) {
  constexpr int kClients = 8;
  constexpr int kUpdates = 25;
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int c = 0; c < kClients; ++c) {
    // `c` is copied because the loop changes it while the threads run; `failures` is shared by the
    // threads and so atomic.
    threads.emplace_back([&, c] {
      CloudClient client(server_->BaseUrl());
      client.SetRequestTimeout(std::chrono::milliseconds(5000));
      bool loggedIn = false;
      client.LoginWithCustomId("shared-device", true, [&](const LoginResult&) { loggedIn = true; },
                               [&](const CloudError&) { ++failures; });
      // A failure of one client ends the wait of the others too. A login that merely times out
      // counts no failure, but its keys are then missing from the total below.
      if (!PollUntil(client, [&] { return loggedIn || failures > 0; }) || !loggedIn) return;
      for (int u = 0; u < kUpdates; ++u) {
        bool done = false;
        const std::string tag = std::to_string(c) + "_" + std::to_string(u);
        client.UpdateUserData({{"a" + tag, tag}, {"b" + tag, tag}, {"shared", tag}}, {}, [&] { done = true; },
                              [&](const CloudError&) {
                                ++failures;
                                done = true;
                              });
        PollUntil(client, [&] { return done; });
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);

  const Player reader = Guest("shared-device");
  const Json data = Call(reader, P::kGetUserData).Data()["data"];
  // Two keys of its own per update and one shared by all: 8 * 25 * 2 + 1 = 401. A smaller number
  // means that one update wiped out another's keys.
  EXPECT_EQ(data.size(), static_cast<std::size_t>(kClients * kUpdates * 2 + 1));
  for (int c = 0; c < kClients; ++c)
    for (int u = 0; u < kUpdates; ++u) {
      const std::string tag = std::to_string(c) + "_" + std::to_string(u);
      EXPECT_EQ(data.value("a" + tag, ""), tag);
      EXPECT_EQ(data.value("b" + tag, ""), tag);
    }
  // The last write of all is some client's last write.
  std::set<std::string> lastTags;
  // A client sends its next update after the previous one is answered, so the value that stays is
  // a tag such as 3_24, whichever client came last.
  for (int c = 0; c < kClients; ++c) lastTags.insert(std::to_string(c) + "_" + std::to_string(kUpdates - 1));
  EXPECT_EQ(lastTags.count(data["shared"].get<std::string>()), 1u) << data["shared"];
}

// The durability test runs the backend in a child process it can kill: this program started
// again with the variables below set, serving until it is killed.
int ServeAsChild() {
  const char* db = std::getenv("ASHFANG_CLOUD_CHILD_DB");
  const char* portFile = std::getenv("ASHFANG_CLOUD_CHILD_PORT_FILE");
  if (!db || !portFile) return 2;
  CloudServerSettings s = CloudServerSettings::Defaults();
  s.databasePath = db;
  s.passwordOpsLimit = 1;
  s.passwordMemLimit = 8192;
  s.throttle.attemptsPerAddress = 100000;
  // The writers add a new key with each request, so the bound on keys must not end the run.
  s.limits.maxUserDataKeys = 1000000;
  CloudServer server(s);
  const int port = server.Start();
  if (port <= 0) return 1;
  {
    // Written under a temporary name, so that WaitForPort cannot read half a number. The inner
    // block closes the stream, and with it flushes the port, before the rename.
    std::ofstream out(std::string(portFile) + ".tmp");
    out << port;
  }
  // A rename within one folder replaces the name in one step: the reader finds no file or the
  // whole port.
  std::filesystem::rename(std::string(portFile) + ".tmp", portFile);
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}
// Exists for the side effect of its initialiser, which registers the child mode before main runs.
[[maybe_unused]] const bool kServesAsChild = test_support::RegisterChildMode("ASHFANG_CLOUD_CHILD_DB", &ServeAsChild);

// Owns one server process: the constructor starts it and the destructor kills and reaps it, so a
// failed ASSERT leaves none running.
class ChildBackend {
 public:
  ChildBackend(const std::string& db, const std::string& portFile) : portFile_(portFile) {
    // A file left by an earlier child would give WaitForPort a port nobody listens on.
    std::filesystem::remove(portFile);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back("ASHFANG_CLOUD_CHILD_DB=" + db);
    env.push_back("ASHFANG_CLOUD_CHILD_PORT_FILE=" + portFile);
    std::vector<char*> envp;
    // The pointers lead into the strings of `env`, so they are taken once it has stopped growing;
    // a later push_back could move the strings.
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    // On Linux this path names the running program, whatever folder it was started from. The child
    // gets no arguments: the environment alone tells it to serve.
    std::string exe = "/proc/self/exe";
    char* argv[] = {exe.data(), nullptr};
    if (posix_spawn(&pid_, exe.c_str(), nullptr, nullptr, argv, envp.data()) != 0) pid_ = -1;
  }
  ~ChildBackend() { Kill(); }

  // The child's port once it listens, or 0.
  int WaitForPort() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // A failed spawn left pid_ at -1, so the loop is skipped and 0 returned at once.
    while (std::chrono::steady_clock::now() < deadline && pid_ > 0) {
      std::ifstream in(portFile_);
      int port = 0;
      if (in >> port && port > 0) return port;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
  }

  void Kill() {
    if (pid_ <= 0) return;
    // SIGKILL cannot be caught, so the server has no chance to flush or close its database.
    // waitpid returns once the process is gone, and the next child then has the file to itself.
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    // Keeps a second call, such as the destructor's, from signalling a pid the system may have
    // given to another process.
    pid_ = -1;
  }

 private:
  std::string portFile_;
  pid_t pid_ = -1;
};

TEST(CloudDurabilityTest, EveryAcknowledgedWriteSurvivesAKilledServer) {
  TempFolder folder;
  const std::string db = folder.File("cloud.db");
  constexpr int kWriters = 4;
  std::mutex mutex;
  // For each writer, the numbers whose write was answered with 200; changed under the mutex.
  std::vector<std::set<int>> acknowledged(kWriters);
  std::atomic<int> total{0};
  std::atomic<bool> stop{false};

  // createAccount is set in the second run too: a lost account would come back new and empty, and
  // its writes would show up as missing.
  auto login = [](httplib::Client& http, int writer) {
    const auto reply = http.Post((std::string(P::kOperationPrefix) + std::string(P::kLoginWithCustomId)).c_str(),
                                 Json{{"customId", "writer-" + std::to_string(writer)}, {"createAccount", true}}.dump(),
                                 "application/json");
    if (!reply || reply->status != 200) return std::string();
    return Json::parse(reply->body)["data"]["sessionTicket"].get<std::string>();
  };

  {
    ChildBackend child(db, folder.File("port1"));
    const int port = child.WaitForPort();
    ASSERT_GT(port, 0);
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
      writers.emplace_back([&, w] {
        httplib::Client http("127.0.0.1", port);
        http.set_read_timeout(2, 0);
        const std::string ticket = login(http, w);
        if (ticket.empty()) return;
        const httplib::Headers headers{{std::string(P::kSessionHeader), ticket}};
        for (int n = 0; !stop; ++n) {
          const Json body{{"data", {{"k" + std::to_string(n), std::to_string(n)}}}};
          const auto reply = http.Post((std::string(P::kOperationPrefix) + std::string(P::kUpdateUserData)).c_str(),
                                       headers, body.dump(), "application/json");
          if (!reply) return;  // the server is gone
          // A write in flight at the kill may or may not have been stored. It is not recorded, so
          // the test claims nothing about it.
          if (reply->status == 200) {
            std::lock_guard lock(mutex);
            acknowledged[w].insert(n);
            ++total;
          }
        }
      });
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Ends at 200 acknowledged writes or after 20 seconds; the ASSERT_GE below turns the second
    // case into a failure.
    while (total < 200 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    child.Kill();  // mid-run: the writers are still sending
    stop = true;
    for (auto& t : writers) t.join();
  }
  ASSERT_GE(total.load(), 200);

  // Same database, new port file: what this server returns must come from what the killed one left
  // on disk.
  ChildBackend again(db, folder.File("port2"));
  const int port = again.WaitForPort();
  ASSERT_GT(port, 0);
  httplib::Client http("127.0.0.1", port);
  for (int w = 0; w < kWriters; ++w) {
    const std::string ticket = login(http, w);
    ASSERT_FALSE(ticket.empty());
    const auto reply = http.Post((std::string(P::kOperationPrefix) + std::string(P::kGetUserData)).c_str(),
                                 httplib::Headers{{std::string(P::kSessionHeader), ticket}}, "{}", "application/json");
    ASSERT_TRUE(reply);
    const Json data = Json::parse(reply->body)["data"]["data"];
    int missing = 0;
    for (const int n : acknowledged[w])
      if (data.value("k" + std::to_string(n), "") != std::to_string(n)) ++missing;
    EXPECT_EQ(missing, 0) << "writer " << w << " lost acknowledged writes";
  }
}

}  // namespace
}  // namespace services::test
