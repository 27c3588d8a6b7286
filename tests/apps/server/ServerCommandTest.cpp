/*
 * Runs the server program as a child process and checks its commands from outside: usage, refusal
 * of the built-in secret, serving, and the exit code after SIGTERM. ServerProcess collects the
 * child's output, and the tests read from it the port the system picked. Small probes then talk to
 * that port, a raw HTTP request for the backend and real clients for rooms and chat, with tickets
 * signed by the secret that the settings file gave the server. Chat parts are compiled in only
 * when ASHFANG_WITH_CHAT is set.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "services/common/ServiceTicket.h"
#include "services/rooms/RoomClient.h"
#if ASHFANG_WITH_CHAT
#include "services/chat/ChatClient.h"
#include "services/chat/ChatNames.h"
#endif

namespace {

// Written into the settings files and used by Ticket for signing. The two have to be the same, or
// the services would turn the probes away.
constexpr const char* kSecret = "server-command-test-secret-0123456789";

// One run of the program with its output read through a pipe; stopped with SIGTERM as an
// operator's service manager would.
class ServerProcess {
 public:
  explicit ServerProcess(std::vector<std::string> args) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      // Both streams go into one pipe, so WaitFor and Output see error messages as well as normal
      // output.
      dup2(out[1], STDOUT_FILENO);
      dup2(out[1], STDERR_FILENO);
      close(out[0]);
      close(out[1]);
      std::vector<char*> argv;
      static std::string binary = ASHFANG_SERVER_BINARY;
      argv.push_back(binary.data());
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(binary.c_str(), argv.data());
      _exit(127);
    }
    // With the write end still open here, ReadSome could not see the end of output once the child
    // is gone.
    close(out[1]);
    fd_ = out[0];
  }
  ~ServerProcess() {
    // Stop sets exited_, so this kills and reaps a child only if the test left before calling it,
    // for example through a failed ASSERT.
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) close(fd_);
  }

  // Reads output until `pattern` matches it (its first group is returned) or the bound passes.
  std::string WaitFor(const std::string& pattern, std::chrono::seconds bound = std::chrono::seconds(30)) {
    const std::regex re(pattern);
    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
      std::smatch match;
      // The search covers all output so far, so a line printed before the call is found as well,
      // and several waits may come in any order. A pattern without a group gives the whole match:
      // "listening on|rooms on" returns one of those two texts.
      if (std::regex_search(output_, match, re)) return match.size() > 1 ? match[1].str() : match[0].str();
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      // An empty result stands for a timeout or for output that ended without a match, as when the
      // program quits early.
      if (left.count() <= 0 || !ReadSome(static_cast<int>(left.count()))) return {};
    }
  }

  // The exit code after SIGTERM (or of a program that ends by itself), -1 on a crash.
  int Stop(bool terminate = true) {
    // Pass false for a program that ends by itself, such as one given --help. The waitpid below
    // has no time limit, so a program that goes on running would hang the test.
    if (terminate) kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    exited_ = true;
    // Collects what is left in the pipe, until its end or until 100 ms pass without output.
    while (ReadSome(100)) {
    }
    // A process killed by SIGTERM itself gives -1, so the tests that expect 0 need the server to
    // handle the signal and return normally.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  const std::string& Output() const { return output_; }

 private:
  // One poll and one read of at most 4096 bytes. False means that nothing came in time, the output
  // ended or the read failed.
  bool ReadSome(int waitMs) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, waitMs) <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output_.append(buffer, static_cast<std::size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int fd_ = -1;
  bool exited_ = false;
  std::string output_;
};

std::filesystem::path TempDir() {
  // mkdtemp writes the chosen name over the X characters, so this must be a writable array and not
  // a pointer to a literal.
  char name[] = "/tmp/ashfang-server-test-XXXXXX";
  return mkdtemp(name);
}

std::string WriteFile(const std::filesystem::path& path, const std::string& text) {
  // The stream is a temporary that closes at the end of this statement, so the text is on disk
  // before a server is given the path.
  std::ofstream(path) << text;
  return path.string();
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds bound = std::chrono::seconds(15)) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (std::chrono::steady_clock::now() < deadline) {
    // `done` is called again and again and may do work. The client probes use it to call Service,
    // without which they would not move on.
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

// The backend's connectivity check over a plain socket: the answer's status line.
std::string CheckBackend(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  std::string answer;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    // Content-Length 10 is the length of "chk_conn=y". "Connection: close" asks the server to
    // close after its answer, which is what ends the read loop below.
    const std::string request =
        "POST /check HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 10\r\nConnection: close\r\n\r\nchk_conn=y";
    (void)!write(fd, request.data(), request.size());
    char buffer[512];
    ssize_t n = 0;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) answer.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  // Cuts at the first line break, leaving for example "HTTP/1.1 200 OK". With no connection the
  // result is empty and the caller's comparison fails.
  return answer.substr(0, answer.find("\r\n"));
}

std::string Ticket(std::string_view service, const std::string& app) {
  // The ticket lives for 600 seconds and is bound to one service and one app id, so a probe has to
  // ask for the pair it is going to connect with.
  return services::ServiceTicket::Issue(
      {"P1", "Bob", services::ServiceTicket::NowUnix() + 600, std::string(service), app, {}}, kSecret);
}

// A room client welcomed by the server on that port.
bool RoomsAnswer(int port, const std::string& app) {
  services::rooms::RoomClientSettings settings;
  settings.appId = app;
  settings.regions = services::rooms::Regions::Everywhere({"127.0.0.1", port});
  services::rooms::RoomClient client(settings);
  if (!client.ConnectToRegion("eu", Ticket(services::ServiceTicket::kRooms, app))) return false;
  const bool ready = WaitUntil([&] {
    client.Service();
    // Disconnected ends the wait too, so a refusal does not use up the full 15 seconds. That is
    // why readiness is asked once more below.
    return client.IsConnectedAndReady() || client.State() == services::rooms::ClientState::Disconnected;
  });
  return ready && client.IsConnectedAndReady();
}

#if ASHFANG_WITH_CHAT
bool ChatAnswers(int port, const std::string& app) {
  // Declared before the client, which keeps using it, so that it is destroyed after it.
  services::chat::ChatClientListener listener;
  services::chat::ChatClient client(listener);
  client.SetServer("127.0.0.1", static_cast<std::uint16_t>(port));
  if (!client.Connect(app, "1.32", "P1{*}Bob", Ticket(services::ServiceTicket::kChat, app))) return false;
  return WaitUntil([&] {
    client.Service();
    return client.CanChat();
  });
}
#endif

TEST(ServerCommandTest, EveryCommandPrintsItsUsage) {
  for (const std::string command : {"cloud", "rooms", "chat", "all"}) {
#if !ASHFANG_WITH_CHAT
    if (command == "chat") continue;
#endif
    ServerProcess help({command, "--help"});
    EXPECT_EQ(help.Stop(false), 0) << command << ": " << help.Output();
    EXPECT_NE(help.Output().find(command + " ["), std::string::npos) << help.Output();
  }
}

TEST(ServerCommandTest, TheBuiltInSecretIsRefusedUnlessForDevelopment) {
  for (const std::string command : {"cloud", "rooms", "chat", "all"}) {
#if !ASHFANG_WITH_CHAT
    if (command == "chat") continue;
#endif
    const auto dir = TempDir();
    std::vector<std::string> args{command, "--db", (dir / "cloud.db").string()};
    // These two commands are started without a database path.
    if (command == "rooms" || command == "chat") args = {command};
    ServerProcess refused(args);
    // The program has to give up by itself here, with exit code 1 and a hint at --dev. The second
    // run differs by that flag alone.
    EXPECT_EQ(refused.Stop(false), 1) << command;
    EXPECT_NE(refused.Output().find("--dev"), std::string::npos) << command << ": " << refused.Output();

    args.push_back("--dev");
    ServerProcess dev(args);
    // The single services print "listening on" and `all` prints "rooms on", so one pattern serves
    // for the four commands.
    EXPECT_FALSE(dev.WaitFor("listening on|rooms on").empty()) << command << ": " << dev.Output();
    EXPECT_EQ(dev.Stop(), 0) << command;
    std::filesystem::remove_all(dir);
  }
}

TEST(ServerCommandTest, EachCommandServesWithItsSettingsFileAndStopsCleanly) {
  const auto dir = TempDir();
  const std::string app = "ashfang";
  const std::string cloudJson = std::string(R"({"ticketSecret": ")") + kSecret +
                                R"(", "gameServicesSecret": "", "gameCenterPublicKeyHex": ""})";
  const std::string serviceJson = std::string(R"({"ticketSecret": ")") + kSecret + R"(", "appId": ")" + app + R"("})";

  {
    // Port 0 lets the system choose a free port, which is then read from the output. The block's
    // end destroys the process before the next service starts.
    ServerProcess cloud({"cloud", "--settings", WriteFile(dir / "cloud.json", cloudJson), "--listen", "127.0.0.1:0",
                         "--db", (dir / "cloud.db").string()});
    const std::string port = cloud.WaitFor(R"(listening on http://127\.0\.0\.1:(\d+))");
    // Checked with ASSERT because std::stoi throws on an empty string.
    ASSERT_FALSE(port.empty()) << cloud.Output();
    EXPECT_EQ(CheckBackend(std::stoi(port)), "HTTP/1.1 200 OK");
    EXPECT_EQ(cloud.Stop(), 0) << cloud.Output();
  }
  {
    ServerProcess rooms({"rooms", "--settings", WriteFile(dir / "rooms.json", serviceJson), "--listen", "127.0.0.1:0"});
    const std::string port = rooms.WaitFor(R"(listening on 127\.0\.0\.1:(\d+))");
    ASSERT_FALSE(port.empty()) << rooms.Output();
    EXPECT_TRUE(RoomsAnswer(std::stoi(port), app));
    EXPECT_EQ(rooms.Stop(), 0) << rooms.Output();
  }
#if ASHFANG_WITH_CHAT
  {
    ServerProcess chat({"chat", "--settings", WriteFile(dir / "chat.json", serviceJson), "--listen", "127.0.0.1:0"});
    const std::string port = chat.WaitFor(R"(listening on 127\.0\.0\.1:(\d+))");
    ASSERT_FALSE(port.empty()) << chat.Output();
    EXPECT_TRUE(ChatAnswers(std::stoi(port), app));
    EXPECT_EQ(chat.Stop(), 0) << chat.Output();
  }
#endif
  {
    // The secret stands in the cloud section alone, yet the rooms and chat probes sign their
    // tickets with it. They get in only if `all` hands it on to those services.
    const std::string allJson = "{\"cloud\": " + cloudJson + R"(, "rooms": {"appId": ")" + app + "\"}}";
    ServerProcess all({"all", "--settings", WriteFile(dir / "all.json", allJson), "--cloud-listen", "127.0.0.1:0",
                       "--rooms-listen", "127.0.0.1:0", "--chat-listen", "127.0.0.1:0", "--db",
                       (dir / "all.db").string()});
    const std::string roomsPort = all.WaitFor(R"(rooms on 127\.0\.0\.1:(\d+))");
    const std::string cloudPort = all.WaitFor(R"(backend on http://127\.0\.0\.1:(\d+))");
    ASSERT_FALSE(roomsPort.empty() || cloudPort.empty()) << all.Output();
    EXPECT_EQ(CheckBackend(std::stoi(cloudPort)), "HTTP/1.1 200 OK");
    EXPECT_TRUE(RoomsAnswer(std::stoi(roomsPort), app));
#if ASHFANG_WITH_CHAT
    const std::string chatPort = all.WaitFor(R"(chat on 127\.0\.0\.1:(\d+))");
    ASSERT_FALSE(chatPort.empty()) << all.Output();
    EXPECT_TRUE(ChatAnswers(std::stoi(chatPort), ""));
#endif
    EXPECT_EQ(all.Stop(), 0) << all.Output();
  }
  // Reached after the servers have ended. A failed ASSERT returns before this and leaves the
  // directory in place.
  std::filesystem::remove_all(dir);
}

}  // namespace
