#include "services/cloud/server/HttpConnection.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>

#include <algorithm>
#include <array>

#include "engine/Log.h"
#include "services/cloud/server/ConnectionRegistry.h"
#include "services/cloud/server/FairWorkPool.h"
#include "services/cloud/server/HttpTransport.h"
#include "services/cloud/server/MemoryBudget.h"

namespace services {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
// How long reads cancelled at a request's deadline may take to end before the connection is
// closed under them.
constexpr auto kBackstop = std::chrono::seconds(1);
// What a connection being closed reads and drops at a time; it holds nothing else.
constexpr std::size_t kDrainChunk = 512;
// What a request's first read may take at once: an ordinary request, head and body, in one
// read. The buffer grows from nothing otherwise, and a request of a kilobyte and a half
// took three reads.
constexpr std::size_t kFirstRead = 4096;

constexpr auto kTokenChars = [] {
  std::array<bool, 256> table{};
  for (int c = 0; c < 256; ++c)
    table[static_cast<std::size_t>(c)] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                         std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
  return table;
}();

bool IsToken(unsigned char c) { return kTokenChars[c]; }

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return out;
}

}  // namespace

HttpConnection::HttpConnection(tcp::socket socket, std::string address, HttpTransport& transport, std::size_t loop)
    : transport_(transport),
      loop_(loop),
      socket_(std::move(socket)),
      timer_(socket_.get_executor()),
      address_(std::move(address)),
      idle_(std::make_shared<std::atomic<bool>>(false)),
      buffer_(transport.ReadBufferBytes()) {}

HttpConnection::~HttpConnection() {
  ReleaseMemory();
  if (id_ != 0) transport_.Registry().Remove(id_);
}

bool HttpConnection::Start() {
  std::weak_ptr<HttpConnection> weak = weak_from_this();
  auto executor = socket_.get_executor();
  id_ = transport_.Registry().Admit(address_, idle_, [weak, executor] {
    asio::post(executor, [weak] {
      if (const auto self = weak.lock()) self->Close();
    });
  });
  ErrorCode ignored;
  if (id_ == 0) {
    socket_.close(ignored);
    return false;
  }
  socket_.set_option(tcp::no_delay(true), ignored);
  asio::post(executor, [self = shared_from_this()] { self->WaitForRequest(); });
  return true;
}

void HttpConnection::ArmDeadline(std::chrono::milliseconds after, Deadline what) {
  deadlineAt_ = std::chrono::steady_clock::now() + after;
  deadline_ = what;
  if (!timerWaiting_ || timerAt_ > deadlineAt_) WaitUntil(deadlineAt_);
}

void HttpConnection::DisarmDeadline() { deadlineAt_ = std::chrono::steady_clock::time_point::max(); }

void HttpConnection::WaitUntil(std::chrono::steady_clock::time_point when) {
  const std::uint64_t generation = ++timerGeneration_;
  timerWaiting_ = true;
  timerAt_ = when;
  timer_.expires_at(when);
  timer_.async_wait([self = shared_from_this(), generation](const ErrorCode& ec) {
    if (generation != self->timerGeneration_) return;
    self->timerWaiting_ = false;
    if (ec || self->closed_) return;
    self->OnTimer();
  });
}

void HttpConnection::OnTimer() {
  if (deadlineAt_ == std::chrono::steady_clock::time_point::max()) return;
  if (std::chrono::steady_clock::now() < deadlineAt_) {
    WaitUntil(deadlineAt_);
    return;
  }
  switch (deadline_) {
    case Deadline::Idle:
    case Deadline::Close: Close(); return;
    case Deadline::Request: {
      late_ = true;
      ErrorCode ignored;
      socket_.cancel(ignored);
      // A read the cancel missed, one a composed read started after it, ends by itself too.
      ArmDeadline(kBackstop, Deadline::Close);
      return;
    }
  }
}

void HttpConnection::WaitForRequest() {
  if (closed_) return;
  idle_->store(true);
  ArmDeadline(transport_.Settings().keepAlive, Deadline::Idle);
  socket_.async_wait(tcp::socket::wait_read, [self = shared_from_this()](const ErrorCode& ec) {
    if (ec || self->closed_) return;
    self->BeginRequest();
  });
}

