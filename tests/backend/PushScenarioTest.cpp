/*
 * Runs the game client against a test backend and checks how locally saved keys get there, plus
 * the clock, culture and connectivity checks that belong to the same client. Most scenarios start
 * the backend first, put a FaultyProxy in front of it where a request has to fail or be held, set
 * the login type and only then start the client and wait for the menu. Faults are armed after a
 * first menu load. What arrived is judged through a second, raw login with the same device id, so
 * the client's own saved copy can't hide a lost key.
 */
#include "tests/backend/BackendScenario.h"

#include "core/GameClock.h"
#include "engine/Clock.h"
#include "engine/TimeSpan.h"

namespace backend_test {
namespace {

using PushScenario = BackendScenario;

// With 18 keys to a batch, 40 keys need at least three updates: 18, 18 and 4. The second is made
// to fail, which leaves 22 keys to be sent after the reload.
TEST_F(PushScenario, FortyKeysGoInBatchesOfEighteenAndAFailedBatchIsSentAgainAfterTheReload) {
  StartBackend();
  proxy_ = std::make_unique<FaultyProxy>(BackendUrl());
  SetPref("login_type", "Guest");
  StartClient();
  ASSERT_TRUE(ReachMenu());
  // Kept only to compare addresses after the reload; the test never reads through it.
  CloudManager* live = Cloud();

  proxy_->FailNth("UpdateUserData", 2);
  for (int i = 0; i < 40; ++i) SaveManager::SetString("key_" + std::to_string(i), "value " + std::to_string(i));
  Cloud()->SendUpdateToTheCloud();

  // The second batch fails in the menu: the first scene is loaded again, the login repeated,
  // and the menu's own push sends what is still waiting.
  ASSERT_TRUE(RunUntil([&] { return proxy_->FailedUpdates() == 1; }));
  // The client is already in the menu when the push fails, so the test first waits for the initial
  // scene. Without this, ReachMenu could be satisfied by the menu that is about to be left.
  ASSERT_TRUE(RunUntil([&] { return LevelManager::IsInitScene(); }));
  ASSERT_TRUE(ReachMenu());
  ASSERT_TRUE(RunUntil([&] { return !SaveManager::HasModifiedKeys() && !Cloud()->isSendingData; }));

  const std::vector<int> sizes = proxy_->UpdateSizes();
  // Must be an ASSERT, since the next lines index the first two sizes.
  ASSERT_GE(sizes.size(), 3u);
  EXPECT_EQ(sizes[0], 18);
  EXPECT_EQ(sizes[1], 18);
  for (int size : sizes) EXPECT_LE(size, 18);
  EXPECT_EQ(Cloud(), live) << "the reloaded first scene keeps the live backend client";
  EXPECT_EQ(engine::FindObjectsOfType<CloudManager>(true).size(), 1u);

  auto raw = RawClient();
  ASSERT_EQ(LoginGuest(*raw, engine::Application::deviceUniqueIdentifier()), 0);
  const auto data = UserData(*raw);
  for (int i = 0; i < 40; ++i) {
    const auto it = data.find("key_" + std::to_string(i));
    ASSERT_NE(it, data.end()) << "key_" << i << " was lost";
    EXPECT_EQ(it->second, "value " + std::to_string(i));
  }
}

// The first push is held at the proxy so that a second key, a second send and the retry timer all
// fall inside it. Both keys must still reach the backend after the release.
TEST_F(PushScenario, KeysQueuedDuringAPushFollowItAndARetryDueDuringAPushIsNotLost) {
  StartBackend();
  proxy_ = std::make_unique<FaultyProxy>(BackendUrl());
  SetPref("login_type", "Guest");
  StartClient();
  ASSERT_TRUE(ReachMenu());
  // The held push must not time out, however slowly the frames below run.
  CloudManager::Client()->SetRequestTimeout(std::chrono::seconds(30));

  proxy_->HoldNth("UpdateUserData", 1);
  SaveManager::SetString("first", "1");
  Cloud()->SendUpdateToTheCloud();
  ASSERT_TRUE(RunUntil([&] { return proxy_->Holding() == 1; }));
  SaveManager::SetString("second", "2");
  Cloud()->SendUpdateToTheCloud();
  // The second send finds a push under way, so it is put off as a retry.
  EXPECT_TRUE(Cloud()->isRetrying);
  // The retry falls due while the push is still held back.
  driver_->Frames(static_cast<int>(CloudManager::RETRY_DELAY * 60.0f) + 10);
  // At 60 frames a second the frames above run ten past the retry delay. One request still held
  // proves that the retry came due during the push and not after it.
  ASSERT_EQ(proxy_->Holding(), 1);
  EXPECT_TRUE(Cloud()->isRetrying) << "the retry scheduled itself again";
  proxy_->Release();
  ASSERT_TRUE(ReachMenu());

  auto raw = RawClient();
  ASSERT_EQ(LoginGuest(*raw, engine::Application::deviceUniqueIdentifier()), 0);
  const auto data = UserData(*raw);
  EXPECT_EQ(data.count("first"), 1u);
  EXPECT_EQ(data.count("second"), 1u) << "a key queued during the push reached the backend";
}

TEST_F(PushScenario, AFailedAccountInfoRequestDoesNotStallTheLoad) {
  StartBackend();
  proxy_ = std::make_unique<FaultyProxy>(BackendUrl());
  SetPref("login_type", "Guest");
  StartClient();
  ASSERT_TRUE(ReachMenu());
  StopClient();

  proxy_->FailNth("GetAccountInfo", 1);
  // The first run has already used this backend, so the restarted client meets the failure when it
  // logs in again.
  StartClient();
  ASSERT_TRUE(ReachMenu());
  // The count covers both runs, one request each: the failed request is not repeated, and the menu
  // and the display name must come without it.
  EXPECT_EQ(proxy_->Calls("GetAccountInfo"), 2);
  EXPECT_FALSE(Cloud()->displayName.empty());
}

TEST_F(PushScenario, TheGameClockDoesNotFollowTheDeviceClock) {
  const engine::DateTime before = CloudManager::GetServerTime();
  engine::Clock::AdvanceDevice(engine::TimeSpan::FromDays(1));
  const engine::DateTime after = CloudManager::GetServerTime();
  // The shift is undone before the checks, as the device clock is shared static state. A server
  // time that followed it would differ by about 86,400 seconds, far over the limit of 5.
  engine::Clock::ResetDevice();
  EXPECT_GE(after, before);
  EXPECT_LT((after - before).TotalSeconds(), 5.0);
  EXPECT_EQ(after.Ticks() % engine::TimeSpan::TicksPerSecond, 0) << "whole seconds";
  EXPECT_LT((GameClock::Now() - after).TotalSeconds(), 5.0) << "the foundation's clock is the game clock";
}

TEST_F(PushScenario, WorkerThreadsFormatNumbersInTheMainThreadsCultureOnceTheMenuStarts) {
  // German writes 1.5 as "1,5", so a worker that still used the device culture would give a
  // different text.
  const engine::DeviceCultureScope german(*engine::Culture::Find("de-DE"));
  StartBackend();
  SetPref("login_type", "Guest");
  StartClient();
  ASSERT_TRUE(ReachMenu());
  EXPECT_EQ(engine::Culture::Current().name(), "en-US");
  std::string onWorker;
  // The join comes before the string is read, so the two threads never touch it together.
  std::thread([&] { onWorker = engine::Culture::Current().FormatGeneral(1.5f); }).join();
  EXPECT_EQ(onWorker, "1.5");
}

}  // namespace
}  // namespace backend_test

namespace backend_test {
namespace {

TEST_F(PushScenario, TheConnectivityCheckAsksTheEndpointOfTheSettings) {
  StartBackend();
  SetPref("login_type", "Guest");
  StartClient();
  ASSERT_TRUE(ReachMenu());
  struct Case {
    std::string address;
    bool answer;
  };
  const Case cases[] = {{BackendUrl() + "/check", true}, {"http://127.0.0.1:9/check", false}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    engine::Settings::SetOverride("ping_check", c.address);
    // An optional tells "no answer yet" from the answer false, so a callback that never comes
    // fails the wait instead of passing for a failed check. The empty address must be answered
    // too.
    std::optional<bool> answer;
    Cloud()->CheckInternetCor([&](bool ok) { answer = ok; });
    ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }, 5.0));
    EXPECT_EQ(*answer, c.answer);
  }
  EXPECT_TRUE(Logs().Contains("CheckInternet menu: has internet"));
  EXPECT_TRUE(Logs().Contains("Internet check failed: "));
}

}  // namespace
}  // namespace backend_test
