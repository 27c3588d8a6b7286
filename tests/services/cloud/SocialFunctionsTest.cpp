/*
 * Checks the cap on how fast a score may grow and the lookup of a player by display name.
 * Experience is plain user data that the client writes, and it becomes the ps statistic only when
 * refreshPlayerStats runs, so ReportExperience does both steps and Score reads the outcome.
 * Advance moves the test clock, which lets the expected scores be exact.
 */
#include "tests/services/cloud/CloudTestServer.h"

namespace services::test {
namespace {

using P = CloudProtocol;

class SocialFunctionsTest : public CloudTest {
 protected:
  void Configure(CloudServerSettings& settings) override { settings.limits.maxScorePerHour = 3600; }
  void SetUp() override {
    CloudTest::SetUp();
    anna_ = Guest("device-anna", "Anna");
    ben_ = Guest("device-ben", "Ben");
  }

  std::int64_t Score(const Player& player) {
    // The fallback -1 keeps a missing statistic apart from a score of 0.
    return Call(player, P::kGetPlayerStatistics, {{"names", {"ps"}}}).Data()["statistics"].value("ps", -1);
  }

  void ReportExperience(const Player& player, const std::string& xp) {
    // A failed ASSERT leaves only this helper, skipping the refresh; the calling test carries on.
    ASSERT_EQ(Call(player, P::kUpdateUserData, {{"data", {{"tot_xp", xp}}}}).Code(), 0);
    FunctionResult(player, "refreshPlayerStats");
  }

  Player anna_, ben_;
};

TEST_F(SocialFunctionsTest, ScoreGrowsOnlyAsFastAsPlayAllows) {
  // 3600 an hour is one a second of time since the account was made, then since the last refresh.
  Advance(100);
  ReportExperience(anna_, "99999999");
  EXPECT_EQ(Score(anna_), 100) << "an edited client's experience does not top the board at once";
  Advance(50);
  ReportExperience(anna_, "99999999");
  EXPECT_EQ(Score(anna_), 150);
  ReportExperience(anna_, "120");
  EXPECT_EQ(Score(anna_), 120) << "honest experience within the bound is taken as it is";
  // The cap builds on the last score, which had dropped to 120: ten seconds allow up to 130, so
  // 125 passes unchanged.
  Advance(10);
  ReportExperience(anna_, "125");
  EXPECT_EQ(Score(anna_), 125);

  // The refresh time is the backend's: a player cannot move it back to earn more.
  EXPECT_EQ(Function(anna_, "setReadOnlyData", {{"Key", "ps_checked_at"}, {"Data", "0"}}).Code(), 1403);
}

TEST_F(SocialFunctionsTest, FindPlayerChangesNoList) {
  // The lookup ignores case, since "ben" finds Ben, and the reply carries the name as stored.
  const Json found = FunctionResult(anna_, "findPlayer", {{"displayName", "ben"}});
  EXPECT_EQ(found, (Json{{"found", true}, {"playerId", ben_.id}, {"displayName", "Ben"}}));
  EXPECT_EQ(FunctionResult(anna_, "findPlayer", {{"displayName", "Nobody"}})["found"], false);
  EXPECT_EQ(FunctionResult(anna_, "findPlayer", {{"displayName", "Anna"}})["found"], false) << "not oneself";
  EXPECT_EQ(Call(anna_, P::kGetFriendsList).Data()["friends"], Json::array());
  EXPECT_EQ(SocialData(anna_), Json::object());
  EXPECT_EQ(SocialData(ben_), Json::object());
  EXPECT_EQ(Function(anna_, "findPlayer", Json::object()).Code(), 1400);
}

}  // namespace
}  // namespace services::test
