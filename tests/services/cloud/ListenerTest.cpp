// The backend's HTTP transport under slow, crowded and malformed clients, on loopback.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "services/cloud/server/HttpRequestParser.h"
#include "tests/services/cloud/CloudTestServer.h"

namespace services::test {
namespace {

using P = CloudProtocol;

// A bare TCP connection to the backend that sends and reads exactly what the test says.
class RawConnection {
 public:
  // A failed connect does not throw; callers ask Connected(). The object owns the descriptor and
  // closes it when destroyed.
  explicit RawConnection(int port) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawConnection() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor a second time, perhaps after the system had given its
  // number to another connection.
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool Connected() const { return connected_; }
  // MSG_NOSIGNAL matters because tests go on sending after the server has closed: without it the
  // write could raise SIGPIPE and end the whole test process. A partial write counts as failure.
  bool Send(const std::string& text) { return ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size()); }
  // What arrives until the server closes the connection or `seconds` pass.
  std::string ReadUntilClosed(int seconds) {
    std::string received;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd waiting{fd_, POLLIN, 0};
      // Polling in slices of 100 ms lets the loop look at its deadline even when nothing arrives.
      // The deadline can therefore be overrun by about one slice.
      if (::poll(&waiting, 1, 100) <= 0) continue;
      char chunk[4096];
      const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
      // Zero is an orderly close and a negative value an error such as a reset; both count as
      // closed by the server. When the time runs out instead, closed_ stays false, so
      // ClosedByServer() tells the two endings apart.
      if (n <= 0) {
        closed_ = true;
        break;
      }
      received.append(chunk, static_cast<std::size_t>(n));
    }
    return received;
  }
  bool ClosedByServer() const { return closed_; }

 private:
  int fd_;
  bool connected_ = false;
  bool closed_ = false;
};

