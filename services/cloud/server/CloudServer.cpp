/*
 * Runs the game backend as an HTTP server, from opening the SQLite store to answering requests.
 * Start checks the secrets, opens and seeds the store, builds the operation service and the
 * operator API on top of it, and last starts the transport, whose handler routes POST requests by
 * path to one of them or to the connectivity check. The handler keeps raw pointers to both, so
 * Stop takes things down in the opposite order, transport first and store last. The helpers above
 * the class methods decode form bodies, lower-case header names and shape the router's own
 * refusals.
 */
#include "services/cloud/server/CloudServer.h"

#include <algorithm>
#include <chrono>
#include <string_view>

#include "engine/Log.h"
#include "services/cloud/CloudProtocol.h"
#include "services/cloud/server/AccountRules.h"
#include "services/cloud/server/CloudService.h"
#include "services/cloud/server/HttpTransport.h"
#include "services/cloud/server/OperatorApi.h"
#include "services/cloud/server/SqliteCloudStore.h"
#include "services/cloud/server/TitleDataFile.h"

namespace services {
namespace {

constexpr const char* kJson = "application/json";

// Answers for what the router itself refuses (unknown paths, oversized bodies), in the
// same error form as the operations' own.
CloudError RouterError(int status) {
  // Statuses without a case of their own keep their number in the text: 503 becomes an
  // InternalError that says "HTTP status 503", while 431 falls below 500 and becomes a
  // MalformedRequest.
  switch (status) {
    case 404: return CloudError::Make(CloudErrorCode::NotFound, "The backend has no such path");
    case 413: return CloudError::Make(CloudErrorCode::PayloadTooLarge, "The request body is too large");
    case 400: return CloudError::Make(CloudErrorCode::MalformedRequest, "The request is malformed");
    default:
      return CloudError::Make(status >= 500 ? CloudErrorCode::InternalError : CloudErrorCode::MalformedRequest,
                              "The request failed with HTTP status " + std::to_string(status));
  }
}

// Folds ASCII letters only, so the result does not depend on the process locale. HTTP header names
// are case-insensitive, and one spelling serves both the transport options and the lookups in the
// handler.
std::string LowerHeader(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return lower;
}
const std::string& SessionHeader() {
  // Built once, on first use; C++ guards the initialisation of a local static, so concurrent
  // requests can share the reference.
  static const std::string name = LowerHeader(CloudProtocol::kSessionHeader);
  return name;
}
const std::string& OperatorHeader() {
  static const std::string name = LowerHeader(OperatorApi::kSecretHeader);
  return name;
}

const std::string& TitleHeader() {
  static const std::string name = LowerHeader(CloudProtocol::kTitleHeader);
  return name;
}

// Returns -1 for anything but a hex digit, which FormDecode uses to tell a real escape from a
// stray percent sign.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Turns "a+b%21" into "a b!". An escape that is cut short or has a non-hex digit is kept as it
// stands, so "100%" stays "100%" and decoding never fails.
std::string FormDecode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out.push_back(' ');
    } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// The value of one field of an application/x-www-form-urlencoded body; empty when absent.
std::string FormValue(std::string_view body, std::string_view name) {
  // Walks the pairs from the left and returns the first whose decoded name matches. For
  // "chk_conn=y&x=1" the ampersand is at 10 and the equals sign at 8, which leaves "y". A name
  // without an equals sign gives an empty value, just like an absent one.
  while (!body.empty()) {
    const std::size_t amp = body.find('&');
    const std::string_view pair = body.substr(0, amp);
    const std::size_t eq = pair.find('=');
    if (FormDecode(pair.substr(0, eq)) == name)
      return eq == std::string_view::npos ? std::string() : FormDecode(pair.substr(eq + 1));
    if (amp == std::string_view::npos) break;
    body.remove_prefix(amp + 1);
  }
  return {};
}

// Fills a store that has no title data yet and leaves any other untouched, so later edits of the
// file do not reach a store that was already seeded. A missing or unreadable file is only a
// warning, and the server still starts.
void SeedTitleData(CloudStore& store, const std::string& path) {
  bool empty = false;
  store.Run(CloudStore::Access::Read, [&](CloudStoreTransaction& tx) {
    empty = !tx.HasTitleData();
    return true;
  });
  if (!empty) return;
  if (path.empty()) {
    engine::Log::Warning("Cloud: no title-data file is set; the backend starts without title data");
    return;
  }
  std::string error;
  const auto data = TitleDataFile::Load(path, error);
  if (!data) {
    engine::Log::Warning("Cloud: the backend starts without title data: " + error);
    return;
  }
  const StoreStatus status = store.Run(CloudStore::Access::Write, [&](CloudStoreTransaction& tx) {
    // Asked again inside the write transaction, because another user of the same database may have
    // seeded it since the read above. Returning false then keeps that data and skips the log line
    // below.
    if (tx.HasTitleData()) return false;
    tx.ReplaceTitleData(*data);
    return true;
  });
  if (status == StoreStatus::Committed)
    engine::Log::Info("Cloud: title data seeded with " + std::to_string(data->size()) + " keys");
}

}  // namespace

