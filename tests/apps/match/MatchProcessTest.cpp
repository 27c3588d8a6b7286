// Online matches of bot clients in processes of their own, on `ashfang-server all` started with
// fresh secrets on loopback, with a peer that tries to cheat beside them.
#include <gtest/gtest.h>
#include <httplib.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "services/common/Crypto.h"
#include "services/common/ServiceTicket.h"
#include "services/rooms/Regions.h"
#include "services/rooms/RoomClient.h"

namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::json;

// One program run with its output read line by line through a pipe, each line stamped with
// the moment it arrived.
class Process {
 public:
  // Only standard output goes into the pipe; the child's standard error stays that of the test
  // run. If the pipe cannot be made, pid_ and fd_ keep their -1 and the destructor has nothing to
  // stop or close.
  Process(const std::string& binary, std::vector<std::string> args) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      // execv takes a null-terminated array of writable char pointers. They point into `program`
      // and `args`, which stay alive in the child until its image is replaced.
      std::vector<char*> argv;
      std::string program = binary;
      argv.push_back(program.data());
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      // Reached only when execv failed. _exit leaves without running the exit handlers or flushing
      // the stdio buffers copied from the test process, and 127 is what a shell reports for a
      // command it cannot run.
      _exit(127);
    }
    // The parent has to drop its copy of the write end, or a read would never see the end of
    // output after the child has gone.
    close(out[1]);
    fd_ = out[0];
  }
  // A child still running is killed and then reaped, so that no zombie stays behind. A child
  // already reaped by Exited is left alone, because the system may have given its pid to another
  // process.
  ~Process() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (fd_ >= 0) close(fd_);
  }
  // A copy would kill the same child and close the same descriptor a second time.
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // Reads what is there, waiting at most `waitMs`.
  void Pump(int waitMs = 0) {
    pollfd p{fd_, POLLIN, 0};
    while (fd_ >= 0 && poll(&p, 1, waitMs) > 0) {
      char buffer[4096];
      const ssize_t n = read(fd_, buffer, sizeof buffer);
      // Zero is the end of output. poll keeps reporting a closed pipe as ready, so without this
      // break the loop would spin.
      if (n <= 0) break;
      partial_.append(buffer, static_cast<std::size_t>(n));
      // A read can stop in the middle of a line. After "a\nb" the line "a" is stored and "b" waits
      // in partial_ for its newline; text that never gets one does not show up in Line, When or
      // All.
      for (std::size_t end; (end = partial_.find('\n')) != std::string::npos; partial_.erase(0, end + 1))
        lines_.push_back({partial_.substr(0, end), Clock::now()});
      // Just the first poll may wait. The later rounds take what is already in the pipe and then
      // return.
      waitMs = 0;
    }
  }
  // The first line starting with `prefix`, or empty.
  std::string Line(const std::string& prefix) const {
    for (const auto& line : lines_)
      if (line.text.starts_with(prefix)) return line.text;
    return {};
  }
  // The time is when Pump read the line, so it is as exact as Pump is called often. Until calls it
  // about every 5 ms.
  std::optional<Clock::time_point> When(const std::string& prefix) const {
    for (const auto& line : lines_)
      if (line.text.starts_with(prefix)) return line.at;
    return std::nullopt;
  }
  // Asks without blocking and reaps the child once. Later calls answer from exited_, since a
  // second waitpid on a reaped pid would fail.
  bool Exited() {
    if (exited_) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return false;
    exited_ = true;
    code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Takes the last lines still in the pipe, so that a caller who sees true can look for the
    // program's closing output at once.
    Pump();
    return true;
  }
  // -1 as long as Exited has not returned true, and also when a signal ended the program.
  int Code() const { return code_; }
  std::string All() const {
    std::string text;
    for (const auto& line : lines_) text += line.text + "\n";
    return text;
  }

 private:
  struct Stamped {
    std::string text;
    Clock::time_point at;
  };
  pid_t pid_ = -1;
  int fd_ = -1;
  bool exited_ = false;
  int code_ = -1;
  std::string partial_;
  std::vector<Stamped> lines_;
};

// 24 random bytes become 48 hex digits. They serve as secrets, and their first 12 digits as a
// suffix for the directory name.
std::string Fresh() { return services::Crypto::ToHex(services::Crypto::RandomBytes(24)); }

