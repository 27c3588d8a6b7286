/*
 * Serves HTTP/1.1 over plain sockets with worker threads that share one epoll set, plus a sweeper
 * thread that closes connections past their time. Start binds the socket and spawns the threads; a
 * worker takes one event at a time, accepts clients or reads a connection's bytes, parses them,
 * runs the handler and writes the answer. One-shot arming gives a connection to one worker until
 * Rearm hands it back to epoll. The connection map, per-address counts and busy flags are shared
 * under mutex_, which is not held while a handler runs. Stop joins the threads before closing the
 * descriptors they use.
 */
#include "services/cloud/server/HttpListener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/Log.h"

namespace services {
namespace {

// Event ids 0 and 1 are reserved for the listening socket and the wake descriptor; nextId_ starts
// at 2, so a connection id cannot be mistaken for either.
constexpr std::uint64_t kListenerId = 0;
constexpr std::uint64_t kWakeId = 1;
constexpr auto kSweepEvery = std::chrono::milliseconds(200);
constexpr std::size_t kReadChunk = 64 * 1024;

const char* Reason(int status) {
  switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 413: return "Payload Too Large";
    case 422: return "Unprocessable Entity";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Unknown";
  }
}

std::string AddressOf(const sockaddr_storage& storage) {
  char text[INET6_ADDRSTRLEN] = {};
  if (storage.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(storage);
    inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    return text;
  }
  const auto& v6 = reinterpret_cast<const sockaddr_in6&>(storage);
  inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
  std::string address = text;
  if (address.starts_with("::ffff:") && address.find('.') != std::string::npos) address = address.substr(7);
  return address;
}

// One-shot: after one event the descriptor stays silent until it is armed again with
// EPOLL_CTL_MOD, so two workers never get the same connection at once. Arming checks readiness
// anew, so bytes that arrived in between still raise an event.
bool Arm(int epollFd, int fd, std::uint64_t id, int op) {
  epoll_event event{};
  event.events = EPOLLIN | EPOLLRDHUP | EPOLLONESHOT;
  event.data.u64 = id;
  return epoll_ctl(epollFd, op, fd, &event) == 0;
}

}  // namespace

// parser_ takes its limits from options_, not from the moved-from parameter, which relies on
// options_ being declared first. The workers share handler_, refusal_ and parser_ without a lock,
// so all three must bear concurrent calls.
HttpListener::HttpListener(Options options, Handler handler, Refusal refusal)
    : options_(std::move(options)),
      handler_(std::move(handler)),
      refusal_(std::move(refusal)),
      parser_(options_.maxHeaderBytes, options_.maxBodyBytes) {}

HttpListener::~HttpListener() { Stop(); }

int HttpListener::Start(std::string& error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string port = std::to_string(options_.port);
  if (const int rc = getaddrinfo(options_.address.c_str(), port.c_str(), &hints, &found); rc != 0) {
    error = "cannot resolve " + options_.address + ": " + gai_strerror(rc);
    return 0;
  }
  std::string why = "no address to listen on";
  // Takes the first resolved address that both binds and listens; when none does, the last bind or
  // listen error is the one reported.
  for (addrinfo* a = found; a && listenFd_ < 0; a = a->ai_next) {
    const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    // SO_REUSEADDR lets a restarted server bind past connections still closing; without
    // SO_REUSEPORT no second listener can take the same port.
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, SOMAXCONN) != 0) {
      // Read before close, which may overwrite errno.
      why = std::strerror(errno);
      ::close(fd);
      continue;
    }
    listenFd_ = fd;
  }
  freeaddrinfo(found);
  if (listenFd_ < 0) {
    error = "cannot listen on " + options_.address + ":" + port + ": " + why;
    return 0;
  }
  sockaddr_storage bound{};
  socklen_t length = sizeof bound;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&bound), &length);
  // Asked back from the socket because with port 0 the kernel chose the number.
  const int boundPort = ntohs(bound.ss_family == AF_INET ? reinterpret_cast<sockaddr_in&>(bound).sin_port
                                                         : reinterpret_cast<sockaddr_in6&>(bound).sin6_port);

  epollFd_ = epoll_create1(EPOLL_CLOEXEC);
  wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  epoll_event wake{};
  wake.events = EPOLLIN;  // level-triggered: one write wakes every thread
  wake.data.u64 = kWakeId;
  if (epollFd_ < 0 || wakeFd_ < 0 || epoll_ctl(epollFd_, EPOLL_CTL_ADD, wakeFd_, &wake) != 0 ||
      !Arm(epollFd_, listenFd_, kListenerId, EPOLL_CTL_ADD)) {
    // The message is built before Stop, whose own calls may change errno. Stop then serves as
    // cleanup: no thread has started, so it only closes what was opened.
    error = std::string("cannot wait on the listening socket: ") + std::strerror(errno);
    Stop();
    return 0;
  }
  // Cleared before the threads start, since both loops test it first and would leave at once after
  // an earlier Stop.
  stopping_ = false;
  running_ = true;
  for (int i = 0; i < std::max(1, options_.threads); ++i) workers_.emplace_back([this] { Work(); });
  sweeper_ = std::thread([this] { Sweep(); });
  return boundPort;
}

