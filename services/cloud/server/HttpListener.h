#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "services/cloud/server/HttpRequestParser.h"

namespace services {

struct HttpAnswer {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
};

// The backend's HTTP/1.1 listener. It owns its socket, bound exclusively (a second server on
// the same port fails to start rather than sharing the players). A connection holds a thread
// only while one of its requests runs: the threads wait together on every connection, read
// whatever has arrived, and run a request once it is whole. A request must arrive whole
// within a bound from its first byte, however it trickles; idle kept-alive connections are
// closed after a while; each address may hold only so many connections at once.
class HttpListener {
 public:
  struct Options {
    std::string address = "127.0.0.1";
    int port = 0;  // 0 picks a free port
    int threads = 8;
    std::chrono::milliseconds requestTimeout{10000};
    std::chrono::milliseconds keepAlive{5000};
    std::chrono::milliseconds writeTimeout{5000};
    int maxConnections = 4096;
    int maxConnectionsPerAddress = 64;
    std::size_t maxHeaderBytes = 16 * 1024;
    std::size_t maxBodyBytes = 1024 * 1024;
  };
  using Handler = std::function<HttpAnswer(const HttpRequest&)>;
  // The answer to a request the listener itself refuses (malformed, too large, too slow).
  using Refusal = std::function<HttpAnswer(int status)>;

  HttpListener(Options options, Handler handler, Refusal refusal);
  ~HttpListener();
  HttpListener(const HttpListener&) = delete;
  HttpListener& operator=(const HttpListener&) = delete;

  // The bound port, or 0 with `error` set.
  int Start(std::string& error);
  void Stop();
  bool IsRunning() const { return running_; }

  // Open connections now (tests wait on it).
  int ConnectionCount();

 private:
  using Clock = std::chrono::steady_clock;
  struct Connection {
    int fd = -1;
    std::uint64_t id = 0;
    std::string address;
    std::string received;
    bool busy = false;
    bool continueSent = false;
    // Answered and refused: what the client still sends is read and dropped until it stops,
    // so that the refusal is not lost to a reset.
    bool draining = false;
    std::optional<Clock::time_point> requestStarted;
    Clock::time_point idleSince;
  };

  void Work();
  void Sweep();
  void Accept();
  void Serve(std::uint64_t id);
  // False when the connection is to be closed.
  bool ReadAvailable(Connection& connection);
  bool Drain(Connection& connection);
  bool Send(int fd, const std::string& head, const std::string& body);
  bool Answer(Connection& connection, const HttpAnswer& answer, bool keepAlive);
  void Rearm(Connection& connection);
  void Close(std::uint64_t id);
  void CloseLocked(std::unordered_map<std::uint64_t, std::shared_ptr<Connection>>::iterator it);

  Options options_;
  Handler handler_;
  Refusal refusal_;
  HttpRequestParser parser_;
  int listenFd_ = -1;
  int epollFd_ = -1;
  int wakeFd_ = -1;
  std::atomic<bool> running_{false};
  std::atomic<bool> stopping_{false};
  std::vector<std::thread> workers_;
  std::thread sweeper_;

  std::mutex mutex_;
  std::condition_variable sweepCv_;
  std::unordered_map<std::uint64_t, std::shared_ptr<Connection>> connections_;
  std::unordered_map<std::string, int> perAddress_;
  std::uint64_t nextId_ = 2;
};

}  // namespace services
