#include "content/EmbeddedBackend.h"

#include "backend/CloudManager.h"
#include <fstream>

#include "content/TitleDataBuilder.h"
#include "services/cloud/server/CloudServer.h"
#include "services/cloud/server/CloudServerSettings.h"
#include "services/cloud/server/OperatorCommands.h"
#include "services/cloud/server/SqliteCloudStore.h"
#include "services/common/Crypto.h"

namespace {

// The embedded backend's own ticket secret: made at random on first use and kept, readable by
// the player only, beside its database, so that tickets stay good across restarts and no one
// else knows it.
std::string KeptSecret(const std::filesystem::path& file) {
  namespace fs = std::filesystem;
  {
    std::ifstream in(file, std::ios::binary);
    std::string secret;
    if (in && std::getline(in, secret) && secret.size() >= 32) return secret;
  }
  const std::string secret = services::Crypto::RandomToken(32);
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  const fs::path temporary = file.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    fs::permissions(temporary, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
    out << secret << "\n";
    if (!out.flush()) return secret;
  }
  fs::rename(temporary, file, ec);
  return secret;
}

}  // namespace

EmbeddedBackend::EmbeddedBackend() = default;
EmbeddedBackend::~EmbeddedBackend() { Stop(); }

services::CloudServerSettings EmbeddedBackend::SettingsFor(const std::filesystem::path& dataFolder) {
  services::CloudServerSettings settings = services::CloudServerSettings::Defaults();
  settings.listenAddress = "127.0.0.1";
  settings.port = 0;
  settings.databasePath = (dataFolder / "cloud.db").string();
  settings.titleDataPath = (dataFolder / "title_data.json").string();
  settings.outboxPath = (dataFolder / "outbox").string();
  settings.titleId = CloudManager::TitleId();
  settings.ticketSecret = KeptSecret(dataFolder / "cloud_ticket_secret");
  // One player on one machine: a handful of threads is plenty.
  settings.httpThreads = 8;
  settings.storeConnections = 4;
  return settings;
}

bool EmbeddedBackend::Start(const std::filesystem::path& dataFolder, std::string& error) {
  return Start(SettingsFor(dataFolder), error);
}

bool EmbeddedBackend::Start(const services::CloudServerSettings& settings, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(settings.databasePath).parent_path(), ec);
  if (!TitleDataBuilder::Write(TitleDataBuilder::DefaultFolder(), settings.titleDataPath, error)) return false;
  server_ = std::make_unique<services::CloudServer>(settings);
  if (server_->Start() == 0) {
    server_.reset();
    error = "the embedded backend could not start";
    return false;
  }
  // A backend file from an earlier run keeps its title data; the game's content is newer.
  const auto store = services::SqliteCloudStore::Open({settings.databasePath, 1, 5000}, error);
  if (!store) return false;
  const auto outcome = services::OperatorCommands::ReloadTitleData(*store, settings.titleDataPath);
  if (!outcome.ok) {
    error = outcome.message;
    return false;
  }
  return true;
}

void EmbeddedBackend::Stop() {
  if (server_) server_->Stop();
  server_.reset();
}

std::string EmbeddedBackend::BaseUrl() const { return server_ ? server_->BaseUrl() : std::string(); }

int EmbeddedBackend::Port() const { return server_ ? server_->Port() : 0; }