void HttpConnection::BeginRequest() {
  idle_->store(false);
  const HttpTransport::Options& o = transport_.Settings();
  late_ = false;
  ArmDeadline(o.requestTimeout, Deadline::Request);
  if (!ReserveMore(transport_.HeadReservation())) {
    RefuseAndClose(503);
    return;
  }
  if (buffer_.capacity() < kFirstRead) buffer_.reserve(std::min(kFirstRead, buffer_.max_size()));
  parser_.emplace();
  parser_->header_limit(static_cast<std::uint32_t>(std::min<std::size_t>(o.maxHeaderBytes, UINT32_MAX)));
  parser_->body_limit(o.maxBodyBytes);
  http::async_read_header(socket_, buffer_, *parser_,
                          [self = shared_from_this()](const ErrorCode& ec, std::size_t) { self->OnHead(ec); });
}

int HttpConnection::StatusOf(const ErrorCode& ec) const {
  if (late_) return 408;
  if (ec == http::error::end_of_stream || ec == http::error::partial_message ||
      ec == asio::error::operation_aborted || ec.category() != http::make_error_code(http::error::bad_method).category())
    return 0;
  if (ec == http::error::header_limit || ec == http::error::buffer_overflow) return 431;
  if (ec == http::error::body_limit) return 413;
  if (ec == http::error::bad_version) return 505;
  return 400;
}

int HttpConnection::CheckHead() const {
  const auto& request = parser_->get();
  if (request.version() != 11 && request.version() != 10) return 505;
  const beast::string_view target = request.target();
  if (target.empty() || target.front() != '/') return 400;
  const std::size_t hosts = request.count(http::field::host);
  if (hosts > 1 || (hosts == 0 && request.version() == 11)) return 400;
  for (const auto& field : request) {
    const beast::string_view name = field.name_string();
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return IsToken(static_cast<unsigned char>(c)); }))
      return 400;
    const beast::string_view value = field.value();
    if (std::any_of(value.begin(), value.end(), [](char c) {
          const auto u = static_cast<unsigned char>(c);
          return (u < 0x20 && u != '\t') || u == 0x7f;
        }))
      return 400;
  }
  if (request.count(http::field::transfer_encoding) > 0)
    return request.count(http::field::content_length) > 0 ? 400 : 501;
  return 0;
}

void HttpConnection::OnHead(ErrorCode ec) {
  if (closed_) return;
  if (ec) {
    if (const int status = StatusOf(ec)) RefuseAndClose(status);
    else Close();
    return;
  }
  if (const int status = CheckHead()) {
    RefuseAndClose(status);
    return;
  }
  const std::uint64_t length = parser_->content_length().value_or(0);
  const std::size_t small = transport_.HeadReservation() - buffer_.max_size();
  if (length > small && !ReserveMore(static_cast<std::size_t>(length), transport_.BodyHeadroom())) {
    RefuseAndClose(503);
    return;
  }
  const auto expect = parser_->get()[http::field::expect];
  if (!parser_->is_done() && beast::iequals(expect, "100-continue")) {
    asio::async_write(socket_, asio::buffer(kContinue.data(), kContinue.size()),
                      [self = shared_from_this()](const ErrorCode& written, std::size_t) {
                        if (written || self->closed_) return self->Close();
                        self->ReadBody();
                      });
    return;
  }
  ReadBody();
}

void HttpConnection::ReadBody() {
  if (parser_->is_done()) {
    Dispatch();
    return;
  }
  http::async_read(socket_, buffer_, *parser_,
                   [self = shared_from_this()](const ErrorCode& ec, std::size_t) { self->OnBody(ec); });
}

void HttpConnection::OnBody(ErrorCode ec) {
  if (closed_) return;
  if (ec) {
    if (const int status = StatusOf(ec)) RefuseAndClose(status);
    else Close();
    return;
  }
  Dispatch();
}

