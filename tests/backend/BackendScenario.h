/*
 * Runs the headless client and a real backend in one process and lets a test look at both. A test
 * calls StartBackend, may put a FaultyProxy in front of it, and then calls StartClient, which
 * connects to the proxy if there is one. The client moves only while the test steps frames, as
 * RunUntil and ReachMenu do, whereas backend and proxy answer on threads of their own, so whatever
 * depends on an answer has to be waited for. Clients from RawClient go straight to the backend,
 * past the proxy's counts and faults.
 */
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/CloudBackend.h"
#include "backend/CloudManager.h"
#include "backend/TitleKeys.h"
#include "backend/UIUserAccountManager.h"
#include "backend/Upgrade.h"
#include "content/Content.h"
#include "content/EmbeddedBackend.h"
#include "core/text/LocMan.h"
#include "core/save/SaveManager.h"
#include "engine/Application.h"
#include "engine/Culture.h"
#include "engine/GameObject.h"
#include "engine/ObscuredPrefs.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "engine/TestDriver.h"
#include "frontend/MenuManager.h"
#include "frontend/PopupManager.h"
#include "missions/LevelManager.h"
#include "services/cloud/CloudClient.h"
#include "services/cloud/CloudProtocol.h"
#include "services/cloud/server/CloudServerSettings.h"
#include "services/cloud/server/OperatorCommands.h"
#include "services/cloud/server/SqliteCloudStore.h"
#include "social/AnalyticsManager.h"
#include "social/BackendFrontLocal.h"
#include "ui/UILabel.h"
#include "ui/UiDriver.h"

