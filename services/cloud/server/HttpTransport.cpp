#include "services/cloud/server/HttpTransport.h"

#include <sys/eventfd.h>
#include <sys/resource.h>
#include <unistd.h>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/Log.h"
#include "services/cloud/server/ConnectionRegistry.h"
#include "services/cloud/server/FairWorkPool.h"
#include "services/cloud/server/HttpConnection.h"
#include "services/cloud/server/MemoryBudget.h"

namespace services {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

// Descriptors kept for everything but client connections: the store's files, the log, the
// game's own sockets when the server runs inside it.
constexpr rlim_t kReservedDescriptors = 128;
// After an accept fails for want of descriptors, the next try waits: retrying at once spins,
// since the waiting connection stays in the queue.
constexpr std::size_t kBufferSlack = 4 * 1024;
// Bodies up to this size come out of a request's first reservation, with its head.
constexpr std::size_t kSmallBodyBytes = 8 * 1024;
constexpr auto kAcceptBackoff = std::chrono::milliseconds(50);

// The soft descriptor limit, raised as far as the hard one allows.
rlim_t RaiseDescriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
  if (limit.rlim_cur < limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  return limit.rlim_cur;
}

bool OutOfDescriptors(const boost::system::error_code& ec) {
  return ec == asio::error::no_descriptors || ec == asio::error::no_buffer_space || ec == asio::error::no_memory ||
         ec.value() == ENFILE;
}

std::string AddressOf(const tcp::endpoint& endpoint) {
  const asio::ip::address address = endpoint.address();
  if (address.is_v6() && address.to_v6().is_v4_mapped())
    return asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6()).to_string();
  return address.to_string();
}

}  // namespace

// Each socket thread runs a context of its own, and each connection stays on one of them:
// its reads, its writes and the answers handed back from the pool wake only that thread,
// and no thread takes work from another's queue.
//
// Answers come back through a queue of the loop's own and an event descriptor the socket
// thread waits on: a post into the context would wake that thread while the context's lock
// is still held, and the woken thread's first act is to wait for that lock.
struct HttpTransport::Io {
  struct Loop {
    asio::io_context context{1};
    asio::executor_work_guard<asio::io_context::executor_type> work{context.get_executor()};
    asio::posix::stream_descriptor signal{context};
    std::uint64_t signalCount = 0;
    std::mutex mutex;
    std::vector<std::function<void()>> handed;
    bool signalled = false;

    void WaitForHanded() {
      signal.async_read_some(asio::buffer(&signalCount, sizeof signalCount),
                             [this](const boost::system::error_code& ec, std::size_t) {
                               if (ec == asio::error::operation_aborted) return;
                               std::vector<std::function<void()>> jobs;
                               {
                                 std::lock_guard lock(mutex);
                                 jobs.swap(handed);
                                 signalled = false;
                               }
                               for (auto& job : jobs) job();
                               if (!ec) return WaitForHanded();
                               engine::Log::Error("Cloud transport: answers can no longer reach a socket thread: " +
                                                  ec.message());
                             });
    }
    void Hand(std::function<void()> job) {
      bool wake = false;
      {
        std::lock_guard lock(mutex);
        handed.push_back(std::move(job));
        wake = !signalled;
        signalled = true;
      }
      if (wake) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(signal.native_handle(), &one, sizeof one);
      }
    }
  };
  static std::vector<std::unique_ptr<Loop>> MakeLoops(int threads) {
    std::vector<std::unique_ptr<Loop>> loops;
    for (int i = 0; i < std::max(1, threads); ++i) loops.push_back(std::make_unique<Loop>());
    return loops;
  }
  explicit Io(int threads) : loops(MakeLoops(threads)) {}
  std::size_t Next() { return next++ % loops.size(); }

  std::vector<std::unique_ptr<Loop>> loops;
  std::size_t next = 0;  // the accepting context's own
  tcp::acceptor acceptor{loops.front()->context};
  asio::steady_timer backoff{loops.front()->context};
};

HttpTransport::HttpTransport(Options options, Handler handler, Refusal refusal)
    : options_(std::move(options)), handler_(std::move(handler)), refusal_(std::move(refusal)) {}

HttpTransport::~HttpTransport() { Stop(); }