void HttpConnection::Dispatch() {
  DisarmDeadline();
  auto message = parser_->release();
  parser_.reset();
  HttpRequest request;
  request.method = std::string(message.method_string());
  const beast::string_view target = message.target();
  request.path = std::string(target.substr(0, target.find('?')));
  for (const auto& field : message) {
    const beast::string_view name = field.name_string();
    auto [it, added] = request.headers.emplace(Lower({name.data(), name.size()}), std::string(field.value()));
    if (!added) it->second += ", " + std::string(field.value());
  }
  request.keepAlive = message.keep_alive();
  request.body = std::move(message.body());
  request.remoteAddress = address_;
  std::string party;
  if (const auto& header = transport_.Settings().partyHeader; !header.empty()) party = request.Header(header);
  party = party.empty() ? "@" + address_ : "#" + party;

  auto executor = socket_.get_executor();
  transport_.Pool().Submit(party, [self = shared_from_this(), executor, request = std::move(request)] {
    HttpAnswer answer;
    try {
      answer = self->transport_.Handle(request);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Cloud transport: a request handler failed: ") + e.what());
      answer = self->transport_.Refuse(500);
    }
    const bool keepAlive = request.keepAlive && !self->transport_.Stopping();
    self->transport_.HandBack(self->loop_, [self, executor, answer = std::move(answer), keepAlive]() mutable {
      asio::dispatch(executor, [self, answer = std::move(answer), keepAlive]() mutable {
        self->Answer(std::move(answer), keepAlive, false);
      });
    });
  });
}

void HttpConnection::Answer(HttpAnswer answer, bool keepAlive, bool refusal) {
  if (closed_) return;
  response_.emplace();
  response_->version(11);
  response_->result(static_cast<unsigned>(answer.status));
  response_->set(http::field::content_type, answer.contentType);
  response_->keep_alive(keepAlive);
  response_->body() = std::move(answer.body);
  response_->prepare_payload();
  ArmDeadline(transport_.Settings().writeTimeout, Deadline::Close);
  http::async_write(socket_, *response_,
                    [self = shared_from_this(), keepAlive, refusal](const ErrorCode& ec, std::size_t) {
                      self->OnWritten(ec, keepAlive, refusal);
                    });
}

void HttpConnection::OnWritten(ErrorCode ec, bool keepAlive, bool refusal) {
  response_.reset();
  if (ec || closed_) {
    Close();
    return;
  }
  if (refusal || !keepAlive) {
    ErrorCode ignored;
    socket_.shutdown(tcp::socket::shutdown_send, ignored);
    ReleaseMemory();
    buffer_.clear();
    buffer_.shrink_to_fit();
    ArmDeadline(transport_.Settings().requestTimeout, Deadline::Close);
    Drain();
    return;
  }
  ReleaseMemory();
  if (buffer_.size() > 0) {
    BeginRequest();
    return;
  }
  buffer_.shrink_to_fit();
  WaitForRequest();
}

void HttpConnection::RefuseAndClose(int status) {
  DisarmDeadline();
  parser_.reset();
  Answer(transport_.Refuse(status), false, true);
}

void HttpConnection::Drain() {
  const std::size_t chunk = std::min<std::size_t>(kDrainChunk, buffer_.max_size());
  socket_.async_read_some(buffer_.prepare(chunk), [self = shared_from_this()](const ErrorCode& ec, std::size_t n) {
    if (ec || self->closed_) return self->Close();
    self->buffer_.commit(n);
    self->buffer_.clear();
    self->Drain();
  });
}

void HttpConnection::Close() {
  if (closed_) return;
  closed_ = true;
  DisarmDeadline();
  // The timer's wait holds the connection; it goes now rather than when the wait ends.
  timer_.cancel();
  ErrorCode ignored;
  socket_.close(ignored);
  ReleaseMemory();
  buffer_.clear();
  buffer_.shrink_to_fit();
  if (id_ != 0) transport_.Registry().Remove(id_);
  id_ = 0;
}

bool HttpConnection::ReserveMore(std::size_t bytes, std::size_t keepFree) {
  if (!transport_.Budget().Reserve(bytes, keepFree)) return false;
  reserved_ += bytes;
  return true;
}

void HttpConnection::ReleaseMemory() {
  if (reserved_ == 0) return;
  transport_.Budget().Release(reserved_);
  reserved_ = 0;
}

}  // namespace services
