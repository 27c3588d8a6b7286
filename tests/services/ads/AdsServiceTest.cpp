/*
 * Takes the ads service through initialising, loading and showing, and checks which callback each
 * step ends in. A recorder turns callbacks into short texts; the tests read the newest one
 * straight after a call, so the callback must have come before the call returns. The service keeps
 * its state in static form, which the fixture clears around each test.
 */
#include "services/ads/AdsService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using services::ads::AdsService;
using services::ads::ShowCompletionState;
using services::ads::ShowOutcome;

// Keeps the event name and the placement, and drops error codes and messages, so the tests do not
// depend on their wording.
struct Recorder : services::ads::AdsListener {
  std::vector<std::string> events;
  void OnInitializationComplete() override { events.push_back("init"); }
  void OnInitializationFailed(int, const std::string&) override { events.push_back("init-failed"); }
  void OnAdsAdLoaded(const std::string& p) override { events.push_back("loaded " + p); }
  void OnAdsFailedToLoad(const std::string& p, int, const std::string&) override { events.push_back("load-failed " + p); }
  void OnAdsShowFailure(const std::string& p, int, const std::string&) override { events.push_back("show-failed " + p); }
  void OnAdsShowStart(const std::string& p) override { events.push_back("start " + p); }
  void OnAdsShowComplete(const std::string& p, ShowCompletionState s) override {
    events.push_back("complete " + p + " " + std::to_string(static_cast<int>(s)));
  }
};

class AdsServiceTest : public ::testing::Test {
 protected:
  Recorder listener;
  // Cleared before as well as after, so neither an earlier test nor a later one shares state with
  // this one.
  AdsServiceTest() { AdsService::Reset(); }
  ~AdsServiceTest() override { AdsService::Reset(); }
};

TEST_F(AdsServiceTest, ShowsEndAsTheSettingSays) {
  const struct {
    ShowOutcome outcome;
    const char* last;
  } cases[] = {
      {ShowOutcome::COMPLETED, "complete rew 1"},
      {ShowOutcome::SKIPPED, "complete rew 0"},
      {ShowOutcome::FAILED, "show-failed rew"},
  };
  AdsService::Initialize("game", false, &listener);
  for (const auto& c : cases) {
    AdsService::SetOutcome(c.outcome);
    // Loaded anew in each round, since a show uses the ad up even when it fails.
    AdsService::Load("rew", &listener);
    ASSERT_TRUE(AdsService::IsReady("rew"));
    AdsService::Show("rew", &listener);
    EXPECT_EQ(listener.events.back(), c.last);
    EXPECT_FALSE(AdsService::IsReady("rew")) << "a shown ad is used up";
  }
}

TEST_F(AdsServiceTest, NothingShowsBeforeInitialisationOrLoading) {
  AdsService::Load("int", &listener);
  EXPECT_EQ(listener.events.back(), "load-failed int");
  AdsService::Initialize("game", false, &listener);
  // The load before initialising failed and left nothing behind, so this show has no ad and does
  // not raise the count.
  AdsService::Show("int", &listener);
  EXPECT_EQ(listener.events.back(), "show-failed int");
  EXPECT_EQ(AdsService::ShowCount(), 0);

  AdsService::Reset();
  AdsService::SetSupported(false);
  AdsService::Initialize("game", false, &listener);
  EXPECT_FALSE(AdsService::IsInitialized());
  EXPECT_EQ(listener.events.back(), "init-failed");
}

TEST_F(AdsServiceTest, OutcomeNamesParse) {
  EXPECT_EQ(AdsService::ParseOutcome("skipped"), ShowOutcome::SKIPPED);
  EXPECT_EQ(AdsService::ParseOutcome("completed"), ShowOutcome::COMPLETED);
  EXPECT_EQ(AdsService::ParseOutcome("failed"), ShowOutcome::FAILED);
  // An unknown word gives no value; it does not fall back to one of the outcomes.
  EXPECT_EQ(AdsService::ParseOutcome("maybe"), std::nullopt);
}

}  // namespace
