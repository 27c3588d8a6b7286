// The backend's HTTP transport under slow, crowded and malformed clients, on loopback.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "services/cloud/server/FairWorkPool.h"
#include "tests/services/cloud/CloudTestServer.h"

namespace services::test {
namespace {

using P = CloudProtocol;
using namespace std::string_literals;

// A bare TCP connection to the backend that sends and reads exactly what the test says.
class RawConnection {
 public:
  // `from` picks the loopback address the connection comes from.
  explicit RawConnection(int port, const char* from = nullptr) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    if (from) {
      sockaddr_in source{};
      source.sin_family = AF_INET;
      inet_pton(AF_INET, from, &source.sin_addr);
      ::bind(fd_, reinterpret_cast<sockaddr*>(&source), sizeof source);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Succeeds once the kernel has queued the connection, which can be before the server accepts
    // it. Tests that need the server's view wait on ConnectionCount.
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~RawConnection() {
    if (fd_ >= 0) ::close(fd_);
  }
  // The object owns fd_; a copy would close it a second time.
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool Connected() const { return connected_; }
  // MSG_NOSIGNAL turns a write to a closed connection into a false return, where SIGPIPE would end
  // the test program. A partial write counts as failed too.
  bool Send(const std::string& text) { return ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size()); }
  // What arrives until the server closes the connection or `seconds` pass.
  std::string ReadUntilClosed(int seconds) {
    std::string received;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd waiting{fd_, POLLIN, 0};
      // Waits at most 100 ms at a time, so the deadline is checked even when nothing arrives.
      if (::poll(&waiting, 1, 100) <= 0) continue;
      char chunk[4096];
      const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
      // Zero is an orderly end and a negative value an error such as a reset; both count as
      // closed. If the time runs out instead, closed_ stays false, and a test can tell a silent
      // server from one that hung up.
      if (n <= 0) {
        closed_ = true;
        break;
      }
      received.append(chunk, static_cast<std::size_t>(n));
    }
    return received;
  }
  bool ClosedByServer() const { return closed_; }
  // What has arrived by now, without waiting.
  std::string ReadNow() {
    std::string received;
    // Once the end has been seen, further calls return an empty string. Data is taken out of the
    // socket, so a caller that needs the whole answer must collect the pieces.
    while (!closed_) {
      pollfd waiting{fd_, POLLIN, 0};
      if (::poll(&waiting, 1, 0) <= 0) break;
      char chunk[4096];
      const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
      if (n <= 0) {
        closed_ = true;
        break;
      }
      received.append(chunk, static_cast<std::size_t>(n));
    }
    return received;
  }
  // Closes the sending side alone: the server sees the end of input, and its answers can still be
  // read.
  void FinishSending() { ::shutdown(fd_, SHUT_WR); }

