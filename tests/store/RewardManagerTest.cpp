/*
 * Checks the rules behind the daily reward calendar: when a claim is due, where the list of days
 * comes from and which amount a doubling raises. The fixture holds the clock in a plain field and
 * puts a three-day calendar into the title data, so a test starts from a reset save store with the
 * same days. The tests then pass shifted dates or change the saved list and read RewardManager's
 * answer.
 */
#include "core/GameClock.h"
#include "core/save/SaveManager.h"
#include "core/TitleData.h"
#include "engine/Culture.h"
#include "store/RewardManager.h"

#include <gtest/gtest.h>

namespace {

using engine::DateTime;
using engine::TimeSpan;
using Keys = SaveManager::SaveSettings;

class RewardManagerTest : public ::testing::Test {
 protected:
  DateTime now{2025, 3, 10, 12, 0, 0, engine::DateTimeKind::Utc};
  engine::CultureScope english_{engine::Culture::EnUS()};

  RewardManagerTest() {
    SaveManager::ResetForTests();
    SaveManager::InitCloud(std::nullopt);
    TitleData::Clear();
    Reward::RegisterType();
    // The source captures this, so the destructor has to clear it before the fixture goes away.
    GameClock::SetSource([this] { return now; });
    TitleData::Set("daily_rew", *SaveManager::Serialize(std::vector<Reward>{
                                    Reward("d1", 0, 100, 0, ""), Reward("d2", 0, 0, 2, ""), Reward("d3", 50, 0, 0, "")}));
  }
  ~RewardManagerTest() override {
    GameClock::SetSource({});
    TitleData::Clear();
    SaveManager::ResetForTests();
  }
};

TEST_F(RewardManagerTest, TwentyFourHoursOfGameClock) {
  EXPECT_TRUE(RewardManager::ShouldGet(DateTime::MinValue())) << "no claim yet";
  EXPECT_FALSE(RewardManager::ShouldGet(now - TimeSpan(23, 59, 0)));
  EXPECT_TRUE(RewardManager::ShouldGet(now - TimeSpan(24, 0, 0)));
  EXPECT_FALSE(RewardManager::ShouldGet(now + TimeSpan(1, 0, 0))) << "a claim ahead of the clock";
}

TEST_F(RewardManagerTest, TheCalendarComesFromTitleDataAndIsStored) {
  // Text that does not parse is replaced: the three days of the title data are returned and also
  // written back under the same key.
  SaveManager::SetString(Keys::DAILY_REWARDS, "not a list");
  auto list = RewardManager::GetCurrentRewards();
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 3u);
  EXPECT_EQ(SaveManager::Deserialize<std::vector<Reward>>(SaveManager::GetString(Keys::DAILY_REWARDS))->size(), 3u);
  EXPECT_FALSE(RewardManager::GetLastReward());
  EXPECT_TRUE(RewardManager::HasUncollectedRewardsLeft(*list));

  for (Reward& r : *list) r.IsCollected = true;
  SaveManager::SetString(Keys::DAILY_REWARDS, *SaveManager::Serialize(*list));
  EXPECT_FALSE(RewardManager::HasUncollectedRewardsLeft(*RewardManager::GetCurrentRewards()));
  // Once the three days are collected, the reward reported is the last in the list, d3.
  ASSERT_TRUE(RewardManager::GetLastReward());
  EXPECT_EQ(RewardManager::GetLastReward()->ID, "d3");
  EXPECT_FALSE(RewardManager::HasUncollectedRewardsLeft({}));

  TitleData::Clear();
  SaveManager::SetString(Keys::DAILY_REWARDS, "");
  EXPECT_FALSE(RewardManager::GetCurrentRewards()) << "no title data, no calendar";
}

TEST_F(RewardManagerTest, DoublingTakesTheFirstOpenDaysFirstAmount) {
  std::vector<Reward> list = *RewardManager::GenerateDailyRewards();
  list[0].IsCollected = true;
  // The collected d1 is passed over, so d2 goes from 2 gold to 4 while d3 keeps its 50 XP.
  RewardManager::DoubleRewards(list);
  EXPECT_EQ(list[0].Cash, 100);
  EXPECT_EQ(list[1].Gold, 4);
  EXPECT_EQ(list[2].XP, 50);
}

}  // namespace