// Waits for running handlers to return, so it must not be called from one: a worker cannot join
// itself. Repeating it does nothing more, as the descriptors are then -1 and no thread is
// joinable.
void HttpListener::Stop() {
  stopping_ = true;
  if (wakeFd_ >= 0) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(wakeFd_, &one, sizeof one);
  }
  sweepCv_.notify_all();
  for (auto& worker : workers_)
    if (worker.joinable()) worker.join();
  workers_.clear();
  if (sweeper_.joinable()) sweeper_.join();
  {
    std::lock_guard lock(mutex_);
    for (auto& [id, connection] : connections_) ::close(connection->fd);
    connections_.clear();
    perAddress_.clear();
  }
  for (int* fd : {&listenFd_, &epollFd_, &wakeFd_}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
  running_ = false;
}

int HttpListener::ConnectionCount() {
  std::lock_guard lock(mutex_);
  return static_cast<int>(connections_.size());
}

void HttpListener::Work() {
  while (!stopping_) {
    epoll_event event{};
    const int n = epoll_wait(epollFd_, &event, 1, -1);
    if (n < 0 && errno != EINTR) {
      engine::Log::Error(std::string("Cloud listener: wait failed: ") + std::strerror(errno));
      return;
    }
    if (n <= 0 || stopping_) continue;
    // The eventfd is left unread on purpose: it stays readable and so ends the other workers'
    // waits too.
    if (event.data.u64 == kWakeId) return;
    if (event.data.u64 == kListenerId) Accept();
    else Serve(event.data.u64);
  }
}

void HttpListener::Accept() {
  // At most 64 clients per event, so one worker is not held here by a flood. The arming after the
  // loop raises a new event if more are queued.
  for (int i = 0; i < 64; ++i) {
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    const int fd = ::accept4(listenFd_, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) break;
    const std::string address = AddressOf(peer);
    std::lock_guard lock(mutex_);
    // Creates a zero entry for a new address, so each path that turns the client away erases it
    // again; otherwise the map would grow with refused addresses.
    int& count = perAddress_[address];
    if (count >= options_.maxConnectionsPerAddress ||
        static_cast<int>(connections_.size()) >= options_.maxConnections) {
      if (count == 0) perAddress_.erase(address);
      ::close(fd);
      continue;
    }
    const int yes = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    auto connection = std::make_shared<Connection>();
    connection->fd = fd;
    // Ids are not reused, while the kernel does reuse descriptor numbers. A stale event for a
    // closed connection therefore finds nothing in the map, not another client.
    connection->id = nextId_++;
    connection->address = address;
    connection->idleSince = Clock::now();
    // An event may fire as soon as this succeeds, before the map holds the connection. The worker
    // that gets it waits in Serve for mutex_, which is held here until the entry is in place.
    if (!Arm(epollFd_, fd, connection->id, EPOLL_CTL_ADD)) {
      if (count == 0) perAddress_.erase(address);
      ::close(fd);
      continue;
    }
    ++count;
    connections_.emplace(connection->id, std::move(connection));
  }
  Arm(epollFd_, listenFd_, kListenerId, EPOLL_CTL_MOD);
}