int HttpTransport::Start(std::string& error) {
  if (running_) return io_->acceptor.local_endpoint().port();
  const rlim_t descriptors = RaiseDescriptorLimit();
  int maxConnections = std::max(1, options_.maxConnections);
  if (descriptors <= kReservedDescriptors + 1 ||
      static_cast<rlim_t>(maxConnections) > descriptors - kReservedDescriptors) {
    const int fitting = descriptors > kReservedDescriptors + 1 ? static_cast<int>(descriptors - kReservedDescriptors) : 1;
    engine::Log::Warning("Cloud transport: the descriptor limit (" + std::to_string(descriptors) +
                         ") holds only " + std::to_string(fitting) + " connections; the cap is lowered to that");
    maxConnections = fitting;
  }

  io_ = std::make_unique<Io>(options_.ioThreads);
  boost::system::error_code ec;
  tcp::resolver resolver(io_->loops.front()->context);
  const auto found = resolver.resolve(options_.address, std::to_string(options_.port),
                                      tcp::resolver::passive | tcp::resolver::numeric_service, ec);
  if (ec) {
    error = "cannot resolve " + options_.address + ": " + ec.message();
    io_.reset();
    return 0;
  }
  std::string why = "no address to listen on";
  for (const auto& entry : found) {
    tcp::acceptor& acceptor = io_->acceptor;
    boost::system::error_code step;
    acceptor.open(entry.endpoint().protocol(), step);
    // SO_REUSEADDR lets a restarted server bind past connections still closing; without
    // SO_REUSEPORT no second listener can take the same port.
    if (!step) acceptor.set_option(tcp::acceptor::reuse_address(true), step);
    if (!step) acceptor.bind(entry.endpoint(), step);
    if (!step) acceptor.listen(asio::socket_base::max_listen_connections, step);
    if (!step) break;
    why = step.message();
    boost::system::error_code ignored;
    acceptor.close(ignored);
  }
  if (!io_->acceptor.is_open()) {
    error = "cannot listen on " + options_.address + ":" + std::to_string(options_.port) + ": " + why;
    io_.reset();
    return 0;
  }
  const int port = io_->acceptor.local_endpoint().port();
  for (const auto& loop : io_->loops) {
    const int fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    boost::system::error_code assigned;
    if (fd >= 0) loop->signal.assign(fd, assigned);
    if (fd < 0 || assigned) {
      if (fd >= 0 && !loop->signal.is_open()) ::close(fd);
      error = "cannot make the socket threads' event descriptors";
      io_.reset();
      return 0;
    }
    loop->WaitForHanded();
  }

  budget_ = std::make_unique<MemoryBudget>(options_.maxRequestMemoryBytes);
  bodyHeadroom_ = std::min(static_cast<std::size_t>(maxConnections) * HeadReservation(), options_.maxRequestMemoryBytes / 2);
  registry_ = std::make_unique<ConnectionRegistry>(maxConnections, options_.maxConnectionsPerAddress);
  pool_ = std::make_unique<FairWorkPool>(options_.workThreads, options_.maxRunningPerParty);
  stopping_ = false;
  running_ = true;
  Accept();
  for (const auto& loop : io_->loops) ioThreads_.emplace_back([context = &loop->context] { context->run(); });
  return port;
}

void HttpTransport::Accept() {
  const std::size_t loop = io_->Next();
  io_->acceptor.async_accept(asio::make_strand(io_->loops[loop]->context), [this, loop](const boost::system::error_code& ec,
                                                                                      tcp::socket socket) {
    if (ec == asio::error::operation_aborted || !io_->acceptor.is_open()) return;
    if (ec) {
      if (!OutOfDescriptors(ec)) return Accept();
      ++acceptFailures_;
      io_->backoff.expires_after(kAcceptBackoff);
      io_->backoff.async_wait([this](const boost::system::error_code& waited) {
        if (!waited) Accept();
      });
      return;
    }
    boost::system::error_code peerError;
    const tcp::endpoint peer = socket.remote_endpoint(peerError);
    if (!peerError) std::make_shared<HttpConnection>(std::move(socket), AddressOf(peer), *this, loop)->Start();
    Accept();
  });
}

void HttpTransport::Stop() {
  if (!io_) return;
  stopping_ = true;
  for (const auto& loop : io_->loops) loop->context.stop();
  for (auto& thread : ioThreads_)
    if (thread.joinable()) thread.join();
  ioThreads_.clear();
  // Requests still running finish; their answers go nowhere.
  if (pool_) pool_->Stop();
  // The connections go with the handlers that hold them.
  io_.reset();
  pool_.reset();
  registry_.reset();
  budget_.reset();
  running_ = false;
}

std::size_t HttpTransport::ReadBufferBytes() const { return options_.maxHeaderBytes + kBufferSlack; }

std::size_t HttpTransport::HeadReservation() const { return ReadBufferBytes() + kSmallBodyBytes; }

int HttpTransport::ConnectionCount() const { return registry_ ? registry_->Count() : 0; }

std::size_t HttpTransport::RequestMemory() const { return budget_ ? budget_->Used() : 0; }

int HttpTransport::MaxConnections() const { return registry_ ? registry_->MaxConnections() : 0; }

HttpAnswer HttpTransport::Handle(const HttpRequest& request) const { return handler_(request); }

void HttpTransport::HandBack(std::size_t loop, std::function<void()> job) { io_->loops[loop]->Hand(std::move(job)); }

}  // namespace services
