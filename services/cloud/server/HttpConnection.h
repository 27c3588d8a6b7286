#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "services/cloud/server/HttpMessages.h"

namespace services {

class HttpTransport;

// One client connection of the backend's transport. Everything it does runs on its own
// strand; a request's work runs on the transport's pool and hands its answer back here.
//
// Idle, it waits for the socket to become readable and holds no buffer. From a request's
// first byte, memory for its head is reserved from the process-wide budget, and memory for
// its body once the head names the length; a request the budget cannot take is refused.
class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
 public:
  // `loop` names the socket thread the connection's socket belongs to.
  HttpConnection(boost::asio::ip::tcp::socket socket, std::string address, HttpTransport& transport, std::size_t loop);
  ~HttpConnection();
  HttpConnection(const HttpConnection&) = delete;
  HttpConnection& operator=(const HttpConnection&) = delete;

  // False when the registry turned it away (the socket is closed then).
  bool Start();

 private:
  using Parser = boost::beast::http::request_parser<boost::beast::http::string_body>;
  using ErrorCode = boost::beast::error_code;

  void WaitForRequest();
  void BeginRequest();
  void ReadHead();
  void OnHead(ErrorCode ec);
  void ReadBody();
  void OnBody(ErrorCode ec);
  void Dispatch();
  void Answer(HttpAnswer answer, bool keepAlive, bool refusal);
  void OnWritten(ErrorCode ec, bool keepAlive, bool refusal);
  // Answers and closes: what the client still sends is read and dropped until it stops, so
  // that the answer is not lost to a reset.
  void RefuseAndClose(int status);
  void Drain();
  void Close();
  // One deadline is in force at a time: closing an idle connection, cancelling a request's
  // reads to answer 408, or closing a connection whose answer or drain takes too long.
  enum class Deadline { Idle, Request, Close };
  void ArmDeadline(std::chrono::milliseconds after, Deadline what);
  void DisarmDeadline();
  // The timer is moved only when a deadline comes sooner than its wait: a later one is taken
  // up when the wait ends, so that a request moves no timer.
  void WaitUntil(std::chrono::steady_clock::time_point when);
  void OnTimer();
  // The status a head or body read failure is answered with; 0 to close without one.
  int StatusOf(const ErrorCode& ec) const;
  // The status a whole head breaks the rules with; 0 when it keeps them.
  int CheckHead() const;
  bool ReserveMore(std::size_t bytes, std::size_t keepFree = 0);
  void ReleaseMemory();

  HttpTransport& transport_;
  const std::size_t loop_;
  boost::asio::ip::tcp::socket socket_;
  boost::asio::steady_timer timer_;
  std::string address_;
  std::uint64_t id_ = 0;
  std::shared_ptr<std::atomic<bool>> idle_;
  boost::beast::flat_buffer buffer_;
  std::optional<Parser> parser_;
  std::optional<boost::beast::http::response<boost::beast::http::string_body>> response_;
  std::size_t reserved_ = 0;
  // The request's deadline passed: its reads are cancelled and it is answered 408.
  bool late_ = false;
  bool closed_ = false;
  std::chrono::steady_clock::time_point deadlineAt_ = std::chrono::steady_clock::time_point::max();
  Deadline deadline_ = Deadline::Idle;
  bool timerWaiting_ = false;
  std::chrono::steady_clock::time_point timerAt_;
  // Tells the wait in force from one the timer was moved from.
  std::uint64_t timerGeneration_ = 0;
};

}  // namespace services
