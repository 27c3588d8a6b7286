#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "services/cloud/server/HttpMessages.h"

namespace services {

class ConnectionRegistry;
class FairWorkPool;
class MemoryBudget;

// The backend's HTTP/1.1 server: Boost.Beast's parser and asynchronous reads and writes on a
// few I/O threads, the requests themselves on a pool of their own. The socket is bound
// exclusively (a second server on the same port fails to start rather than sharing the
// players). A connection costs no thread and no buffer while idle; a request must arrive
// whole within a bound from its first byte however it trickles; answers are written without
// holding a request thread; idle kept-alive connections are closed after a while.
class HttpTransport {
 public:
  struct Options {
    std::string address = "127.0.0.1";
    int port = 0;  // 0 picks a free port
    int ioThreads = 2;
    int workThreads = 8;
    // Requests of one party (the value of `partyHeader`, else the address) run at most this
    // many at once; the parties' queues take turns.
    int maxRunningPerParty = 2;
    std::string partyHeader;  // lower case
    std::chrono::milliseconds requestTimeout{10000};
    std::chrono::milliseconds keepAlive{5000};
    std::chrono::milliseconds writeTimeout{5000};
    int maxConnections = 4096;
    int maxConnectionsPerAddress = 64;
    std::size_t maxHeaderBytes = 16 * 1024;
    std::size_t maxBodyBytes = 1024 * 1024;
    // Bytes all requests still arriving or running may hold together.
    std::size_t maxRequestMemoryBytes = 256 * 1024 * 1024;
  };
  using Handler = std::function<HttpAnswer(const HttpRequest&)>;
  // The answer to a request the transport itself refuses (malformed, too large, too slow).
  using Refusal = std::function<HttpAnswer(int status)>;

  HttpTransport(Options options, Handler handler, Refusal refusal);
  ~HttpTransport();
  HttpTransport(const HttpTransport&) = delete;
  HttpTransport& operator=(const HttpTransport&) = delete;

  // The bound port, or 0 with `error` set.
  int Start(std::string& error);
  void Stop();
  bool IsRunning() const { return running_; }

  // Open connections now (tests wait on it).
  int ConnectionCount() const;
  // Bytes reserved by requests now.
  std::size_t RequestMemory() const;
  // The connection cap in force: the setting, or less when the descriptor limit is lower.
  int MaxConnections() const;
  // Accepts that failed for want of descriptors since the start.
  long AcceptFailures() const { return acceptFailures_; }

  // What connections use.
  const Options& Settings() const { return options_; }
  HttpAnswer Handle(const HttpRequest& request) const;
  // Runs `job` on the socket thread of connections of `loop`, from any thread.
  void HandBack(std::size_t loop, std::function<void()> job);
  HttpAnswer Refuse(int status) const { return refusal_(status); }
  FairWorkPool& Pool() { return *pool_; }
  ConnectionRegistry& Registry() { return *registry_; }
  MemoryBudget& Budget() { return *budget_; }
  bool Stopping() const { return stopping_; }
  // What bodies must leave of the request memory, so that the heads and small bodies of
  // ordinary requests still fit while large bodies fill the rest.
  std::size_t BodyHeadroom() const { return bodyHeadroom_; }
  // The read buffer's bound: a head, and the start of a body or of a pipelined request.
  std::size_t ReadBufferBytes() const;
  // What a request reserves from its first byte: its read buffer and a small body.
  std::size_t HeadReservation() const;

 private:
  struct Io;
  void Accept();

  Options options_;
  Handler handler_;
  Refusal refusal_;
  std::unique_ptr<Io> io_;
  std::unique_ptr<FairWorkPool> pool_;
  std::unique_ptr<ConnectionRegistry> registry_;
  std::unique_ptr<MemoryBudget> budget_;
  std::vector<std::thread> ioThreads_;
  std::atomic<bool> running_{false};
  std::atomic<bool> stopping_{false};
  std::atomic<long> acceptFailures_{0};
  std::size_t bodyHeadroom_ = 0;
};

}  // namespace services
