/*
 * Runs a real CloudServer inside the test process, with its database and outbox in a temporary
 * folder, and gives tests short ways to call it over HTTP. SetUp builds cheap settings, lets a
 * fixture change them through Configure, and then starts the server. The request helpers stack:
 * FunctionResult goes through Function, Call and Post down to PostRaw, which adds the headers and
 * turns the answer into a Reply. The server's time comes from the fixture's atomic clock, so a
 * test can move it while the server runs.
 */
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "services/cloud/CloudClient.h"
#include "services/cloud/CloudProtocol.h"
#include "services/cloud/server/CloudServer.h"
#include "services/cloud/server/CloudServerSettings.h"
#include "services/cloud/server/SqliteCloudStore.h"
#include "services/common/Crypto.h"

namespace services::test {

using Json = nlohmann::json;

// An empty variable counts as unset. The fallback climbs four levels from this header: cloud,
// services, tests, then the source root. If the compiler was given a relative path, the result is
// relative too and holds only from the same working directory.
inline std::filesystem::path SourceDir() {
  if (const char* dir = std::getenv("ASHFANG_SOURCE_DIR"); dir && *dir) return dir;
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
}

inline std::string TestTitleData() { return (SourceDir() / "tests/services/cloud/data/title_data.json").string(); }

inline std::int64_t RealNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// A folder of its own under the system's temporary folder, removed afterwards.
class TempFolder {
 public:
  // The random suffix keeps test programs that run side by side out of each other's folders.
  TempFolder() : path_(std::filesystem::temp_directory_path() / ("ashfang-cloud-" + Crypto::ToHex(Crypto::RandomBytes(6)))) {
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    // With an error_code a failed removal does not throw, which in a destructor would end the
    // program; the folder is then left behind.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the folder while the other object still uses it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Cheap password hashes and loose throttling, so that tests run quickly; the clock is the
// test's to move.
inline CloudServerSettings TestSettings(const TempFolder& folder, std::atomic<std::int64_t>* clock) {
  CloudServerSettings s = CloudServerSettings::Defaults();
  s.databasePath = folder.File("cloud.db");
  s.titleDataPath = TestTitleData();
  s.outboxPath = folder.File("outbox");
  s.passwordOpsLimit = 1;
  s.passwordMemLimit = 8192;
  s.httpThreads = 24;
  s.storeConnections = 4;
  s.throttle.attemptsPerAddress = 100000;
  // Scores follow the experience at once; the bound on their growth has its own test.
  s.limits.maxScorePerHour = 0;
  // The lambda keeps the pointer and loads it on each call, so the atomic must outlive the server.
  // With null the default clock stays.
  if (clock) s.clock = [clock] { return clock->load(); };
  return s;
}

// One HTTP answer. When no answer came, status is -1 and body is null.
struct Reply {
  int status = 0;
  Json body;

  // A 200 is a success whatever the body holds. An answer without an error object gives -1, so a
  // test that expects 0 also fails on a dead connection.
  int Code() const {
    if (status == 200) return 0;
    return body.is_object() && body.contains("error") ? body["error"].value("code", -1) : -1;
  }
  // Null when the member is missing; value() throws on null, so Guest and Registered stop there
  // after a failed login.
  Json Data() const { return body.is_object() && body.contains("data") ? body["data"] : Json(); }
  Json Error() const { return body.is_object() && body.contains("error") ? body["error"] : Json(); }
};

struct Player {
  std::string id;
  std::string ticket;
};

// A real backend on a loopback port, with a raw HTTP client for table tests.
class CloudTest : public ::testing::Test {
 protected:
  // Tests adjust the settings here before the server starts.
  virtual void Configure(CloudServerSettings&) {}

  void SetUp() override {
    settings_ = TestSettings(folder_, &clock_);
    Configure(settings_);
    StartServer();
  }

  void StartServer() {
    server_ = std::make_unique<CloudServer>(settings_);
    // A failed start returns here, before a client is made for a server that does not listen.
    ASSERT_GT(server_->Start(), 0);
    http_ = std::make_unique<httplib::Client>(server_->BaseUrl());
    http_->set_read_timeout(10, 0);
  }

  void StopServer() {
    // The client goes before the server it talks to. The settings and folder stay, so a later
    // StartServer opens the same database file.
    http_.reset();
    server_.reset();
  }

  Reply PostRaw(const std::string& path, const std::string& body, const std::string& ticket = "",
                const std::string& contentType = "application/json") {
    httplib::Headers headers;
    if (!ticket.empty()) headers.emplace(std::string(CloudProtocol::kSessionHeader), ticket);
    if (!settings_.titleId.empty()) headers.emplace(std::string(CloudProtocol::kTitleHeader), settings_.titleId);
    const auto result = http_->Post(path, headers, body, contentType);
    if (!result) return {-1, Json()};
    // Exceptions are off: a body that is no JSON becomes a discarded value, which the is_object
    // checks in Reply turn away.
    return {result->status, Json::parse(result->body, nullptr, false)};
  }

  Reply Post(std::string_view operation, const Json& body, const std::string& ticket = "") {
    return PostRaw(std::string(CloudProtocol::kOperationPrefix) + std::string(operation), body.dump(), ticket);
  }

  Reply Call(const Player& player, std::string_view operation, const Json& body = Json::object()) {
    return Post(operation, body, player.ticket);
  }

  Reply Function(const Player& player, const std::string& name, const Json& parameter = Json::object()) {
    return Call(player, CloudProtocol::kExecuteFunction, {{"functionName", name}, {"functionParameter", parameter}});
  }

  // The function's "result" member, or null when the call failed.
  Json FunctionResult(const Player& player, const std::string& name, const Json& parameter = Json::object()) {
    const Reply reply = Function(player, name, parameter);
    // ASSERT needs a void function, so the failure is only recorded and the caller goes on with
    // null.
    EXPECT_EQ(reply.Code(), 0) << name << ": " << reply.body.dump();
    return reply.Code() == 0 ? reply.Data()["functionResult"]["result"] : Json();
  }

  Player Guest(const std::string& customId, const std::string& displayName = "") {
    // The same customId logs in to the same account again, which lets a test write through one
    // client and read through another.
    const Reply reply = Post(CloudProtocol::kLoginWithCustomId, {{"customId", customId}, {"createAccount", true}});
    EXPECT_EQ(reply.Code(), 0) << reply.body.dump();
    Player player{reply.Data().value("playerId", ""), reply.Data().value("sessionTicket", "")};
    if (!displayName.empty()) {
      const Reply named = Call(player, CloudProtocol::kUpdateUserTitleDisplayName, {{"displayName", displayName}});
      EXPECT_EQ(named.Code(), 0) << named.body.dump();
    }
    return player;
  }

  Player Registered(const std::string& name, const std::string& email, const std::string& password) {
    const Reply reply =
        Post(CloudProtocol::kRegister, {{"displayName", name}, {"email", email}, {"password", password}});
    EXPECT_EQ(reply.Code(), 0) << reply.body.dump();
    return {reply.Data().value("playerId", ""), reply.Data().value("sessionTicket", "")};
  }

  Json SocialData(const Player& player) { return FunctionResult(player, "getSocialData")["Data"]; }

  // A second handle on the server's file, as an operator's process would open it.
  std::unique_ptr<SqliteCloudStore> OperatorStore() {
    std::string error;
    auto store = SqliteCloudStore::Open({settings_.databasePath, 1, 5000}, error);
    EXPECT_TRUE(store) << error;
    return store;
  }

  void Advance(std::int64_t seconds) { clock_ += seconds; }

  // Declared first and so destroyed last, after the server that has files open in it.
  TempFolder folder_;
  // Starts at the real time and stands still until Advance is called. Server threads read it while
  // the test writes, hence the atomic.
  std::atomic<std::int64_t> clock_{RealNow()};
  CloudServerSettings settings_;
  std::unique_ptr<CloudServer> server_;
  std::unique_ptr<httplib::Client> http_;
};

// Runs the client's queued handlers until `done` holds or five seconds pass.
template <class Predicate>
bool PollUntil(CloudClient& client, Predicate done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    // Sleeps only when no handler ran, so a filled queue is worked off without pauses. Handlers
    // run on the calling thread and can share plain variables with `done`.
    if (client.Poll() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace services::test