// The two bots of a team deathmatch (development rounds of ten seconds) and the services.
class MatchProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    work_ = std::filesystem::temp_directory_path() / ("ashfang-match-test-" + Fresh().substr(0, 12));
    std::filesystem::create_directories(work_);
    const Json settings = {{"cloud", {{"ticketSecret", Fresh()}, {"operatorSecret", Fresh()}, {"gameServicesSecret", ""},
                                      {"gameCenterPublicKeyHex", ""}}}};
    std::ofstream(work_ / "settings.json") << settings.dump();
    // The game's title data with one-minute rounds, which a development build plays in ten seconds.
    Json title = Json::object();
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(ASHFANG_SOURCE) / "content/data/title")) {
      std::ifstream in(entry.path());
      // Parsing is told not to throw. A JSON string goes in as its bare text and other values as
      // their JSON text, so each entry of the title data is itself a string.
      const Json value = Json::parse(in, nullptr, false);
      title[entry.path().stem().string()] = value.is_string() ? value.get<std::string>() : value.dump();
    }
    // Set after the loop, so that it replaces a value of the same name read from the content
    // directory.
    title["round_duration_minutes"] = "1";
    std::ofstream(work_ / "title.json") << title.dump();
    server_ = std::make_unique<Process>(ASHFANG_SERVER_BINARY,
        std::vector<std::string>{"all", "--settings", (work_ / "settings.json").string(), "--db", (work_ / "cloud.db").string(),
                                 "--title-data", (work_ / "title.json").string(), "--outbox", (work_ / "outbox").string()});
    // The addresses are cut out of the printed lines below. The backend's line is read without a
    // wait of its own, so it has to be printed no later than the rooms line.
    ASSERT_TRUE(Until([&] { return !server_->Line("ashfang-server all: rooms on").empty(); }, 30)) << server_->All();
    cloud_ = server_->Line("ashfang-server all: backend on ").substr(std::string("ashfang-server all: backend on ").size());
    rooms_ = server_->Line("ashfang-server all: rooms on ").substr(std::string("ashfang-server all: rooms on ").size());
  }
  void TearDown() override {
    // The bots are killed before the server they are connected to. After a failure the directory
    // stays, with the settings, the database and the bots' data.
    bots_.clear();
    server_.reset();
    if (!HasFailure()) std::filesystem::remove_all(work_);
  }

  // `i` goes into the device name and the data directory, so two bots of one test need different
  // numbers. The returned reference stays valid when bots_ grows, because the vector moves the
  // pointers and not the processes.
  Process& Bot(int i, int players) {
    bots_.push_back(std::make_unique<Process>(ASHFANG_CLIENT_BINARY,
        std::vector<std::string>{"--headless", "--bot", "--match", "team-deathmatch", "--players", std::to_string(players),
                                 "--development", "--device", "test-bot-" + work_.filename().string() + "-" + std::to_string(i),
                                 "--data-dir", (work_ / ("bot" + std::to_string(i))).string(), "--cloud", cloud_,
                                 "--rooms", rooms_}));
    return *bots_.back();
  }

  // Pumps every process (and `also`) until the condition holds, within `seconds` of real time:
  // the processes run at their own pace over real sockets.
  bool Until(const std::function<bool()>& done, int seconds, const std::function<void()>& also = {}) {
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    // `also` runs before the condition is looked at, so a client serviced there has its newest
    // state when `done` reads it. On a timeout the result is false and the caller reports the
    // output.
    while (Clock::now() < deadline) {
      server_->Pump();
      for (auto& bot : bots_) bot->Pump();
      if (also) also();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  // A room ticket the backend signs for a guest of its own.
  std::string GenuineTicket(const std::string& device) {
    // Two calls are needed: the login creates the guest and gives a session, and the session then
    // buys a ticket for the rooms service. An empty string means that one of them got no answer or
    // a status other than 200.
    httplib::Client http(cloud_);
    const httplib::Headers title{{"X-Ashfang-Title", "ashfang"}};
    const auto login = http.Post("/client/LoginWithCustomId", title,
                                 Json{{"customId", device}, {"createAccount", true}}.dump(), "application/json");
    if (!login || login->status != 200) return {};
    const std::string session = Json::parse(login->body)["data"]["sessionTicket"].get<std::string>();
    httplib::Headers headers = title;
    headers.emplace("X-Ashfang-Session", session);
    const auto ticket = http.Post("/client/GetServiceTicket", headers, Json{{"service", "rooms"}}.dump(), "application/json");
    if (!ticket || ticket->status != 200) return {};
    return Json::parse(ticket->body)["data"]["ticket"].get<std::string>();
  }

  // A room client for which all regions lead to the test's own server. It is not connected yet,
  // and after ConnectToRegion the caller has to keep calling Service.
  std::unique_ptr<services::rooms::RoomClient> Peer() {
    services::rooms::RoomClientSettings settings;
    const auto colon = rooms_.rfind(':');
    settings.regions = services::rooms::Regions::Everywhere(
        {rooms_.substr(0, colon), std::stoi(rooms_.substr(colon + 1))});
    return std::make_unique<services::rooms::RoomClient>(settings);
  }

  // The number after a name in a bot's summary, or -1 if there is none. With "kills" the text ",
  // kills 3, deaths 2," gives 3. The comma and space in front keep a longer name that ends the
  // same way from matching.
  static int Field(const std::string& summary, const std::string& name) {
    std::smatch match;
    if (!std::regex_search(summary, match, std::regex(", " + name + " (-?[0-9]+),"))) return -1;
    return std::stoi(match[1]);
  }

  std::filesystem::path work_;
  std::unique_ptr<Process> server_;
  std::vector<std::unique_ptr<Process>> bots_;
  std::string cloud_, rooms_;
};

TEST_F(MatchProcess, ForgedTicketsAndForgedCallsChangeNothingInTheBotsMatch) {
  // A ticket signed with a secret that is not the services' gets no connection.
  std::unique_ptr<services::rooms::RoomClient> forged = Peer();
  // The claims are filled in like a real ticket's, with ten minutes to live and the rooms
  // audience, so the signing secret is what sets this ticket apart.
  services::ServiceTicketClaims claims;
  claims.playerId = "forged-player";
  claims.displayName = "Forger";
  claims.expiresAt = services::ServiceTicket::NowUnix() + 600;
  claims.audience = std::string(services::ServiceTicket::kRooms);
  // True here means that the attempt began. Whether the ticket is accepted shows later, while
  // Service runs.
  ASSERT_TRUE(forged->ConnectToRegion("eu", services::ServiceTicket::Issue(claims, Fresh())));

  Process& first = Bot(1, 3);
  // The forged client is serviced during the whole wait, which gives it every chance to be let in
  // before the check below. A bot that exits ends the wait early, and the next assertion then
  // shows its output.
  ASSERT_TRUE(Until([&] { return !first.Line("room: in ").empty() || first.Exited(); }, 240, [&] { forged->Service(); }))
      << first.All();
  ASSERT_FALSE(first.Exited()) << first.All();
  EXPECT_FALSE(forged->IsConnectedAndReady()) << "a forged ticket was let in";
  Process& second = Bot(2, 3);
  // The round starts as soon as a second player is in; the cheat comes once both bots are.
  ASSERT_TRUE(Until([&] { return !second.Line("room: in ").empty() || second.Exited(); }, 240, [&] { forged->Service(); }))
      << second.All();
  ASSERT_FALSE(second.Exited()) << second.All();

  // A genuine player of the room who sends calls that are not its to send.
  std::unique_ptr<services::rooms::RoomClient> cheat = Peer();
  ASSERT_TRUE(cheat->ConnectToRegion("eu", GenuineTicket("cheat-" + work_.filename().string())));
  std::vector<std::int32_t> views;
  // Set before the room is joined, so that the views announced on joining are caught too. The
  // forged calls below are aimed at these ids.
  cheat->callbacks().onInstantiate = [&](const services::rooms::NetworkView& view) { views.push_back(view.viewId); };
  const auto serviceCheat = [&] { cheat->Service(); };
  ASSERT_TRUE(Until([&] { return cheat->IsConnectedAndReady(); }, 30, serviceCheat));
  cheat->JoinLobby();
  ASSERT_TRUE(Until([&] { return !cheat->RoomList().empty(); }, 60, serviceCheat)) << "the bot's room is not listed";
  // The server was started for this test alone, so the first room listed is the one the bots made.
  ASSERT_TRUE(cheat->JoinRoom(cheat->RoomList().front().name));
  ASSERT_TRUE(Until([&] { return cheat->InRoom(); }, 30, serviceCheat));
  // Looks the property up afresh on each call, since the room may not be there yet and its
  // properties change. A missing "RS", or one that is not a 32-bit integer, counts as not started.
  const auto started = [&] {
    const auto* value = cheat->Room() ? services::rooms::FindProperty(cheat->Room()->properties, "RS") : nullptr;
    const auto* flag = value ? std::get_if<std::int32_t>(value) : nullptr;
    return flag && *flag == 1;
  };
  // The forged calls have to fall inside a running round; sent earlier, they would not test
  // whether it can be cut short.
  ASSERT_TRUE(Until(started, 240, serviceCheat)) << first.All() << second.All();
  using services::rooms::RpcTarget;
  cheat->Rpc(1, "EndMatch", RpcTarget::AllBuffered, {});
  for (const std::int32_t view : views) {
    cheat->Rpc(view, "Die", RpcTarget::All, {});
    cheat->Rpc(view, "IncrementScore", RpcTarget::All, {std::int32_t{100}});
  }
  // A copy of the current table with "RS" turned from 1 to 0, so the request differs from the real
  // state in that one value.
  services::rooms::PropertyTable ended = cheat->Room()->properties;
  services::rooms::SetProperty(ended, "RS", std::int32_t{0});
  cheat->SetRoomProperties(ended);

  // The cheat is serviced until both bots have exited, so it stays a live member of the room for
  // the rest of the match.
  ASSERT_TRUE(Until([&] { return first.Exited() && second.Exited(); }, 180, serviceCheat)) << first.All() << second.All();
  for (Process* bot : {&first, &second}) {
    EXPECT_EQ(bot->Code(), 0) << bot->All();
    ASSERT_FALSE(bot->Line("done: ").empty()) << bot->All();
    const auto start = bot->When("round: started");
    const auto end = bot->When("round: ended");
    // Both times must exist before they are subtracted. A notice that comes 1.5 seconds late still
    // leaves 8.5 and passes, while a round ended a second after its start fails.
    ASSERT_TRUE(start && end) << bot->All();
    // The round ran its ten seconds (less what the start's notice took to arrive).
    EXPECT_GE(std::chrono::duration<double>(*end - *start).count(), 8.0) << "a forged call ended the round\n" << bot->All();
  }
  const std::string a = first.Line("summary: "), b = second.Line("summary: ");
  // The sums run over both bots: kills of 5 and 2 against deaths of 2 and 5 balance at 7. A death
  // without a kill behind it upsets this.
  EXPECT_EQ(Field(a, "kills") + Field(b, "kills"), Field(a, "deaths") + Field(b, "deaths")) << a << "\n" << b;
  std::smatch wa, wb;
  ASSERT_TRUE(std::regex_search(a, wa, std::regex("winner ([^,]*), team scores ([^,]*),")));
  ASSERT_TRUE(std::regex_search(b, wb, std::regex("winner ([^,]*), team scores ([^,]*),")));
  // wa[0] is the whole matched text, so the winner and the team scores must both agree.
  EXPECT_EQ(wa[0], wb[0]) << "the bots saw different matches";
}

}  // namespace

