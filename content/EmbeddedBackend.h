#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace services {
class CloudServer;
struct CloudServerSettings;
}  // namespace services

// The game backend started inside the client (the embedded default): an ephemeral loopback
// port, its SQLite file in the player's data folder, and the title data of content/data/title/
// loaded over whatever the file held before.
class EmbeddedBackend {
 public:
  EmbeddedBackend();
  ~EmbeddedBackend();
  EmbeddedBackend(const EmbeddedBackend&) = delete;
  EmbeddedBackend& operator=(const EmbeddedBackend&) = delete;

  // The settings the embedded backend runs with for a data folder.
  static services::CloudServerSettings SettingsFor(const std::filesystem::path& dataFolder);

  // False, with `error`, when the title data cannot be built or the server cannot start.
  bool Start(const services::CloudServerSettings& settings, std::string& error);
  bool Start(const std::filesystem::path& dataFolder, std::string& error);
  void Stop();
  std::string BaseUrl() const;
  int Port() const;

 private:
  std::unique_ptr<services::CloudServer> server_;
};