// Polls a condition every 5 ms, for server state that follows a client's action with some delay.
// The condition is tested before the clock, so one that already holds returns true at once.
template <class Predicate>
bool WaitFor(Predicate done, int seconds = 10) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Builds the request as raw text. Content-Length has to match the body exactly, since pipelined
// requests are told apart only by where the previous body ends.
std::string LoginRequest(const std::string& customId) {
  const std::string body = Json{{"customId", customId}, {"createAccount", true}}.dump();
  return "POST /client/LoginWithCustomId HTTP/1.1\r\nHost: x\r\nX-Ashfang-Title: ashfang\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

class ListenerTest : public CloudTest {
 protected:
  void Configure(CloudServerSettings& s) override {
    // Four threads are few enough for the tests to outnumber them, 32 slow clients being eight per
    // thread. The cap of 100 connections leaves room for all of them, which share the loopback
    // address.
    s.httpThreads = 4;
    s.maxConcurrentPasswordHashes = 1;
    s.maxWaitingPasswordHashes = 0;
    s.requestTimeoutSeconds = 1;
    s.maxConnectionsPerAddress = 100;
  }
};

TEST_F(ListenerTest, SlowClientsHoldNoThreadAndMustSendTheWholeRequestInTime) {
  // Far more trickling clients than the server has threads, each sending a piece of its
  // headers now and then.
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < 32; ++i) {
    slow.push_back(std::make_unique<RawConnection>(server_->Port()));
    ASSERT_TRUE(slow.back()->Connected());
    // The blank line that ends the headers is never sent, so the server cannot treat these
    // requests as complete.
    ASSERT_TRUE(slow.back()->Send("POST /client/GetUserData HTTP/1.1\r\n"));
  }
  // The ordinary request below proves something only once all 32 connections are held by the
  // server.
  ASSERT_TRUE(WaitFor([&] { return server_->ConnectionCount() == 32; }));
  for (auto& s : slow) s->Send("X-Slow: 1\r\n");
  EXPECT_EQ(Post(P::kLoginWithCustomId, {{"customId", "patient"}, {"createAccount", true}}).Code(), 0)
      << "an ordinary request is served beside them";

  // However steadily a client trickles, the request as a whole runs out of time.
  std::atomic<bool> stop{false};
  // The thread writes to the sockets while the main thread reads from the first one. It must be
  // stopped and joined before `slow` goes out of scope, and no fatal assertion may return from the
  // test before the join, as destroying a running std::thread terminates the process.
  std::thread trickle([&] {
    while (!stop) {
      for (auto& s : slow) s->Send("X");
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
  const std::string answer = slow.front()->ReadUntilClosed(15);
  stop = true;
  trickle.join();
  EXPECT_TRUE(slow.front()->ClosedByServer());
  // The bytes arrive every 100 ms, far more often than the one-second timeout, so a 408 shows that
  // the limit covers the whole request and not the gaps between pieces.
  EXPECT_TRUE(answer.starts_with("HTTP/1.1 408")) << answer;
  // Reading covered just the first client; a count of zero shows that the others were dropped as
  // well.
  EXPECT_TRUE(WaitFor([&] { return server_->ConnectionCount() == 0; }, 15));
}

TEST_F(ListenerTest, KeptAliveClientsAreServedInTurn) {
  // Ten times as many kept-alive clients as threads: each gets its requests answered.
  constexpr int kClients = 40;
  // Forty clients with fifteen requests each must give 600 good replies.
  constexpr int kRequests = 15;
  std::atomic<int> served{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c)
    clients.emplace_back([&, c] {
      // Each thread has its own client and so its own connection. `c` is captured by value because
      // the loop changes it while the threads run; `served` is shared and therefore atomic.
      httplib::Client http(server_->BaseUrl());
      http.set_keep_alive(true);
      // A client may have to wait for its turn behind the others, so the read timeout is generous.
      http.set_read_timeout(30, 0);
      const httplib::Headers headers{{std::string(P::kTitleHeader), settings_.titleId}};
      // The same id is sent in all fifteen requests of a client: the first may create the account,
      // and the rest log in to it.
      const std::string body = Json{{"customId", "fair-" + std::to_string(c)}, {"createAccount", true}}.dump();
      for (int r = 0; r < kRequests; ++r) {
        const auto reply = http.Post("/client/LoginWithCustomId", headers, body, "application/json");
        if (reply && reply->status == 200) ++served;
      }
    });
  for (auto& t : clients) t.join();
  EXPECT_EQ(served.load(), kClients * kRequests);
}

class ConnectionCapTest : public CloudTest {
 protected:
  void Configure(CloudServerSettings& s) override { s.maxConnectionsPerAddress = 3; }
};

TEST_F(ConnectionCapTest, AnAddressHoldsOnlySoManyConnections) {
  http_.reset();  // the fixture's own client would count too
  std::vector<std::unique_ptr<RawConnection>> held;
  for (int i = 0; i < 3; ++i) held.push_back(std::make_unique<RawConnection>(server_->Port()));
  // connect() can return before the server has accepted the connection, so the test waits until
  // all three are counted. Otherwise the extra one might be counted before them.
  ASSERT_TRUE(WaitFor([&] { return server_->ConnectionCount() == 3; }));
  RawConnection extra(server_->Port());
  // The result is ignored because the server may already have closed this connection.
  extra.Send(LoginRequest("extra"));
  // A connection over the cap is closed without any HTTP answer.
  EXPECT_EQ(extra.ReadUntilClosed(10), "");
  EXPECT_TRUE(extra.ClosedByServer());

  // Destroying the last held connection closes it. The count must fall to 2 before the next
  // connect, or that one would be refused too.
  held.pop_back();
  ASSERT_TRUE(WaitFor([&] { return server_->ConnectionCount() == 2; }));
  RawConnection next(server_->Port());
  ASSERT_TRUE(next.Send(LoginRequest("next")));
  EXPECT_TRUE(WaitFor([&] { return server_->ConnectionCount() == 3; }));
}

TEST_F(CloudTest, ASecondServerCannotTakeTheSamePort) {
  CloudServerSettings second = settings_;
  second.port = server_->Port();
  // A database of its own leaves the port as the one thing the two servers compete for.
  second.databasePath = folder_.File("other.db");
  CloudServer other(second);
  // Start() reports failure as 0 instead of a port number.
  EXPECT_EQ(other.Start(), 0);
  EXPECT_EQ(Post(P::kLoginWithCustomId, {{"customId", "still-here"}, {"createAccount", true}}).Code(), 0);
}

TEST_F(CloudTest, RefusedRequestsGetTheirAnswerAndPipelinedOnesRunInOrder) {
  RawConnection chunked(server_->Port());
  // The chunked body is complete and well formed, so the 501 is about the encoding itself.
  chunked.Send("POST /client/GetUserData HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n");
  EXPECT_TRUE(chunked.ReadUntilClosed(10).starts_with("HTTP/1.1 501"));

  RawConnection pipelined(server_->Port());
  // All three requests go out in one write. The last asks for the connection to be closed, which
  // ends ReadUntilClosed without waiting for its ten seconds.
  pipelined.Send(LoginRequest("first") + LoginRequest("second") +
                 "POST /check HTTP/1.1\r\nConnection: close\r\nContent-Length: 10\r\n\r\nchk_conn=y");
  const std::string answers = pipelined.ReadUntilClosed(10);
  const auto first = answers.find("HTTP/1.1 200");
  const auto second = answers.find("HTTP/1.1 200", first + 1);
  const auto third = answers.find("200 OK", second + 1);
  EXPECT_NE(third, std::string::npos) << answers;
}

TEST(HttpRequestParserTest, ReadsRequestsAndRefusesWhatCouldBeReadTwoWays) {
  // Headers may take 64 bytes and a body 100; the cases over the bound are built around these two
  // numbers.
  const HttpRequestParser parser(64, 100);
  const struct {
    const char* what;
    std::string text;
    HttpRequestParser::Result result;
    int status;
  } cases[] = {
      {"headers not yet whole", "POST /a HTTP/1.1\r\nHost: x\r\n", HttpRequestParser::Result::NeedMore, 0},
      {"body not yet whole", "POST /a HTTP/1.1\r\nContent-Length: 5\r\n\r\nab", HttpRequestParser::Result::NeedMore, 0},
      {"whole", "POST /a?q=1 HTTP/1.1\r\nContent-Length: 2\r\n\r\nab", HttpRequestParser::Result::Complete, 0},
      {"two lengths", "POST /a HTTP/1.1\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\nabc",
       HttpRequestParser::Result::Invalid, 400},
      {"a length that is no number", "POST /a HTTP/1.1\r\nContent-Length: 2x\r\n\r\nab",
       HttpRequestParser::Result::Invalid, 400},
      {"chunked", "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", HttpRequestParser::Result::Invalid, 501},
      {"a body over the bound", "POST /a HTTP/1.1\r\nContent-Length: 101\r\n\r\n", HttpRequestParser::Result::Invalid,
       413},
      {"headers over the bound", "POST /a HTTP/1.1\r\nX: " + std::string(80, 'y'), HttpRequestParser::Result::Invalid,
       431},
      {"no version", "POST /a\r\n\r\n", HttpRequestParser::Result::Invalid, 400},
      {"another protocol", "POST /a HTTP/2.0\r\n\r\n", HttpRequestParser::Result::Invalid, 505},
  };
  // The bounds apply before the data is whole: a Content-Length of 101 is refused with no body
  // sent, and the long header, 101 bytes in all, with no blank line yet. The status stays 0 unless
  // the result is Invalid.
  for (const auto& c : cases) {
    HttpRequest request;
    const auto outcome = parser.Parse(c.text, request);
    EXPECT_EQ(outcome.result, c.result) << c.what;
    EXPECT_EQ(outcome.status, c.status) << c.what;
  }
  HttpRequest request;
  // The first request takes 63 bytes of headers and 2 of body, so 65 are consumed and the rest
  // stays for the next call. HTTP/1.0 closes by default, so keepAlive must come from the header,
  // whose name is matched in lower case.
  const std::string two = "POST /a HTTP/1.0\r\nconnection: Keep-Alive\r\nContent-Length: 2\r\n\r\nabPOST /b HTTP/1.1\r\n";
  const auto outcome = parser.Parse(two, request);
  ASSERT_EQ(outcome.result, HttpRequestParser::Result::Complete);
  EXPECT_EQ(two.substr(outcome.consumed), "POST /b HTTP/1.1\r\n");
  EXPECT_EQ(request.path, "/a");
  EXPECT_EQ(request.body, "ab");
  EXPECT_TRUE(request.keepAlive);
  // The flag is set while the nine body bytes are still missing, which is when a server has to
  // send its interim answer.
  EXPECT_TRUE(parser.Parse("POST /a HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 9\r\n\r\n", request).wantsContinue);
}

}  // namespace
}  // namespace services::test