CloudServer::CloudServer(CloudServerSettings settings) : settings_(std::move(settings)) {}

// Stop also copes with a server that never started or was stopped before, since it tests the
// transport and resetting an empty pointer does nothing.
CloudServer::~CloudServer() { Stop(); }

// The transport exists only between a successful Start and Stop; outside that time this answers
// false and the counters below answer 0.
bool CloudServer::IsRunning() const { return http_ && http_->IsRunning(); }

int CloudServer::ConnectionCount() const { return http_ ? http_->ConnectionCount() : 0; }

std::size_t CloudServer::RequestMemory() const { return http_ ? http_->RequestMemory() : 0; }

int CloudServer::MaxConnections() const { return http_ ? http_->MaxConnections() : 0; }

long CloudServer::AcceptFailures() const { return http_ ? http_->AcceptFailures() : 0; }

std::string CloudServer::BaseUrl() const {
  const bool v6 = settings_.listenAddress.find(':') != std::string::npos;
  std::string host = settings_.listenAddress == "0.0.0.0" ? "127.0.0.1" : settings_.listenAddress;
  if (v6) host = host == "::" ? "[::1]" : "[" + host + "]";
  return "http://" + host + ":" + std::to_string(port_);
}

// A second call on a running server changes nothing and returns the port already bound.
int CloudServer::Start() {
  if (IsRunning()) return port_;
  for (const auto& warning : settings_.InsecureChoices()) engine::Log::Warning("Cloud: insecure setting: " + warning);

  // Checked here as well as in Apply, because settings can be filled in directly without passing
  // through Apply. It covers the operator secret too.
  if (const std::string problem = settings_.TicketSecretProblem(); !problem.empty()) {
    engine::Log::Error("Cloud: " + problem);
    return 0;
  }
  std::string error;
  store_ = SqliteCloudStore::Open(
      {settings_.databasePath, std::max(1, settings_.storeConnections), settings_.busyTimeoutMs}, error);
  if (!store_) {
    engine::Log::Error("Cloud: " + error);
    return 0;
  }
  SeedTitleData(*store_, settings_.titleDataPath);
  // Runs before the service exists, so that no request looks up a name by a key made under an
  // older rule.
  if (const int rekeyed = store_->RekeyNames(&AccountRules::NameKey); rekeyed > 0)
    engine::Log::Info("Cloud: " + std::to_string(rekeyed) + " stored name keys follow the look-alike rule now");
  service_ = std::make_unique<CloudService>(settings_, *store_);

  // Counts and times from the settings are raised to a workable minimum here, so a 0 in a file
  // becomes 1. With the defaults the worker pool is max(16, 4 + 8 + 4) = 16 threads; letting 20
  // logins wait instead of 8 would make it 28.
  HttpTransport::Options options;
  options.address = settings_.listenAddress;
  options.port = settings_.port;
  options.ioThreads = std::max(1, settings_.ioThreads);
  // Threads waiting on a password hash must leave others for the rest of the requests.
  options.workThreads = std::max(settings_.httpThreads,
                                 settings_.maxConcurrentPasswordHashes + settings_.maxWaitingPasswordHashes + 4);
  options.maxRunningPerParty = std::max(1, settings_.maxRequestsPerAccount);
  options.partyHeader = SessionHeader();
  options.requestTimeout = std::chrono::seconds(std::max(1, settings_.requestTimeoutSeconds));
  options.keepAlive = std::chrono::seconds(std::max(1, settings_.keepAliveSeconds));
  options.writeTimeout = std::chrono::seconds(std::max(1, settings_.writeTimeoutSeconds));
  options.maxConnections = std::max(1, settings_.maxConnections);
  options.maxConnectionsPerAddress = std::max(1, settings_.maxConnectionsPerAddress);
  options.maxHeaderBytes = std::max<std::size_t>(1024, settings_.maxHeaderBytes);
  options.maxBodyBytes = settings_.limits.maxBodyBytes;
  options.maxRequestMemoryBytes = settings_.maxRequestMemoryBytes;

  operator_ = std::make_unique<OperatorApi>(settings_.operatorSecret, *store_);
  // The handler captures plain pointers while the members keep ownership, so both objects have to
  // outlive the transport.
  CloudService* service = service_.get();
  const OperatorApi* operators = operator_.get();
  // Shared by the handler and the transport, so a refusal from either has the same JSON form. The
  // status passed in is the one sent.
  const auto refusal = [](int status) {
    return HttpAnswer{status, kJson, CloudService::ErrorAnswer(RouterError(status)).body};
  };
  http_ = std::make_unique<HttpTransport>(
      options,
      [service, operators, refusal](const HttpRequest& request) {
        const std::string_view prefix = CloudProtocol::kOperationPrefix;
        // Any other method gets 404, even on a path that exists.
        if (request.method != "POST") return refusal(404);
        if (request.path == CloudProtocol::kConnectivityPath) {
          // The game posts this form with a JSON content type, so the body is read as a
          // form whatever the header says.
          if (FormValue(request.body, "chk_conn") == "y") return HttpAnswer{200, "text/plain", "200 OK"};
          return HttpAnswer{400, "text/plain", "400 chk_conn=y expected"};
        }
        // With the operator commands off, such a path gets no special answer and goes through the
        // ordinary checks below.
        if (request.path.starts_with(OperatorApi::kPrefix) && operators->Enabled()) {
          const std::string command = request.path.substr(OperatorApi::kPrefix.size());
          auto answer = operators->Handle(command, request.body, request.Header(OperatorHeader()));
          return HttpAnswer{answer.status, kJson, std::move(answer.body)};
        }
        if (!request.path.starts_with(prefix)) return refusal(404);
        const std::string operation = request.path.substr(prefix.size());
        // Only ASCII letters may follow the prefix, so an empty name or one with a slash, digit or
        // dot is refused before it reaches the service.
        if (operation.empty() || !std::all_of(operation.begin(), operation.end(), [](char c) {
              return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            }))
          return refusal(404);
        auto answer = service->Handle(operation, request.body, request.Header(SessionHeader()),
                                      request.remoteAddress, request.Header(TitleHeader()));
        return HttpAnswer{answer.status, kJson, std::move(answer.body)};
      },
      refusal);
  // With port 0 in the settings the system picks a free one, so the port kept here is the one
  // really bound, not the one asked for.
  port_ = http_->Start(error);
  if (port_ <= 0) {
    engine::Log::Error("Cloud: " + error);
    port_ = 0;
    http_.reset();
    service_.reset();
    store_.reset();
    return 0;
  }
  engine::Log::Info("Cloud: backend listening on " + BaseUrl());
  return port_;
}

// The transport is stopped before anything its handler points to is destroyed, and the store goes
// last because the service and the operator API were built on a reference to it. Resetting the
// store earlier would leave them with a dangling one.
void CloudServer::Stop() {
  if (http_) http_->Stop();
  http_.reset();
  operator_.reset();
  service_.reset();
  store_.reset();
}

}  // namespace services