void HttpListener::Serve(std::uint64_t id) {
  std::shared_ptr<Connection> connection;
  {
    std::lock_guard lock(mutex_);
    const auto it = connections_.find(id);
    if (it == connections_.end()) return;  // closed by the sweeper meanwhile
    connection = it->second;
    // Keeps the sweeper from closing the descriptor while this worker uses it. From here the other
    // fields are touched without the lock, except where Rearm hands the connection back.
    connection->busy = true;
  }
  Connection& c = *connection;
  if (c.draining) {
    if (Drain(c)) Rearm(c);
    else Close(id);
    return;
  }
  if (!ReadAvailable(c)) {
    Close(id);
    return;
  }
  // Loops because one read may bring several requests. Epoll would not report bytes already moved
  // into received, so they must be used up before waiting again.
  for (;;) {
    HttpRequest request;
    const auto outcome = parser_.Parse(c.received, request);
    if (outcome.result == HttpRequestParser::Result::Invalid) {
      if (!Answer(c, refusal_(outcome.status), false)) {
        Close(id);
        return;
      }
      ::shutdown(c.fd, SHUT_WR);
      c.draining = true;
      c.received.clear();
      // Restarts the clock so that the sweeper ends the drain after requestTimeout, even if the
      // client never stops sending.
      c.requestStarted = Clock::now();
      if (Drain(c)) Rearm(c);
      else Close(id);
      return;
    }
    // The partial request stays in received and requestStarted is kept, so further bytes do not
    // extend its deadline.
    if (outcome.result == HttpRequestParser::Result::NeedMore) {
      if (outcome.wantsContinue && !c.continueSent) {
        c.continueSent = true;
        if (!Send(c.fd, "HTTP/1.1 100 Continue\r\n\r\n", {})) {
          Close(id);
          return;
        }
      }
      Rearm(c);
      return;
    }
    c.received.erase(0, outcome.consumed);
    c.continueSent = false;
    c.requestStarted.reset();
    // Left-over bytes belong to the next request, whose time starts now and not while the previous
    // one was running.
    if (!c.received.empty()) c.requestStarted = Clock::now();
    request.remoteAddress = c.address;
    HttpAnswer answer;
    // An exception leaving a thread's function would end the whole process.
    try {
      answer = handler_(request);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Cloud listener: a request handler failed: ") + e.what());
      answer = refusal_(500);
    }
    if (!Answer(c, answer, request.keepAlive && !stopping_) || !request.keepAlive) {
      Close(id);
      return;
    }
  }
}

// Reads until the socket is empty or the buffer passes one request's limit. With the defaults that
// is 16384 + 1048576 + 4 = 1064964 bytes, which the last chunk can overshoot by less than 64 KiB.
bool HttpListener::ReadAvailable(Connection& c) {
  char chunk[kReadChunk];
  for (;;) {
    const ssize_t n = ::recv(c.fd, chunk, sizeof chunk, 0);
    if (n > 0) {
      // Only the first byte into an empty buffer starts the clock; later chunks leave it alone.
      if (c.received.empty()) c.requestStarted = Clock::now();
      c.received.append(chunk, static_cast<std::size_t>(n));
      // What is past one whole request waits in the socket until that request is answered.
      if (c.received.size() > options_.maxHeaderBytes + options_.maxBodyBytes + 4) return true;
      continue;
    }
    if (n == 0) return false;
    if (errno == EINTR) continue;
    return errno == EAGAIN || errno == EWOULDBLOCK;
  }
}

bool HttpListener::Drain(Connection& c) {
  char chunk[kReadChunk];
  for (;;) {
    const ssize_t n = ::recv(c.fd, chunk, sizeof chunk, 0);
    if (n > 0) continue;
    if (n == 0) return false;
    if (errno == EINTR) continue;
    return errno == EAGAIN || errno == EWOULDBLOCK;
  }
}

