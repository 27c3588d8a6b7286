#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include <atomic>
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
  HttpConnection(boost::asio::ip::tcp::socket socket, std::string address, HttpTransport& transport);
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
  void ArmDeadline(std::chrono::milliseconds after, bool idle);
  void DisarmDeadline();
  // The status a head or body read failure is answered with; 0 to close without one.
  int StatusOf(const ErrorCode& ec) const;
  // The status a whole head breaks the rules with; 0 when it keeps them.
  int CheckHead() const;
  bool ReserveMore(std::size_t bytes, std::size_t keepFree = 0);
  void ReleaseMemory();

  HttpTransport& transport_;
  boost::beast::tcp_stream stream_;
  boost::asio::steady_timer deadline_;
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
  // Tells a deadline that fired just as it was moved from the one in force.
  std::uint64_t deadlineGeneration_ = 0;
};

}  // namespace services
