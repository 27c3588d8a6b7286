#include "tests/backend/BackendScenario.h"

#include "engine/GlobalState.h"
#include "engine/Random.h"
#include "engine/Time.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <thread>

namespace backend_test {
namespace {

// What a start-up must repeat in a lockstep run: the frames at which its stages came, and
// where the game's random numbers stood at the end.
struct Road {
  int loggedIn = -1;
  int menu = -1;
  int settled = -1;
  std::uint32_t draw = 0;
  bool operator==(const Road&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Road& r) {
  return out << "{logged in at " << r.loggedIn << ", menu at " << r.menu << ", settled at " << r.settled
             << ", draw " << r.draw << "}";
}

class LockstepScenario : public BackendScenario {
 protected:
  static engine::EngineOptions Lockstep() {
    engine::EngineOptions options;
    options.lockstep = true;
    options.fixedFrameDelta = 0.02f;
    options.randomSeed = 5;
    return options;
  }

  // A new guest's start-up to the settled main menu. With `holdFirstPush` the proxy keeps the
  // start-up's push answer back, and a helper releases it only after a slow backend's while.
  Road PlayStartUp(bool holdFirstPush) {
    StartBackend();
    proxy_ = std::make_unique<FaultyProxy>(BackendUrl());
    if (holdFirstPush) proxy_->HoldNth("UpdateUserData", 1);
    std::thread slowBackend;
    if (holdFirstPush)
      slowBackend = std::thread([this] {
        while (proxy_->Holding() == 0 && proxy_->Calls("UpdateUserData") == 0) std::this_thread::yield();
        // The fault injected: an answer that takes many frames' worth of wall time.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        proxy_->Release();
      });
    SetPref("login_type", "Guest");
    StartClient(proxy_->Url(), Lockstep());
    Road road;
    for (int frame = 0; frame < 20000 && road.settled < 0; ++frame) {
      driver_->Frames(1);
      const int now = engine::Time::frameCount();
      if (road.loggedIn < 0 && CloudManager::Client() && CloudManager::Client()->HasSession()) road.loggedIn = now;
      if (road.menu < 0 && LevelManager::IsMainMenu()) road.menu = now;
      if (road.menu >= 0 && road.settled < 0 && Settled()) road.settled = now;
    }
    road.draw = engine::Random::NextUInt();
    if (slowBackend.joinable()) slowBackend.join();
    StopClient();
    proxy_.reset();
    backend_.Stop();
    std::error_code ec;
    std::filesystem::remove_all(folder_ / "server", ec);
    std::filesystem::remove_all(folder_ / "player", ec);
    // The next start-up begins from a fresh process's state, as the runner gives each test.
    engine::GlobalState::ResetAll();
    BackendScenario::SetUp();
    return road;
  }
};

TEST_F(LockstepScenario, AHeldBackendAnswerChangesNothingInTheGame) {
  const Road direct = PlayStartUp(false);
  ASSERT_GT(direct.settled, 0) << "the start-up never settled in the main menu";
  const Road held = PlayStartUp(true);
  EXPECT_EQ(held, direct);
}

}  // namespace
}  // namespace backend_test