bool HttpListener::Send(int fd, const std::string& head, const std::string& body) {
  // One deadline for the whole answer, not per write, so a client reading a few bytes at a time
  // cannot hold the worker longer.
  const auto deadline = Clock::now() + options_.writeTimeout;
  std::size_t sent = 0;
  const std::size_t total = head.size() + body.size();
  while (sent < total) {
    iovec parts[2];
    int count = 0;
    if (sent < head.size()) {
      parts[count++] = {const_cast<char*>(head.data() + sent), head.size() - sent};
      if (!body.empty()) parts[count++] = {const_cast<char*>(body.data()), body.size()};
    } else {
      // With a 120-byte head and 300 bytes sent, the offset is 180 and the body goes on from
      // there.
      const std::size_t offset = sent - head.size();
      parts[count++] = {const_cast<char*>(body.data() + offset), body.size() - offset};
    }
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = static_cast<std::size_t>(count);
    // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that could
    // end the process.
    const ssize_t n = ::sendmsg(fd, &message, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd waiting{fd, POLLOUT, 0};
    if (::poll(&waiting, 1, static_cast<int>(left)) <= 0) return false;
  }
  return true;
}

bool HttpListener::Answer(Connection& c, const HttpAnswer& answer, bool keepAlive) {
  std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " " + Reason(answer.status) +
                     "\r\nContent-Type: " + answer.contentType +
                     "\r\nContent-Length: " + std::to_string(answer.body.size()) +
                     (keepAlive ? "\r\nConnection: keep-alive\r\n\r\n" : "\r\nConnection: close\r\n\r\n");
  return Send(c.fd, head, answer.body);
}

// Clearing busy and arming happen under one lock, so the sweeper cannot close the descriptor in
// between. Afterwards another worker may own the connection, so callers return without touching it
// again.
void HttpListener::Rearm(Connection& c) {
  std::lock_guard lock(mutex_);
  c.busy = false;
  if (!c.requestStarted) c.idleSince = Clock::now();
  if (!Arm(epollFd_, c.fd, c.id, EPOLL_CTL_MOD)) {
    const auto it = connections_.find(c.id);
    if (it != connections_.end()) CloseLocked(it);
  }
}

void HttpListener::Close(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  const auto it = connections_.find(id);
  if (it != connections_.end()) CloseLocked(it);
}

// The caller holds mutex_. Closing the descriptor also takes it out of the epoll set. The map
// entry goes last because c refers to what it owns.
void HttpListener::CloseLocked(std::unordered_map<std::uint64_t, std::shared_ptr<Connection>>::iterator it) {
  Connection& c = *it->second;
  ::close(c.fd);
  if (const auto count = perAddress_.find(c.address); count != perAddress_.end() && --count->second <= 0)
    perAddress_.erase(count);
  connections_.erase(it);
}

// Holds mutex_ except while waiting. An idle connection with the default keepAlive of 5000 ms goes
// at the first pass after that, about 200 ms later at most unless the lock is contended.
void HttpListener::Sweep() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    sweepCv_.wait_for(lock, kSweepEvery, [this] { return stopping_.load(); });
    if (stopping_) return;
    const auto now = Clock::now();
    for (auto it = connections_.begin(); it != connections_.end();) {
      const Connection& c = *it->second;
      // A started request is measured from its first byte, an idle connection from its last answer
      // or its accept.
      const bool late = c.requestStarted ? now - *c.requestStarted > options_.requestTimeout
                                         : now - c.idleSince > options_.keepAlive;
      // An "idle" connection whose request waits unread behind busy threads is not idle.
      int waiting = 0;
      const bool unread = !c.requestStarted && ::ioctl(c.fd, FIONREAD, &waiting) == 0 && waiting > 0;
      if (c.busy || !late || unread) {
        ++it;
        continue;
      }
      if (c.requestStarted && !c.draining) {
        // One try, never waiting: a client too slow to send is too slow to read as well.
        const HttpAnswer answer = refusal_(408);
        // refusal_ runs with mutex_ held here, so it must not call back into ConnectionCount or
        // Stop. For the same reason the send may not block: it would stall accepting and serving.
        const std::string text = "HTTP/1.1 408 Request Timeout\r\nContent-Type: " + answer.contentType +
                                 "\r\nContent-Length: " + std::to_string(answer.body.size()) +
                                 "\r\nConnection: close\r\n\r\n" + answer.body;
        [[maybe_unused]] const auto sent = ::send(c.fd, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      }
      // Taken before the erase, which invalidates only the erased element's iterator.
      const auto next = std::next(it);
      CloseLocked(it);
      it = next;
    }
  }
}

}  // namespace services
