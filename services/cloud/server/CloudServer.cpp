#include "services/cloud/server/CloudServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>

#include "engine/Log.h"
#include "services/cloud/CloudProtocol.h"
#include "services/cloud/server/CloudService.h"
#include "services/cloud/server/SqliteCloudStore.h"
#include "services/cloud/server/TitleDataFile.h"

namespace services {
namespace {

constexpr const char* kJson = "application/json";

// Answers for what the router itself refuses (unknown paths, oversized bodies), in the
// same error form as the operations' own.
CloudError RouterError(int status) {
  switch (status) {
    case 404: return CloudError::Make(CloudErrorCode::NotFound, "The backend has no such path");
    case 413: return CloudError::Make(CloudErrorCode::PayloadTooLarge, "The request body is too large");
    case 400: return CloudError::Make(CloudErrorCode::MalformedRequest, "The request is malformed");
    default:
      return CloudError::Make(status >= 500 ? CloudErrorCode::InternalError : CloudErrorCode::MalformedRequest,
                              "The request failed with HTTP status " + std::to_string(status));
  }
}

void SeedTitleData(CloudStore& store, const std::string& path) {
  if (path.empty()) return;
  bool empty = false;
  store.Run(CloudStore::Access::Read, [&](CloudStoreTransaction& tx) {
    empty = !tx.HasTitleData();
    return true;
  });
  if (!empty) return;
  std::string error;
  const auto data = TitleDataFile::Load(path, error);
  if (!data) {
    engine::Log::Warning("Cloud: no title data seeded: " + error);
    return;
  }
  const StoreStatus status = store.Run(CloudStore::Access::Write, [&](CloudStoreTransaction& tx) {
    if (tx.HasTitleData()) return false;
    tx.ReplaceTitleData(*data);
    return true;
  });
  if (status == StoreStatus::Committed)
    engine::Log::Info("Cloud: title data seeded with " + std::to_string(data->size()) + " keys");
}

}  // namespace

// The library listens with a backlog of 5, too short for a crowd of clients connecting at
// once: the connections past it stall for a second and then fail. Listening again on the
// bound socket widens the queue.
class CloudServer::HttpServer : public httplib::Server {
 public:
  void WidenBacklog(int backlog) { ::listen(svr_sock_, backlog); }
};

CloudServer::CloudServer(CloudServerSettings settings) : settings_(std::move(settings)) {}

CloudServer::~CloudServer() { Stop(); }

bool CloudServer::IsRunning() const { return http_ && http_->is_running(); }

std::string CloudServer::BaseUrl() const {
  const bool v6 = settings_.listenAddress.find(':') != std::string::npos;
  std::string host = settings_.listenAddress == "0.0.0.0" ? "127.0.0.1" : settings_.listenAddress;
  if (v6) host = host == "::" ? "[::1]" : "[" + host + "]";
  return "http://" + host + ":" + std::to_string(port_);
}

int CloudServer::Start() {
  if (IsRunning()) return port_;
  for (const auto& warning : settings_.InsecureChoices()) engine::Log::Warning("Cloud: insecure setting: " + warning);

  std::string error;
  store_ = SqliteCloudStore::Open(
      {settings_.databasePath, std::max(1, settings_.storeConnections), settings_.busyTimeoutMs}, error);
  if (!store_) {
    engine::Log::Error("Cloud: " + error);
    return 0;
  }
  SeedTitleData(*store_, settings_.titleDataPath);
  service_ = std::make_unique<CloudService>(settings_, *store_);

  http_ = std::make_unique<HttpServer>();
  HttpServer& http = *http_;
  const int threads = std::max(2, settings_.httpThreads);
  // The server owns the queue it is given and deletes it when it stops.
  http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
  http.set_tcp_nodelay(true);
  http.set_keep_alive_max_count(10000);
  http.set_keep_alive_timeout(5);
  http.set_read_timeout(5, 0);
  http.set_write_timeout(5, 0);
  http.set_payload_max_length(settings_.limits.maxBodyBytes);

  CloudService* service = service_.get();
  const std::string prefix(CloudProtocol::kOperationPrefix);
  http.Post(prefix + "([A-Za-z]+)", [service](const httplib::Request& request, httplib::Response& response) {
    const auto answer = service->Handle(request.matches[1].str(), request.body,
                                        request.get_header_value(std::string(CloudProtocol::kSessionHeader)),
                                        request.remote_addr,
                                        request.get_header_value(std::string(CloudProtocol::kTitleHeader)));
    response.status = answer.status;
    response.set_content(answer.body, kJson);
  });
  // The game posts this form with a JSON content type, so the body is read as a form
  // whatever the header says.
  http.Post(std::string(CloudProtocol::kConnectivityPath),
            [](const httplib::Request& request, httplib::Response& response) {
              httplib::Params form;
              httplib::detail::parse_query_text(request.body, form);
              const auto it = form.find("chk_conn");
              if (it != form.end() && it->second == "y") {
                response.set_content("200 OK", "text/plain");
              } else {
                response.status = 400;
                response.set_content("400 chk_conn=y expected", "text/plain");
              }
            });
  http.set_error_handler([](const httplib::Request&, httplib::Response& response) {
    if (!response.body.empty()) return;
    response.set_content(CloudService::ErrorAnswer(RouterError(response.status)).body, kJson);
  });
  http.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
    engine::Log::Error("Cloud: a request handler failed");
    response.status = 500;
    response.set_content(CloudService::ErrorAnswer(RouterError(500)).body, kJson);
  });

  if (settings_.port == 0) {
    port_ = http.bind_to_any_port(settings_.listenAddress);
  } else {
    port_ = http.bind_to_port(settings_.listenAddress, settings_.port) ? settings_.port : -1;
  }
  if (port_ <= 0) {
    engine::Log::Error("Cloud: cannot listen on " + settings_.listenAddress + ":" + std::to_string(settings_.port));
    port_ = 0;
    http_.reset();
    service_.reset();
    store_.reset();
    return 0;
  }
  http.WidenBacklog(SOMAXCONN);
  thread_ = std::thread([&http] { http.listen_after_bind(); });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!http.is_running() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  engine::Log::Info("Cloud: backend listening on " + BaseUrl());
  return port_;
}

void CloudServer::Stop() {
  if (http_) http_->stop();
  if (thread_.joinable()) thread_.join();
  http_.reset();
  service_.reset();
  store_.reset();
}

}  // namespace services
