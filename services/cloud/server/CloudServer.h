#pragma once

#include <memory>
#include <string>

#include "services/cloud/server/CloudServerSettings.h"

namespace services {

class CloudService;
class HttpTransport;
class OperatorApi;
class SqliteCloudStore;

// The game backend over HTTP: one POST path per operation plus the connectivity check.
// It runs inside the game client on an ephemeral loopback port (the embedded default) or
// as its own process through ashfang-server.
class CloudServer {
 public:
  explicit CloudServer(CloudServerSettings settings);
  ~CloudServer();
  CloudServer(const CloudServer&) = delete;
  CloudServer& operator=(const CloudServer&) = delete;

  // Opens the store (seeding title data into an empty one) and starts listening. Returns
  // the bound port, or 0 when the server could not start (the reason is logged).
  int Start();
  void Stop();
  bool IsRunning() const;
  int Port() const { return port_; }
  // "http://address:port" of the running server.
  std::string BaseUrl() const;
  // Open client connections now.
  int ConnectionCount() const;
  // Bytes that requests still arriving or running hold now.
  std::size_t RequestMemory() const;
  // The connection cap in force, and accepts that failed for want of descriptors.
  int MaxConnections() const;
  long AcceptFailures() const;

 private:
  CloudServerSettings settings_;
  std::unique_ptr<SqliteCloudStore> store_;
  std::unique_ptr<CloudService> service_;
  std::unique_ptr<OperatorApi> operator_;
  std::unique_ptr<HttpTransport> http_;
  int port_ = 0;
};

}  // namespace services