 private:
  int fd_;
  bool connected_ = false;
  bool closed_ = false;
};

// For state the server changes on its own threads, such as ConnectionCount, which a test cannot
// check right after its own action.
template <class Predicate>
bool WaitFor(Predicate done, int seconds = 10) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Content-Length is taken from the finished body, so several of these can be sent back to back on
// one connection and still be told apart.
std::string LoginRequest(const std::string& customId) {
  const std::string body = Json{{"customId", customId}, {"createAccount", true}}.dump();
  return "POST /client/LoginWithCustomId HTTP/1.1\r\nHost: x\r\nX-Ashfang-Title: ashfang\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Four threads and one second to send a request: the clients below far outnumber the threads,
// while the cap per address stays out of their way.
class ListenerTest : public CloudTest {
 protected:
  void Configure(CloudServerSettings& s) override {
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
    // Without the blank line that ends the head, the server has to keep waiting for more.
    ASSERT_TRUE(slow.back()->Send("POST /client/GetUserData HTTP/1.1\r\n"));
  }
  // The slow clients must be connected before the ordinary request goes out, or it could slip in
  // ahead of them. The fixture's client has sent nothing yet, so the count is exactly 32.
  ASSERT_TRUE(WaitFor([&] { return server_->ConnectionCount() == 32; }));
  for (auto& s : slow) s->Send("X-Slow: 1\r\n");
  EXPECT_EQ(Post(P::kLoginWithCustomId, {{"customId", "patient"}, {"createAccount", true}}).Code(), 0)
      << "an ordinary request is served beside them";

  // However steadily a client trickles, the request as a whole runs out of time.
  std::atomic<bool> stop{false};
  std::thread trickle([&] {
    while (!stop) {
      // A byte every 100 ms keeps the connection from being idle for a whole second, so a limit on
      // silence alone would not end it.
      for (auto& s : slow) s->Send("X");
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
  // The other thread only sends and this one only reads, so they share the socket without a lock.
  const std::string answer = slow.front()->ReadUntilClosed(15);
  stop = true;
  trickle.join();
  EXPECT_TRUE(slow.front()->ClosedByServer());
  EXPECT_TRUE(answer.starts_with("HTTP/1.1 408")) << answer;
  // Zero shows that the other 31 were closed as well, not just the one that was read.
  EXPECT_TRUE(WaitFor([&] { return server_->ConnectionCount() == 0; }, 15));
}

TEST_F(ListenerTest, KeptAliveClientsAreServedInTurn) {
  // Ten times as many kept-alive clients as threads: each gets its requests answered.
  constexpr int kClients = 40;
  constexpr int kRequests = 15;
  std::atomic<int> served{0};
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c)
    clients.emplace_back([&, c] {
      httplib::Client http(server_->BaseUrl());
      http.set_keep_alive(true);
      http.set_read_timeout(30, 0);
      const httplib::Headers headers{{std::string(P::kTitleHeader), settings_.titleId}};
      const std::string body = Json{{"customId", "fair-" + std::to_string(c)}, {"createAccount", true}}.dump();
      for (int r = 0; r < kRequests; ++r) {
        const auto reply = http.Post("/client/LoginWithCustomId", headers, body, "application/json");
        if (reply && reply->status == 200) ++served;
      }
    });
  for (auto& t : clients) t.join();
  // 40 * 15 = 600 answers. A client left waiting beyond its 30 second read time-out would lower
  // the count.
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
  ASSERT_TRUE(WaitFor([&] { return server_->ConnectionCount() == 3; }));
  RawConnection extra(server_->Port());
  extra.Send(LoginRequest("extra"));
  // The kernel completes the connect even for a refused client, so the refusal shows as a close
  // without a single byte of HTTP.
  EXPECT_EQ(extra.ReadUntilClosed(10), "");
  EXPECT_TRUE(extra.ClosedByServer());

  held.pop_back();
  // The server has to notice the closed socket before the place is free; a connection made sooner
  // could be refused as the fourth.
  ASSERT_TRUE(WaitFor([&] { return server_->ConnectionCount() == 2; }));
  RawConnection next(server_->Port());
  ASSERT_TRUE(next.Send(LoginRequest("next")));
  EXPECT_TRUE(WaitFor([&] { return server_->ConnectionCount() == 3; }));
}

TEST_F(CloudTest, ASecondServerCannotTakeTheSamePort) {
  CloudServerSettings second = settings_;
  second.port = server_->Port();
  // A database of its own leaves the port as the one thing the two servers could clash over.
  second.databasePath = folder_.File("other.db");
  CloudServer other(second);
  EXPECT_EQ(other.Start(), 0);
  // The failed start must not have disturbed the server that already holds the port.
  EXPECT_EQ(Post(P::kLoginWithCustomId, {{"customId", "still-here"}, {"createAccount", true}}).Code(), 0);
}

TEST_F(CloudTest, RefusedRequestsGetTheirAnswerAndPipelinedOnesRunInOrder) {
  RawConnection chunked(server_->Port());
  // The body goes out along with the head, so the refusal must reach a client that has already
  // sent more. Closing a socket with unread data can cause a TCP reset that discards the answer on
  // its way.
  chunked.Send("POST /client/GetUserData HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n");
  EXPECT_TRUE(chunked.ReadUntilClosed(10).starts_with("HTTP/1.1 501"));

  RawConnection pipelined(server_->Port());
  // Three requests in one write. The last asks for the connection to be closed, so the read below
  // ends without sitting out its ten seconds.
  pipelined.Send(LoginRequest("first") + LoginRequest("second") +
                 "POST /check HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Length: 10\r\n\r\nchk_conn=y");
  const std::string answers = pipelined.ReadUntilClosed(10);
  const auto first = answers.find("HTTP/1.1 200");
  const auto second = answers.find("HTTP/1.1 200", first + 1);
  const auto third = answers.find("200 OK", second + 1);
  EXPECT_NE(third, std::string::npos) << answers;
}


// The body chk_conn=y is exactly the 10 bytes announced. `head` stands in for the Host line, so a
// case can leave it out or give two.
std::string Check(const std::string& head = "Host: x\r\n") {
  return "POST /check HTTP/1.1\r\n" + head + "Content-Length: 10\r\n\r\nchk_conn=y";
}

// Counts status lines by how they begin, so an interim 100 Continue would count as an answer too.
int Answers(const std::string& received) {
  int count = 0;
  for (std::size_t at = received.find("HTTP/1."); at != std::string::npos; at = received.find("HTTP/1.", at + 1)) ++count;
  return count;
}

TEST_F(CloudTest, RequestsThatCouldBeReadTwoWaysAreRefusedAndClosed) {
  // Each case is followed by a request that a lenient reader would answer as well: exactly one
  // answer, the refusal, comes back.
  const std::string next = Check();
  // `text` is a std::string and the NUL cases use the s suffix, because a plain literal would be
  // cut off at the NUL.
  const struct {
    const char* what;
    std::string text;
    int status;
  } cases[] = {
      {"a space before the colon", "POST /check HTTP/1.1\r\nHost: x\r\nContent-Length : 10\r\n\r\nchk_conn=y", 400},
      {"a tab before the colon", "POST /check HTTP/1.1\r\nHost: x\r\nContent-Length\t: 10\r\n\r\nchk_conn=y", 400},
      {"a bare LF", "POST /check HTTP/1.1\r\nHost: x\nContent-Length: 10\r\n\r\nchk_conn=y", 400},
      {"a bare CR", "POST /check HTTP/1.1\r\nHost: x\rContent-Length: 10\r\n\r\nchk_conn=y", 400},
      {"a spaced chunked beside a length",
       "POST /check HTTP/1.1\r\nHost: x\r\nTransfer-Encoding : chunked\r\nContent-Length: 10\r\n\r\nchk_conn=y", 400},
      {"chunked beside a length",
       "POST /check HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\nContent-Length: 10\r\n\r\n0\r\n\r\n", 400},
      {"two lengths", "POST /check HTTP/1.1\r\nHost: x\r\nContent-Length: 10\r\nContent-Length: 3\r\n\r\nchk_conn=y", 400},
      {"a length that is no number", "POST /check HTTP/1.1\r\nHost: x\r\nContent-Length: 1x\r\n\r\nchk_conn=y", 400},
      {"NUL in a name", "POST /check HTTP/1.1\r\nHost: x\r\nX-A\0b: 1\r\n"s + "Content-Length: 10\r\n\r\nchk_conn=y", 400},
      {"NUL in a value", "POST /check HTTP/1.1\r\nHost: x\r\nX-A: 1\0b\r\n"s + "Content-Length: 10\r\n\r\nchk_conn=y", 400},
      {"a space inside a name", "POST /check HTTP/1.1\r\nHost: x\r\nX A: 1\r\nContent-Length: 10\r\n\r\nchk_conn=y", 400},
      {"a non-token character in a name", "POST /check HTTP/1.1\r\nHost: x\r\nX(a): 1\r\nContent-Length: 10\r\n\r\nchk_conn=y", 400},
      {"no Host on HTTP/1.1", Check(""), 400},
      {"two Hosts", Check("Host: a\r\nHost: b\r\n"), 400},
      {"no version", "POST /check\r\nHost: x\r\n\r\n", 400},
      {"another protocol", "POST /check HTTP/2.0\r\nHost: x\r\n\r\n", 505},
      {"a target that is no path", "POST check HTTP/1.1\r\nHost: x\r\nContent-Length: 10\r\n\r\nchk_conn=y", 400},
      {"chunked alone", "POST /check HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 501},
      {"a body over the bound", "POST /check HTTP/1.1\r\nHost: x\r\nContent-Length: 2000000\r\n\r\n", 413},
      {"a head over the bound", "POST /check HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(20000, 'y') + "\r\n\r\n", 431},
      {"blank lines past the head's bound", std::string(40000, '\n'), 400},
      {"blank CRLF lines past the head's bound", [] {
         std::string lines;
         // 20000 pairs make 40000 bytes, as many as the bare line feeds in the case before.
         for (int i = 0; i < 20000; ++i) lines += "\r\n";
         return lines;
       }(), 400},
  };
  for (const auto& c : cases) {
    RawConnection connection(server_->Port());
    ASSERT_TRUE(connection.Send(c.text + next)) << c.what;
    // Take the case with two lengths. Read with 10, the body is chk_conn=y and the next request
    // starts at POST; read with 3, the body is chk and _conn=y would start the next request.
    // Refusing and closing leaves no choice to make.
    const std::string received = connection.ReadUntilClosed(10);
    EXPECT_TRUE(received.starts_with("HTTP/1.1 " + std::to_string(c.status))) << c.what << ": " << received;
    EXPECT_EQ(Answers(received), 1) << c.what << ": " << received;
    EXPECT_NE(received.find("Connection: close"), std::string::npos) << c.what;
    EXPECT_TRUE(connection.ClosedByServer()) << c.what;
  }
  // HTTP/1.0 needs no Host.
  RawConnection old(server_->Port());
  old.Send("POST /check HTTP/1.0\r\nContent-Length: 10\r\n\r\nchk_conn=y");
  EXPECT_TRUE(old.ReadUntilClosed(10).starts_with("HTTP/1.1 200"));
  EXPECT_TRUE(WaitFor([&] { return server_->RequestMemory() == 0; })) << "refused requests hold nothing";
}

TEST_F(CloudTest, AWholeRequestFollowedByTheClientsFinGetsItsAnswer) {
  RawConnection connection(server_->Port());
  ASSERT_TRUE(connection.Send(LoginRequest("half-closed") + Check()));
  // The end of input may reach the server before it has answered. It means that no more requests
  // follow, not that the client has gone, so both answers are still due.
  connection.FinishSending();
  const std::string received = connection.ReadUntilClosed(10);
  EXPECT_EQ(Answers(received), 2) << received;
  EXPECT_NE(received.find("sessionTicket"), std::string::npos);
  EXPECT_NE(received.find("200 OK"), std::string::npos);
}

TEST_F(CloudTest, AClientWaitingForContinueGetsIt) {
  RawConnection connection(server_->Port());
  // The body is held back until the interim answer comes. A server that waited for the body first
  // would leave both sides waiting.
  ASSERT_TRUE(connection.Send("POST /check HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: 10\r\n\r\n"));
  std::string received;
  ASSERT_TRUE(WaitFor([&] {
    // The connection stays open at this point, so ReadUntilClosed would sit out its time; this
    // collects what is there until the blank line arrives.
    received += connection.ReadNow();
    return received.find("\r\n\r\n") != std::string::npos;
  }));
  EXPECT_TRUE(received.starts_with("HTTP/1.1 100 Continue")) << received;
  connection.Send("chk_conn=y");
  // With no more input to come, the server closes after its answer, which ends the read below
  // early.
  connection.FinishSending();
  EXPECT_NE(connection.ReadUntilClosed(10).find("200 OK"), std::string::npos);
}

// The bound is 4,194,304 bytes and each client announces 1,000,000, so at most four such bodies
// fit and the rest of the forty must be turned away.
class MemoryBoundTest : public CloudTest {
 protected:
  void Configure(CloudServerSettings& s) override {
    s.maxRequestMemoryBytes = 4 * 1024 * 1024;
    s.maxConnectionsPerAddress = 200;
    // Long enough that the stalled requests do not time out while the test measures what they
    // hold.
    s.requestTimeoutSeconds = 30;
  }
};

TEST_F(MemoryBoundTest, BodiesThatNeverArriveHoldNoMoreThanTheBoundAndOthersAreStillServed) {
  // Each attacker announces a body near the largest allowed and sends only its start.
  constexpr int kAttackers = 40;
  const std::string head = "POST /client/UpdateUserData HTTP/1.1\r\nHost: x\r\nContent-Length: 1000000\r\n\r\n{\"data\":";
  std::vector<std::unique_ptr<RawConnection>> attackers;
  for (int i = 0; i < kAttackers; ++i) {
    attackers.push_back(std::make_unique<RawConnection>(server_->Port()));
    ASSERT_TRUE(attackers.back()->Send(head));
  }
  int refused = 0;
  for (auto& a : attackers) {
    const std::string received = a->ReadNow();
    // Reading takes the refusal out of the socket, so it is counted here or not at all; the wait
    // below goes on with the same counter.
    if (received.starts_with("HTTP/1.1 503")) ++refused;
  }
  ASSERT_TRUE(WaitFor([&] {
    for (auto& a : attackers)
      if (a->ReadNow().starts_with("HTTP/1.1 503")) ++refused;
    // Refusals come at the server's own pace, so the test waits until one was read and at least
    // one connection is gone before it measures.
    return refused > 0 && server_->ConnectionCount() < kAttackers;
  }));
  EXPECT_LE(server_->RequestMemory(), settings_.maxRequestMemoryBytes);
  // Each client sent under 200 bytes, at most 8,000 together. A figure above 1,000,000 therefore
  // shows that the announced length is counted, not just what has arrived.
  EXPECT_GT(server_->RequestMemory(), 1000000u) << "some bodies are taken";

  // Blank lines and header floods stay within the bound too.
  std::vector<std::unique_ptr<RawConnection>> flooders;
  for (int i = 0; i < 40; ++i) {
    flooders.push_back(std::make_unique<RawConnection>(server_->Port()));
    // Forty unfinished heads of about 15,000 bytes add up to some 600,000 on top of the bodies
    // already held. Not one has its closing blank line, so none of them can be answered and let
    // go.
    flooders.back()->Send("POST /check HTTP/1.1\r\nHost: x\r\nX-Flood: " + std::string(15000, 'z'));
  }
  EXPECT_LE(server_->RequestMemory(), settings_.maxRequestMemoryBytes);

  EXPECT_EQ(Post(P::kLoginWithCustomId, {{"customId", "ordinary"}, {"createAccount", true}}).Code(), 0)
      << "an ordinary request is served during the attack";
  // Closes the sockets from this side; the server must then release what it held for requests that
  // were never completed.
  attackers.clear();
  flooders.clear();
  EXPECT_TRUE(WaitFor([&] { return server_->RequestMemory() == 0; })) << "the memory is given back";
}

// Sixteen readers that take nothing stand against four request threads. If a thread had to stay
// with an answer until it was written, four of them would be enough to stop the server.
class SlowReaderTest : public CloudTest {
 protected:
  void Configure(CloudServerSettings& s) override {
    s.httpThreads = 4;
    s.maxConcurrentPasswordHashes = 1;
    s.maxWaitingPasswordHashes = 0;
    // Keeps the stuck answers pending for the whole test, so the ordinary request cannot succeed
    // merely because they were given up.
    s.writeTimeoutSeconds = 60;
    s.maxConnectionsPerAddress = 100;
  }
};

TEST_F(SlowReaderTest, AnswersNobodyReadsHoldNoRequestThread) {
  const Player big = Guest("big-reader");
  const std::string value(200 * 1024, 'v');
  // Eight values of 200 KiB, one per call, make every GetUserData answer at least 1600 KiB. The
  // updates add keys and keep the earlier ones.
  for (int k = 0; k < 8; ++k)
    ASSERT_EQ(Call(big, P::kUpdateUserData, {{"data", {{"k" + std::to_string(k), value}}}}).Code(), 0);
  std::string reads;
  const std::string body = "{}";
  // Four requests on one connection ask for at least 6400 KiB from a reader that takes none of it.
  for (int r = 0; r < 4; ++r)
    reads += "POST /client/GetUserData HTTP/1.1\r\nHost: x\r\nX-Ashfang-Title: ashfang\r\n" +
             std::string(CloudProtocol::kSessionHeader) + ": " + big.ticket + "\r\nContent-Length: 2\r\n\r\n" + body;
  // Far more stuck readers than request threads; none of them reads its answers.
  std::vector<std::unique_ptr<RawConnection>> readers;
  for (int i = 0; i < 16; ++i) {
    readers.push_back(std::make_unique<RawConnection>(server_->Port()));
    ASSERT_TRUE(readers.back()->Send(reads));
  }
  http_->set_read_timeout(5, 0);  // far below the write time-out the stuck answers have
  EXPECT_EQ(Post(P::kLoginWithCustomId, {{"customId", "ordinary"}, {"createAccount", true}}).Code(), 0);
}

// One second each for an idle connection and for a stalled write, so both deadlines can be seen to
// pass within the test.
class DeadlineTest : public CloudTest {
 protected:
  void Configure(CloudServerSettings& s) override {
    s.keepAliveSeconds = 1;
    s.writeTimeoutSeconds = 1;
    s.maxConnectionsPerAddress = 100;
  }
};

TEST_F(DeadlineTest, AConnectionInUseStaysAndIdleOrStuckOnesAreClosed) {
  // Requests back to back for three idle periods: each one moves the idle deadline on.
  RawConnection busy(server_->Port());
  ASSERT_TRUE(busy.Connected());
  const std::string check = "POST /check HTTP/1.1\r\nHost: x\r\nContent-Length: 10\r\n\r\nchk_conn=y";
  // Three times the keep-alive period: a deadline counted from the connect would end the loop
  // after about one second.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  int answered = 0;
  while (std::chrono::steady_clock::now() < until) {
    ASSERT_TRUE(busy.Send(check));
    std::string answer;
    ASSERT_TRUE(WaitFor([&] {
      answer += busy.ReadNow();
      // Also stops on a close, so that the ASSERT below can tell how many answers came first.
      return answer.ends_with("200 OK") || busy.ClosedByServer();
    }));
    ASSERT_FALSE(busy.ClosedByServer()) << "after " << answered << " answers";
    ++answered;
  }
  // Nothing more is sent, so the end has to come from the server and its idle deadline.
  busy.ReadUntilClosed(10);
  EXPECT_TRUE(busy.ClosedByServer()) << "idle, it is closed";

  // Answers nobody takes: the connection goes once the write has waited its time.
  const Player big = Guest("big-reader");
  const std::string value(200 * 1024, 'v');
  for (int k = 0; k < 8; ++k)
    ASSERT_EQ(Call(big, P::kUpdateUserData, {{"data", {{"k" + std::to_string(k), value}}}}).Code(), 0);
  std::string reads;  // far more than the sockets' buffers take
  // Sixteen answers of at least 1600 KiB each, 25,600 KiB in all.
  for (int r = 0; r < 16; ++r)
    reads += "POST /client/GetUserData HTTP/1.1\r\nHost: x\r\nX-Ashfang-Title: ashfang\r\n" +
             std::string(CloudProtocol::kSessionHeader) + ": " + big.ticket + "\r\nContent-Length: 2\r\n\r\n{}";
  RawConnection stuck(server_->Port());
  ASSERT_TRUE(stuck.Send(reads));
  // `stuck` is still open on this side, so the count can reach 0 only when the server drops it.
  EXPECT_TRUE(WaitFor([&] { return server_->ConnectionCount() == 0; }, 15));
}

// The cap per address equals the cap for the whole server, so a single address can fill every
// place.
class LockoutTest : public CloudTest {
 protected:
  void Configure(CloudServerSettings& s) override {
    s.maxConnections = 20;
    s.maxConnectionsPerAddress = 20;
  }
};

TEST_F(LockoutTest, ANewAddressGetsInWhenIdleConnectionsOfOthersFillTheCap) {
  http_.reset();
  std::vector<std::unique_ptr<RawConnection>> hoard;
  // These connections send nothing, so they count as idle and can give way to a newcomer.
  for (int i = 0; i < 20; ++i) hoard.push_back(std::make_unique<RawConnection>(server_->Port(), "127.0.0.2"));
  ASSERT_TRUE(WaitFor([&] { return server_->ConnectionCount() == 20; }));

  RawConnection same(server_->Port(), "127.0.0.2");
  same.Send(Check());
  // An idle connection is not given up for the address that already holds its full share;
  // otherwise it could go on replacing its own connections for ever.
  EXPECT_EQ(same.ReadUntilClosed(10), "") << "the hoarding address gets no more";

  RawConnection newcomer(server_->Port(), "127.0.0.3");
  ASSERT_TRUE(newcomer.Send(Check()));
  newcomer.FinishSending();
  EXPECT_NE(newcomer.ReadUntilClosed(10).find("200 OK"), std::string::npos);
  // Room for the newcomer comes from closing a connection, not from going over the cap.
  EXPECT_LE(server_->ConnectionCount(), 20);
  int closed = 0;
  for (auto& h : hoard) {
    // Called for its side effect: closed_ is set only when a read meets the end of the connection.
    h->ReadNow();
    closed += h->ClosedByServer() ? 1 : 0;
  }
  EXPECT_GE(closed, 1) << "an idle connection of the hoarder gave way";
}

class DescriptorTest : public CloudTest {
 protected:
  void Configure(CloudServerSettings& s) override { s.maxConnectionsPerAddress = 1000; }
};

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// GCC defines the __SANITIZE_ macros, while Clang answers through __has_feature. That question has
// an #if of its own, because a compiler without __has_feature could not parse the call even behind
// a defined() check.
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

TEST_F(DescriptorTest, AcceptBacksOffWhileDescriptorsRunOutAndRecovers) {
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
  // The limit belongs to the whole process, and the fixture's server runs in this one, so the test
  // sees what the server set.
  EXPECT_EQ(limit.rlim_cur, limit.rlim_max) << "the server raised its soft limit";
  EXPECT_LE(static_cast<rlim_t>(server_->MaxConnections()), limit.rlim_cur);

  // The sanitizers' own checks open descriptors, and fail for want of them.
  if (kSanitized) GTEST_SKIP() << "needs a build without sanitizers";
  // Sockets made while descriptors remain connect after the process has none left to
  // accept them with: the connections wait in the kernel's queue.
  std::vector<int> waiting;
  for (int i = 0; i < 20; ++i) waiting.push_back(::socket(AF_INET, SOCK_STREAM, 0));
  int open = 0;
  // Ends one above the highest descriptor in use: with 0 to 40 and 57 open, `open` is 58. As the
  // soft limit it forbids any higher number, so only the gaps below it stay free.
  for (int fd = 0; fd < 65536; ++fd) open = fcntl(fd, F_GETFD) != -1 ? fd + 1 : open;
  rlimit tight = limit;
  tight.rlim_cur = static_cast<rlim_t>(open);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
  std::vector<int> fillers;  // the gaps below the limit
  // dup returns the lowest free number and fails when there is none below the limit. From then on
  // accept finds no descriptor either.
  for (int fd; (fd = ::dup(0)) >= 0;) fillers.push_back(fd);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(server_->Port()));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const std::string check = Check();
  for (const int fd : waiting) {
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::send(fd, check.data(), check.size(), MSG_NOSIGNAL);
    ::shutdown(fd, SHUT_WR);
  }
  // Only kept here and asserted after the clean-up: an early return would leave the rest of the
  // program without descriptors and with the tight limit. Three failures show that the loop tries
  // again after the first.
  const bool starved = WaitFor([&] { return server_->AcceptFailures() >= 3; });
  for (const int fd : fillers) ::close(fd);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
  ASSERT_TRUE(starved);
  for (const int fd : waiting) {
    std::string received;
    char chunk[4096];
    // A blocking read to the end. The sending side was shut down above, so the server closes after
    // its answer and the loop stops.
    for (ssize_t n; (n = ::recv(fd, chunk, sizeof chunk, 0)) > 0;) received.append(chunk, static_cast<std::size_t>(n));
    EXPECT_NE(received.find("200 OK"), std::string::npos);
    ::close(fd);
  }
  EXPECT_LT(server_->AcceptFailures(), 200) << "the accept loop waits instead of spinning";
}

TEST(FairWorkPoolTest, PartiesTakeTurnsAndEachRunsOnlySoManyAtOnce) {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> order;
  bool released = false;
  int running = 0;
  int mostRunning = 0;
  {
    // Four threads, of which one party may use two at a time.
    FairWorkPool pool(4, 2);
    const auto job = [&](std::string name, bool block) {
      // `name` and `block` are copied because the returned job outlives this call; the shared
      // state is taken by reference and touched under the mutex. A blocked job waits on `changed`,
      // which lets go of the mutex so that other jobs can record themselves.
      return [&, name, block] {
        std::unique_lock lock(mutex);
        order.push_back(name);
        mostRunning = std::max(mostRunning, ++running);
        changed.notify_all();
        if (block) changed.wait(lock, [&] { return released; });
        --running;
        changed.notify_all();
      };
    };
    // Two of the six start and block. The other four have to wait although two threads are free.
    for (int i = 0; i < 6; ++i) pool.Submit("flood", job("flood", true));
    {
      std::unique_lock lock(mutex);
      // Both places of the flood must be taken before the other party submits, or its job could
      // run without having to pass anyone.
      changed.wait(lock, [&] { return running == 2; });
    }
    pool.Submit("other", job("other", false));
    {
      std::unique_lock lock(mutex);
      changed.wait(lock, [&] { return std::find(order.begin(), order.end(), "other") != order.end(); });
      // The three entries are flood, flood and other. In plain order of arrival, `other` would
      // stand behind four jobs that cannot start before the release.
      EXPECT_EQ(order.size(), 3u) << "the other party runs while the flood waits its turn";
      released = true;
      changed.notify_all();
      // Seven entries and nothing running mean that the six flood jobs and the other one have
      // finished, so mostRunning no longer changes when it is read below.
      changed.wait(lock, [&] { return order.size() == 7 && running == 0; });
    }
  }
  // The peak comes while two flood jobs are blocked and the other one runs. After the release the
  // flood still runs at most two at a time, so the fourth thread is never needed.
  EXPECT_EQ(mostRunning, 3) << "two of the flood and the other one";
}
}  // namespace
}  // namespace services::test