namespace backend_test {

using Json = nlohmann::json;

// The process id keeps test processes running side by side apart, the counter the fixtures within
// one: process 4711 gets names ending in -4711-0, then -4711-1. The folder itself is not created
// here.
inline std::filesystem::path TempPath() {
  static std::atomic<int> counter{0};
  return std::filesystem::temp_directory_path() /
         ("ashfang-backend-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
}

// Stands between the game and the backend, forwarding every request, fails the calls it is
// told to fail with the backend's own error form, and holds back the answers it is told to
// hold until the test releases them, so that an answer arrives late every time.
class FaultyProxy {
 public:
  explicit FaultyProxy(std::string backendUrl) : backend_(std::move(backendUrl)) {
    server_.Post(R"(/client/([A-Za-z]+))", [this](const httplib::Request& request, httplib::Response& response) {
      const std::string operation = request.matches[1].str();
      bool fail = false;
      bool hold = false;
      {
        // Handlers run on the server's own threads. The lock covers the decision only; forwarding
        // happens without it, so a slow answer blocks neither other calls nor the test's
        // questions.
        std::lock_guard lock(mutex_);
        // Failed calls are counted too, so the numbers in the rules refer to calls received, not
        // to calls answered by the backend.
        const int call = ++calls_[operation];
        const auto rule = failAt_.find(operation);
        // Fails a run of calls: after 2 calls, FailNth(operation, 1, 6) sets the start to 3, so
        // calls 3 to 8 fail and the 9th is forwarded.
        fail = rule != failAt_.end() && call >= rule->second && call < rule->second + failCount_[operation];
        const auto held = holdAt_.find(operation);
        hold = held != holdAt_.end() && held->second == call;
        if (operation == "UpdateUserData") {
          // Parsing without exceptions turns a malformed body into a value that is no object,
          // which is recorded as -1 instead of throwing inside the handler.
          const Json body = Json::parse(request.body, nullptr, false);
          updateSizes_.push_back(body.is_object() && body.contains("data") ? static_cast<int>(body["data"].size()) : -1);
          if (fail) ++failedUpdates_;
        }
      }
      // A failed call is answered here and never forwarded, so the backend's data stays as it was.
      if (fail) {
        response.status = 500;
        response.set_content(R"({"error":{"code":1500,"name":"InternalError","message":"injected failure"}})",
                             "application/json");
        return;
      }
      // A client for each request, since several handlers may forward at the same time.
      httplib::Client client(backend_);
      client.set_read_timeout(10, 0);
      httplib::Headers headers;
      // Only these two headers are passed on. A further header the backend comes to depend on has
      // to be added here, or calls through the proxy will lack it.
      for (const auto* name : {"X-Ashfang-Session", "X-Ashfang-Title"})
        if (request.has_header(name)) headers.emplace(name, request.get_header_value(name));
      const auto answer = client.Post(request.path, headers, request.body, "application/json");
      if (!answer) {
        response.status = 502;
        return;
      }
      // The wait gives the mutex up, so Holding and Release can get in meanwhile. It ends at once
      // if Release came before the answer did, and after 20 seconds in any case.
      if (hold) {
        std::unique_lock lock(mutex_);
        ++holding_;
        released_.wait_for(lock, std::chrono::seconds(20), [this] { return release_; });
        --holding_;
      }
      response.status = answer->status;
      response.set_content(answer->body, "application/json");
    });
    // The port is known before the thread starts listening, and the loop below waits until the
    // server runs, so Url() can be used as soon as the constructor returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Held handlers are released first, because stopping the server has to wait for them, which
  // could otherwise take the rest of their 20 seconds.
  ~FaultyProxy() {
    Release();
    server_.stop();
    thread_.join();
  }

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Fails the n-th call of the operation counted from now on.
  void FailNth(const std::string& operation, int n, int count = 1) {
    std::lock_guard lock(mutex_);
    // Stored as an absolute call number, so calls made before this do not count: n = 1 is the very
    // next one. A new rule replaces the operation's earlier one.
    failAt_[operation] = calls_[operation] + n;
    failCount_[operation] = count;
    // Sizes are recorded afresh from here on, so a test can compare the whole list; the total of
    // failed updates goes on.
    if (operation == "UpdateUserData") updateSizes_.clear();
  }
  // Holds the answer of the n-th call of the operation counted from now on until Release();
  // the backend has handled the call by then.
  void HoldNth(const std::string& operation, int n) {
    std::lock_guard lock(mutex_);
    holdAt_[operation] = calls_[operation] + n;
    // Release leaves the flag set, so without this reset a second hold would let its answer
    // through at once. The flag is shared by all operations: one Release frees every held answer.
    release_ = false;
  }
  void Release() {
    {
      std::lock_guard lock(mutex_);
      release_ = true;
    }
    released_.notify_all();
  }
  // Answers held back now.
  int Holding() const {
    std::lock_guard lock(mutex_);
    return holding_;
  }
  std::vector<int> UpdateSizes() const {
    std::lock_guard lock(mutex_);
    return updateSizes_;
  }
  int FailedUpdates() const {
    std::lock_guard lock(mutex_);
    return failedUpdates_;
  }
  int Calls(const std::string& operation) const {
    std::lock_guard lock(mutex_);
    const auto it = calls_.find(operation);
    return it == calls_.end() ? 0 : it->second;
  }

 private:
  std::string backend_;
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  // Guards the counters, rules and flags below, which the handler threads and the test thread both
  // use; mutable so that the const readers can lock it.
  mutable std::mutex mutex_;
  std::map<std::string, int> calls_;
  std::map<std::string, int> failAt_;
  std::map<std::string, int> failCount_;
  std::map<std::string, int> holdAt_;
  std::condition_variable released_;
  bool release_ = false;
  int holding_ = 0;
  // The number of entries in the data of each UpdateUserData call, failed ones included, in order
  // of arrival; -1 for a body without data.
  std::vector<int> updateSizes_;
  int failedUpdates_ = 0;
};

// The headless client on a real backend on loopback: the embedded backend with the game's
// title data, a data folder of its own, the first scene loaded by the test.
class BackendScenario : public ::testing::Test {
 protected:
  // The process-wide state (application, settings, save store, title keys, cultures, ...) has
  // been reset by the test runner before this.
  void SetUp() override {
    // The data path points to this test's own folder before anything is loaded, so no test sees
    // another's preferences or save.
    engine::Application::SetPersistentDataPath(folder_ / "player");
    std::filesystem::create_directories(folder_ / "player");
    ASSERT_TRUE(engine::Settings::LoadFile(std::filesystem::path(engine::Resources::ContentRoot()) / "data/settings.json"));
    ASSERT_TRUE(SaveManager::LoadSettings());
    RegisterContent();
  }

  // The client goes first because it talks to the proxy, and the proxy before the backend it
  // forwards to. The folder goes last, as the backend keeps its data in it; the error code keeps a
  // failed removal from throwing. It runs even when SetUp has failed.
  void TearDown() override {
    StopClient();
    proxy_.reset();
    backend_.Stop();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }

  // Low hashing costs keep registrations and logins quick. The limit per address is high because
  // all clients here share the loopback address, so their logins add up.
  services::CloudServerSettings ServerSettings() {
    services::CloudServerSettings s = EmbeddedBackend::SettingsFor(folder_ / "server");
    s.passwordOpsLimit = 1;
    s.passwordMemLimit = 8192;
    s.throttle.attemptsPerAddress = 100000;
    return s;
  }

  void StartBackend() {
    // Kept in the fixture because Ban opens the same database through it and a restart reuses it.
    // A failed ASSERT leaves this function only; the calling test goes on.
    settings_ = ServerSettings();
    std::string error;
    ASSERT_TRUE(backend_.Start(settings_, error)) << error;
  }
  std::string BackendUrl() const { return backend_.BaseUrl(); }

  // A process start of the client: a fresh engine on the same data folder.
  void StartClient(const std::string& url, engine::EngineOptions options = engine::TestDriver::DeterministicOptions()) {
    // The address and the hooks have to be in place before the scene loads at the end. Call
    // StopClient before a second start: the assignment below would otherwise build the new driver
    // while the old one is still alive.
    CloudBackend::Connect(url);
    driver_ = std::make_unique<engine::TestDriver>(options);
    InstallGameHooks();
    BackendFrontLocal::Install();
    ui_ = std::make_unique<ui::UiDriver>(*driver_);
    ASSERT_TRUE(driver_->LoadScene("LoadMainScene"));
  }
  void StartClient() { StartClient(proxy_ ? proxy_->Url() : BackendUrl()); }

  void StopClient() {
    // The interface driver refers to the engine driver, so it has to go before it.
    ui_.reset();
    driver_.reset();
    CloudBackend::Disconnect();
  }

  // Steps frames until the predicate holds or the wall-clock time-out passes; the backend
  // answers on its own threads meanwhile.
  bool RunUntil(const std::function<bool()>& done, double wallSeconds = 15.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    // The condition is asked before the first frame, so one that already holds costs no game time.
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      driver_->Frames(1);
      // Gives the backend real time to answer. Without it the game's clock would race ahead: 60
      // frames are a second of game time and could pass in almost no wall time.
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return true;
  }

  CloudManager* Cloud() const { return CloudManager::Live(); }

  // In the main menu, with its first save pushed and nothing left to send; otherwise what is
  // missing.
  ::testing::AssertionResult Settled() const {
    // Collects every reason instead of stopping at the first, so that a time-out reports the whole
    // state at once.
    const CloudManager* cloud = CloudManager::Live();
    const MenuManager* menu = engine::FindObjectOfType<MenuManager>();
    std::string missing;
    if (!LevelManager::IsMainMenu()) missing += " not in the main menu (" + LevelManager::GetActiveScene() + ");";
    if (!cloud) missing += " no live backend client;";
    if (!menu) missing += " no menu manager;";
    if (menu && !menu->CurrentPlayer) missing += " no player record;";
    if (cloud && cloud->isSendingData) missing += " a push is in flight;";
    if (cloud && cloud->IsLoadingScene) missing += " a scene is loading;";
    if (SaveManager::HasModifiedKeys()) {
      missing += " keys wait to be pushed:";
      for (const std::string& key : SaveManager::ModifiedKeys()) missing += " " + key;
      missing += ";";
    }
    if (missing.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not settled:" << missing;
  }
  // Settled, and still settled after a further second of game time.
  ::testing::AssertionResult ReachMenu(double wallSeconds = 20.0) {
    if (!RunUntil([this] { return bool(Settled()); }, wallSeconds)) return Settled();
    // The first settled moment may be a gap between two steps of the start-up; a push or scene
    // change begun within these 60 frames is waited for below.
    driver_->Frames(60);
    if (!RunUntil([this] { return bool(Settled()); })) return Settled();
    return ::testing::AssertionSuccess();
  }

  bool Shown(const std::string& path) const { return ui_->IsShown(path); }
  // A missing label gives a text that no message equals, so the comparison fails and shows it.
  std::string Label(const std::string& path) const { return ui_->LabelText(path).value_or("<none>"); }

  static std::string Pref(std::string_view key) {
    // The key is set at every access, since tests store logins before StartClient, when no client
    // can have set it yet.
    engine::ObscuredPrefs::SetCryptoKey(SaveManager::SaveKey());
    return engine::ObscuredPrefs::GetString(key);
  }
  static void SetPref(std::string_view key, std::string_view value) {
    engine::ObscuredPrefs::SetCryptoKey(SaveManager::SaveKey());
    engine::ObscuredPrefs::SetString(key, value);
  }

  // ---- The backend's side, through a client of its own ----

  template <class Start>
  static bool Await(services::CloudClient& client, Start start) {
    bool done = false;
    start(done);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done && std::chrono::steady_clock::now() < deadline)
      if (client.Poll() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done;
  }

  std::unique_ptr<services::CloudClient> RawClient() {
    auto client = std::make_unique<services::CloudClient>(BackendUrl());
    client->SetTitleId(CloudManager::TitleId());
    // Shorter than the 10 seconds of Await, so a request without an answer ends in its error
    // callback while Await is still polling.
    client->SetRequestTimeout(std::chrono::milliseconds(5000));
    return client;
  }

  // Logs in with the id the guest login uses; the error code, 0 on success.
  int LoginGuest(services::CloudClient& client, const std::string& id, bool create = false) {
    // Stays -1 if no callback came at all, which differs from both success and the backend's
    // codes.
    int code = -1;
    Await(client, [&](bool& done) {
      client.LoginWithCustomId(
          id, create, [&](const services::LoginResult&) { code = 0, done = true; },
          [&](const services::CloudError& e) { code = e.code, done = true; });
    });
    return code;
  }
  // Registers through a client of its own, so no other client's session changes. A refusal is
  // recorded as a test failure and the id comes back empty.
  std::string Register(const std::string& name, const std::string& email, const std::string& password) {
    auto client = RawClient();
    std::string id;
    Await(*client, [&](bool& done) {
      client->Register(
          name, email, password, [&](const services::LoginResult& r) { id = r.playerId, done = true; },
          [&](const services::CloudError& e) { ADD_FAILURE() << e.message, done = true; });
    });
    return id;
  }
  // The login token of an e-mail login that asks to be remembered, as the game's own does.
  std::string RememberedToken(const std::string& email, const std::string& password) {
    auto client = RawClient();
    std::string token;
    Await(*client, [&](bool& done) {
      client->LoginWithEmail(
          email, password, true, [&](const services::LoginResult& r) { token = r.loginToken, done = true; },
          [&](const services::CloudError& e) { ADD_FAILURE() << e.message, done = true; });
    });
    return token;
  }
  // Needs a client that has logged in, for instance through LoginGuest. The empty key list asks
  // for all keys; after an error the map is empty and the test has failed.
  std::map<std::string, std::string> UserData(services::CloudClient& client) {
    std::map<std::string, std::string> data;
    Await(client, [&](bool& done) {
      client.GetUserData(
          {}, [&](const services::CloudStringMap& m) { data = m, done = true; },
          [&](const services::CloudError& e) { ADD_FAILURE() << e.message, done = true; });
    });
    return data;
  }
  void SetUserData(services::CloudClient& client, services::CloudStringMap values, std::vector<std::string> remove = {}) {
    Await(client, [&](bool& done) {
      client.UpdateUserData(
          std::move(values), std::move(remove), [&] { done = true; },
          [&](const services::CloudError& e) { ADD_FAILURE() << e.message, done = true; });
    });
  }
  // Writes the ban through a second connection to the running backend's database, so the backend
  // must have been started: settings_ gets its path only then.
  void Ban(const std::string& playerId) {
    std::string error;
    auto store = services::SqliteCloudStore::Open({settings_.databasePath, 1, 5000}, error);
    ASSERT_TRUE(store) << error;
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch()).count();
    ASSERT_TRUE(services::OperatorCommands::Ban(*store, playerId, "cheating", now).ok);
  }

  // Reached through the driver, so it must not be asked after StopClient, when there is none.
  engine::LogCapture& Logs() { return driver_->logs(); }

  // Members are destroyed from the last to the first, which gives the same order as TearDown:
  // interface, engine, proxy, backend.
  std::filesystem::path folder_ = TempPath();
  services::CloudServerSettings settings_;
  EmbeddedBackend backend_;
  std::unique_ptr<FaultyProxy> proxy_;
  std::unique_ptr<engine::TestDriver> driver_;
  std::unique_ptr<ui::UiDriver> ui_;
};

}  // namespace backend_test