namespace {

// Runs the client once for each bad command line and expects exit code 2 with a message that names
// the conflict.
TEST(MatchCommandLine, AMatchRunRefusesOptionsThatDoNotFitIt) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {{"--match", "team-deathmatch"}, "--match needs --bot"},
      {{"--bot", "--match", "capture"}, "is not a mode"},
      {{"--bot", "--match", "ctf", "--fixed-dt", "0.02"}, "--fixed-dt does not apply"},
      {{"--bot", "--match", "ctf", "--quest", "q1"}, "two roads"},
      {{"--bot", "--room", "abc"}, "--room needs --match"},
      {{"--bot", "--match", "deathmatch", "--players", "9"}, "from 1 to 8"},
      {{"--device", ""}, "a device name"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), "--headless");
    // The single quotes keep each argument one word for the shell that popen starts. 2>&1 joins
    // the error stream to the output, so the message is found on either.
    const std::string command = [&] {
      std::string text = std::string(ASHFANG_CLIENT_BINARY);
      for (const std::string& a : args) text += " '" + a + "'";
      return text + " 2>&1";
    }();
    std::FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    // pclose waits for the command and returns a wait status, from which WEXITSTATUS takes the
    // code. A program the shell cannot find would give 127 and not 2.
    const int status = pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 2) << command << "\n" << output;
    EXPECT_NE(output.find(c.says), std::string::npos) << command << "\n" << output;
  }
}

}  // namespace
