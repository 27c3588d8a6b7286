/*
 * Exercises achievement tiers, rewards, saving and daily challenges through the real manager, save
 * and title data classes. Definitions go in as serialized text under the title data key "achivs",
 * saved progress under the ACHIEVEMENTS save key. A manager reads both while it is constructed, so
 * a test stores its texts first and builds the manager afterwards. Events then reach the matching
 * achievements through IncrementProgress, and SaveInstance writes the lists back for the next
 * manager to read. Title data, saves and the manager's sources are static state shared by all
 * managers, so the fixture clears them around each test.
 */
#include "core/save/SaveManager.h"
#include "core/TitleData.h"
#include "core/items/WeaponInfo.h"
#include "engine/Culture.h"
#include "engine/Resources.h"
#include "store/AchievementManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using Achievements::Achievement;
using Achievements::AchievementManager;
using P = Achievements::AchievementRequiredProperty;

// Gives an achievement at tier 1 whose goal and base value agree. BaseRequiredValue is set as well
// as the constructor's goal because a reset takes the goal from the base value again. The cash of
// 500 is low enough that the lower limit on rewards applies at tier 1.
Achievement Tiered(std::string id, int base, int tiers, P property = P::KILL_ZOMBIES) {
  Achievement a(std::move(id), property, 1, tiers, base, "T", "D");
  a.BaseRequiredValue = base;
  a.RewardCash = 500;
  return a;
}

std::string Serialize(const std::vector<Achievement>& list) {
  // Registration comes before the text is written, and is repeated on each call, because tests
  // serialize their lists before any manager exists.
  Achievement::RegisterType();
  return *SaveManager::Serialize(list);
}

class AchievementTest : public ::testing::Test {
 protected:
  // Clears the shared state before the test as well as after it, so a test does not depend on what
  // code outside this fixture left behind.
  void SetUp() override {
    SaveManager::ResetForTests();
    SaveManager::InitCloud(std::nullopt);
    TitleData::Clear();
    AchievementManager::SetSources({});
  }
  void TearDown() override {
    // A test may have installed a callback that refers to one of its local variables, which is
    // gone by now. Empty sources keep later managers from calling it.
    AchievementManager::SetSources({});
    TitleData::Clear();
    SaveManager::ResetForTests();
  }
  // As a member this lives from before SetUp until after TearDown, so dates and numbers are
  // written and read in one culture whatever the machine is set to.
  engine::CultureScope english_{engine::Culture::EnUS()};
};

TEST_F(AchievementTest, ATierCompletesOnTheEventAfterItsValueIsReached) {
  Achievement a = Tiered("kills", 100, 3);
  // Rewards that the clamps leave apart from tier to tier.
  a.RewardCash = 3000;
  a.RewardGold = 2;
  // Reaching the goal exactly does not complete the tier: progress stands at 100 of 100 until
  // another event arrives.
  a.IncrementProgress(100);
  EXPECT_EQ(a.CurrentTier, 1);
  EXPECT_FALSE(a.HasUncollectedRewards());
  a.IncrementProgress(40);  // completes tier 1; its own amount is dropped
  // Progress carries over into the next tier instead of starting at zero, so tier 2 goes on from
  // 100 towards 600. The 40 is not added, or this would read 140.
  EXPECT_EQ(a.CurrentProgress, 100);
  EXPECT_EQ(a.CurrentTier, 2);
  EXPECT_EQ(a.RequiredValue, 600);
  EXPECT_TRUE(a.IsTierCompleted(1));
  ASSERT_TRUE(a.HasUncollectedRewards());
  EXPECT_EQ(a.GetReward().Cash, 3000);
  EXPECT_EQ(a.GetReward().Gold, 2);

  // 100 + 500 is exactly tier 2's goal of 600, so once more a further event is needed to complete
  // it.
  a.IncrementProgress(500);
  a.IncrementProgress(1);  // completes tier 2 while tier 1's reward still waits
  // Rewards queue up in the order the tiers were completed. Each is worked out for its own tier
  // when that tier completes: 3000 x 2 = 6000 cash and 2 x 2 = 4 gold for tier 2.
  ASSERT_EQ(a._rewardQueue->size(), 2u);
  EXPECT_EQ((*a._rewardQueue)[1].Cash, 6000) << "tier 2's own reward, not tier 1's again";
  EXPECT_EQ((*a._rewardQueue)[1].Gold, 4) << "tier 2's own reward, not tier 1's again";
  EXPECT_EQ(a.CurrentTier, 3);
  EXPECT_EQ(a.RequiredValue, 900);

  // 600 + 5000 would be far past the goal, so the excess is cut to 900. The event after it
  // completes the tier.
  a.IncrementProgress(5000);
  EXPECT_EQ(a.CurrentProgress, 900) << "the last tier is capped at its value";
  a.IncrementProgress(1);
  EXPECT_TRUE(a.IsAllTiersCompleted());
  // There is no tier 4 to move to, so the tier number stays at the last one, and further events
  // must not queue another reward.
  EXPECT_EQ(a.CurrentTier, 3);
  a.IncrementProgress(1);
  EXPECT_EQ(a._rewardQueue->size(), 3u) << "completed achievements only log";
  EXPECT_EQ((*a._rewardQueue)[2].Cash, 8000) << "tier 3's 9000, capped";
  EXPECT_EQ((*a._rewardQueue)[2].Gold, 5) << "tier 3's 6, capped";

  // Collecting takes from the front of the queue, so the oldest reward, tier 1's, is paid first
  // and the other two keep waiting.
  EXPECT_EQ(a.CollectCurrentReward()->Cash, 3000);
  EXPECT_EQ(a._rewardQueue->size(), 2u);
}

TEST_F(AchievementTest, TierRewardsAreClamped) {
  struct Case {
    int cash;
    int gold;
    int tier;
    int expectedCash;
    int expectedGold;
  };
  // A reward is the base amount times the tier, held within 2000 to 8000 cash and 2 to 5 gold. The
  // rows go through both ends: 500 x 1 rises to 2000, 500 x 5 = 2500 stays, 500 x 20 = 10000 falls
  // to 8000. Gold of 1 x 1 rises to 2, and 3 x 2 = 6 falls to 5. A base of 0 still pays the
  // minimum.
  const Case cases[] = {{500, 1, 1, 2000, 2}, {500, 1, 5, 2500, 5}, {500, 3, 20, 8000, 5}, {0, 3, 2, 2000, 5}};
  for (const Case& c : cases) {
    Achievement a = Tiered("a", 10, 30);
    a.RewardCash = c.cash;
    a.RewardGold = c.gold;
    a.CurrentTier = c.tier;
    EXPECT_EQ(a.CalcReward(CoinType::CASH), c.expectedCash);
    EXPECT_EQ(a.CalcReward(CoinType::GOLD), c.expectedGold);
  }
  // A coin type that is neither cash nor gold gives 2 instead of failing.
  EXPECT_EQ(Tiered("a", 1, 1).CalcReward(static_cast<CoinType>(9)), 2);
}

TEST_F(AchievementTest, AFreshAccountTakesTheTitleDataList) {
  Achievement low = Tiered("low", 100, 3);
  Achievement high = Tiered("high", 50, 3, P::HEADSHOTS);
  high.CurrentProgress = 30;  // the title data's progress is reset like everything else
  high.RequiredValue = 7;
  // With no saved list the definitions alone decide. The text names low first, so finding high at
  // the front shows that the manager orders the list itself. The odd goal of 7 must give way to
  // the base value of 50.
  TitleData::Set("achivs", Serialize({low, high}));
  AchievementManager manager;
  ASSERT_EQ(manager.CurrentList.size(), 2u);
  EXPECT_EQ(manager.CurrentList[0].ID, "high") << "highest progress first";
  EXPECT_EQ(manager.CurrentList[0].RequiredValue, 50);
  EXPECT_EQ(manager.CurrentList[0].CurrentTier, 1);
  EXPECT_EQ(manager.PredefinedChallenges.size(), 6u);
  EXPECT_EQ(manager.PredefinedChallenges[1].ID, "daily_kill_160");
  EXPECT_EQ(manager.PredefinedChallenges[5].RequiredValue, 60000);
}

TEST_F(AchievementTest, SavedProgressMergesWithTheDefinitions) {
  std::vector<Achievement> title;
  for (int i = 0; i < 3; ++i) title.push_back(Tiered("a" + std::to_string(i), 100, 5));
  title[0].Title = "New title";
  title[1].TotalTiers = 2;
  // The saved a1 stands at tier 4 while its definition now has only 2 tiers, which leaves that
  // tier out of range.
  title[1].CurrentTier = 1;
  TitleData::Set("achivs", Serialize(title));

  // The saved list leaves out a2, so the merge has to add it from the definitions.
  std::vector<Achievement> saved = {Tiered("a0", 100, 5), Tiered("a1", 100, 5)};
  saved[0].CurrentProgress = 70;
  saved[1].CurrentTier = 4;
  SaveManager::SetString(SaveManager::SaveSettings::ACHIEVEMENTS, Serialize(saved));
  AchievementManager manager;
  ASSERT_EQ(manager.CurrentList.size(), 3u) << "fewer saved than defined: the missing one is added";
  EXPECT_EQ(manager.CurrentList[0].ID, "a0");
  EXPECT_EQ(manager.CurrentList[0].CurrentProgress, 70);
  EXPECT_EQ(manager.CurrentList[0].Title, "New title");
  // Looked up by ID, since the manager orders the list and only the place of a0, with its progress
  // of 70, is certain here.
  const auto a1 = std::find_if(manager.CurrentList.begin(), manager.CurrentList.end(), [](const Achievement& a) { return a.ID == "a1"; });
  EXPECT_EQ(a1->CurrentTier, 1) << "a tier past the new total is reset";
  EXPECT_EQ(a1->TotalTiers, 2);

  manager.IncrementProgress(GameType::LOCAL, P::KILL_ZOMBIES, 1);
  manager.SaveInstance();
  // The saved text has to carry the type name in exactly this quoted form.
  EXPECT_NE(SaveManager::GetString(SaveManager::SaveSettings::ACHIEVEMENTS, "").find("\"Achievement, Ashfang\""),
            std::string::npos);
}

TEST_F(AchievementTest, ARebuildRequestIgnoresTheSavedList) {
  TitleData::Set("achivs", Serialize({Tiered("a", 100, 3)}));
  std::vector<Achievement> saved = {Tiered("a", 100, 3)};
  saved[0].CurrentProgress = 80;
  SaveManager::SetString(SaveManager::SaveSettings::ACHIEVEMENTS, Serialize(saved));
  bool requested = true;
  // The second source is the rebuild request. std::exchange returns true on the first call and
  // false from then on, so only the first manager sees a request.
  AchievementManager::SetSources({{}, [&requested] { return std::exchange(requested, false); }});
  EXPECT_EQ(AchievementManager().CurrentList[0].CurrentProgress, 0);
  // The saved 80 is still there for the second manager, so building a manager on request does not
  // overwrite the saved list.
  EXPECT_EQ(AchievementManager().CurrentList[0].CurrentProgress, 80) << "the request is taken once";
}

TEST_F(AchievementTest, WeaponBoundCountsMatchTheWeapon) {
  Achievement upgrade("upg_ak", P::UPGRADE_WEAPON_TO_LVL, 1, 1, 5, "T", "D", "ak47");
  upgrade.BaseRequiredValue = 5;
  TitleData::Set("achivs", Serialize({upgrade}));
  AchievementManager manager;
  WeaponInfo other;
  other.ID = "M4";
  WeaponInfo ak;
  ak.ID = "ak47";
  // The achievement is bound to "ak47", so an upgrade of another weapon must not count. An event
  // without a weapon is accepted too, but leaves a bound achievement where it is.
  manager.IncrementProgress(P::UPGRADE_WEAPON_TO_LVL, &other);
  EXPECT_EQ(manager.CurrentList[0].CurrentProgress, 0);
  manager.IncrementProgress(P::UPGRADE_WEAPON_TO_LVL, &ak);
  EXPECT_EQ(manager.CurrentList[0].CurrentProgress, 1);
  manager.IncrementProgress(P::UPGRADE_WEAPON_TO_LVL, nullptr);
  EXPECT_EQ(manager.CurrentList[0].CurrentProgress, 1);
}

// Reads the shipped definitions as title data. On a fresh account each one starts at tier 1, where
// the goal is the base value itself.
TEST_F(AchievementTest, TheContentAchievementsRead) {
  std::ifstream in(std::filesystem::path(ASHFANG_SOURCE_DIR_FOR_TESTS) / "content/data/title/achivs.json");
  std::ostringstream text;
  text << in.rdbuf();
  TitleData::Set("achivs", text.str());
  AchievementManager manager;
  // The loop below checks nothing when the list is empty, so an unread file has to be caught here.
  EXPECT_FALSE(manager.CurrentList.empty());
  for (const Achievement& a : manager.CurrentList) EXPECT_EQ(a.RequiredValue, a.BaseRequiredValue) << a.ID;
}

}  // namespace

namespace {

TEST_F(AchievementTest, AnUnreadableSavedListIsKeptAndReported) {
  TitleData::Set("achivs", Serialize({Tiered("kills", 100, 3)}));
  // The text breaks off before its closing brackets and holds a word where a number belongs, so it
  // cannot be read as a list.
  const std::string broken = "[{\"$type\":\"Achievement\",\"ID\":\"kills\",\"CurrentProgress\":\"lots\"";
  SaveManager::SetString(SaveManager::SaveSettings::ACHIEVEMENTS, broken);
  AchievementManager manager;
  EXPECT_TRUE(manager.SavedListUnreadable);
  ASSERT_EQ(manager.CurrentList.size(), 1u) << "play goes on with the definitions";
  manager.CurrentList[0].IncrementProgress(5);
  manager.SaveInstance();
  // SaveInstance writes the playable list under the normal key, which would destroy the only copy
  // of the broken text. That text is therefore held under a key of its own.
  EXPECT_EQ(SaveManager::GetString(AchievementManager::UNREADABLE_KEY), broken) << "the saved text survives the save";

  AchievementManager again;  // a readable list now: the kept text is left alone
  EXPECT_FALSE(again.SavedListUnreadable);
  EXPECT_EQ(SaveManager::GetString(AchievementManager::UNREADABLE_KEY), broken);
}

// Managers built from the same title data each need their own achievements. If they shared them,
// the 7 kills counted by the first would show up in the second, or in a third one built later.
TEST_F(AchievementTest, TwoRecordsNeverShareAchievements) {
  TitleData::Set("achivs", Serialize({Tiered("kills", 100, 3)}));
  AchievementManager first;
  AchievementManager second;
  first.IncrementProgress(P::KILL_ZOMBIES, 7);
  EXPECT_EQ(first.CurrentList[0].CurrentProgress, 7);
  EXPECT_EQ(second.CurrentList[0].CurrentProgress, 0);
  AchievementManager third;
  EXPECT_EQ(third.CurrentList[0].CurrentProgress, 0) << "nor with the title data";
}

TEST_F(AchievementTest, DailyChallengesAreDrawnCountedAndKeptForTheDay) {
  AchievementManager manager;
  EXPECT_TRUE(AchievementManager::NeedToGenerateNewChallenges()) << "never drawn";
  // The draw is random, so it is repeated 20 times. Each set must hold two or three challenges,
  // and no two of the same type.
  for (int draw = 0; draw < 20; ++draw) {
    const std::vector<Achievement>& set = manager.GenerateNewDailyChallenges();
    ASSERT_GE(set.size(), 2u);
    ASSERT_LE(set.size(), 3u);
    for (std::size_t i = 0; i < set.size(); ++i)
      for (std::size_t j = i + 1; j < set.size(); ++j) EXPECT_NE(set[i].AchievementType, set[j].AchievementType);
  }
  EXPECT_FALSE(AchievementManager::NeedToGenerateNewChallenges()) << "drawn today";

  // Kills feed the daily kill challenge, when today's set has one.
  manager.CurrentDailyChallenges = std::vector<Achievement>{manager.PredefinedChallenges[0]};
  // This is the challenge's whole goal of 400, passed as the amount of a single event.
  const int perKill = manager.CurrentDailyChallenges->front().RequiredValue;
  manager.IncrementProgress(::GameType::LOCAL, P::TOTAL_KILLS, perKill);
  Achievement& kill = manager.CurrentDailyChallenges->front();
  EXPECT_GT(kill.CurrentProgress, 0);
  // Progress is put at the goal by hand, so that the next event is certain to be the one that
  // completes the tier. The reference stays valid because the set is neither replaced nor resized
  // in between.
  kill.CurrentProgress = static_cast<int>(kill.RequiredValue);
  manager.IncrementProgress(::GameType::LOCAL, P::TOTAL_KILLS, 1);
  EXPECT_TRUE(kill.IsAllTiersCompleted());
  ASSERT_TRUE(kill.HasUncollectedRewards());
  EXPECT_EQ(kill.GetReward().Gold, 2);
  EXPECT_EQ(kill.RequiredValue, 400) << "the day's goal stays as it was";

  manager.SaveInstance();
  AchievementManager restarted;
  ASSERT_TRUE(restarted.CurrentDailyChallenges) << "today's set survives a restart";
  EXPECT_TRUE(restarted.CurrentDailyChallenges->front().HasUncollectedRewards());
  // Comparing addresses shows that the manager hands out the day's set itself and not a copy, so
  // changes made through it reach the stored challenges.
  EXPECT_EQ(&restarted.GetAllChallenges(), &*restarted.CurrentDailyChallenges);
}

TEST_F(AchievementTest, WaitingRewardsGoToTheTopForThePanel) {
  AchievementManager manager;
  manager.CurrentList = {Tiered("a", 10, 3), Tiered("b", 10, 3), Tiered("c", 10, 3)};
  manager.CurrentList[0].CurrentProgress = 9;
  // The reward is queued directly, so c has one waiting although its own progress is still 0. It
  // must come before a, which stands at 9 of 10.
  manager.CurrentList[2]._rewardQueue->push_back(Reward(2000, 2));
  manager.OrderCompletedOnTop();
  EXPECT_EQ(manager.CurrentList[0].ID, "c");
  EXPECT_EQ(manager.CurrentList[1].ID, "a");
  EXPECT_EQ(manager.GetUncollectedCount(), 1);
}

}  // namespace

namespace {

// Reads a file below the content directory whole. A file that cannot be opened gives an empty
// string and no error, so callers check what they get from it.
std::string ContentFile(const char* relative) {
  std::ifstream in(std::filesystem::path(ASHFANG_SOURCE_DIR_FOR_TESTS) / "content" / relative);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(AchievementTest, ThePackagedAchievementsReplaceTheSavedList) {
  // Texts registered by a test take the place of the packaged ones, so they are dropped first.
  engine::Resources::ClearForTests();
  SaveManager::SetString(SaveManager::SaveSettings::ACHIEVEMENTS, Serialize({Tiered("old", 10, 1)}));
  const auto list = AchievementManager::LoadAchievementsFromResources();
  ASSERT_TRUE(list);
  const std::string packaged = ContentFile("data/achivs.json");
  // The packaged text is stored as it stands, not read and written anew, so the two strings match
  // exactly.
  EXPECT_EQ(SaveManager::GetString(SaveManager::SaveSettings::ACHIEVEMENTS), packaged);
  const std::vector<std::string> queued = SaveManager::ModifiedKeys();
  EXPECT_NE(std::find(queued.begin(), queued.end(), SaveManager::SaveSettings::ACHIEVEMENTS), queued.end())
      << "queued for the push";

  // The packaged definitions are those of the title data.
  const auto title = SaveManager::Deserialize<std::vector<Achievement>>(ContentFile("data/title/achivs.json"));
  ASSERT_TRUE(title);
  // The sizes must agree before the loop indexes both lists with the same i.
  ASSERT_EQ(list->size(), title->size());
  for (std::size_t i = 0; i < list->size(); ++i) EXPECT_EQ((*list)[i].ID, (*title)[i].ID);
}

TEST_F(AchievementTest, APackagedTextThatIsNoListGivesNoneAndKeepsTheSavedList) {
  const std::string saved = Serialize({Tiered("kills", 100, 3)});
  SaveManager::SetString(SaveManager::SaveSettings::ACHIEVEMENTS, saved);
  // A single object, a text that is not JSON and an empty text all have to give no list. The saved
  // text is compared after each, since a failed load must not have touched it.
  for (const char* text : {"{\"ID\":\"kills\"}", "not json", ""}) {
    engine::Resources::RegisterText(std::string(AchievementManager::RESOURCE_NAME), text);
    EXPECT_FALSE(AchievementManager::LoadAchievementsFromResources()) << text;
    EXPECT_EQ(SaveManager::GetString(SaveManager::SaveSettings::ACHIEVEMENTS), saved) << text;
  }
  // SetUp and TearDown do not clear registered texts, so the test does it before it ends.
  engine::Resources::ClearForTests();
}

TEST_F(AchievementTest, TheConstructorFormsSetUpTheirAchievement) {
  const Achievement daily("d", P::DAILY_KILL, 1, 1, 400, "T", "D", true);
  EXPECT_TRUE(daily.IsDailyChallenge);
  EXPECT_TRUE(daily.GetRequiredItemID().empty());
  // A string literal converts to bool by a built-in conversion, which C++ prefers to building a
  // std::string. Without a form that takes the literal itself, "ak47" would choose the daily
  // challenge form with true.
  const Achievement bound("k", P::KILL_USING_WEAPON, 1, 3, 50, "T", "D", "ak47");
  EXPECT_FALSE(bound.IsDailyChallenge);
  EXPECT_EQ(bound.GetRequiredItemID(), "ak47") << "an item id given as a literal is an item id";

  // This form takes no goal. It sets 5 by itself and starts at tier 1.
  const Achievement upgrade("u", P::UPGRADE_WEAPON_TO_LVL, 2, 1, "T", "D", "ak47");
  EXPECT_EQ(upgrade.RequiredValue, 5);
  EXPECT_EQ(upgrade.CurrentTier, 1);
  EXPECT_EQ(upgrade.GetRequiredItemID(), "ak47");
  const Achievement refused("x", P::TOTAL_KILLS, 2, 1, "T", "D", "ak47");
  EXPECT_TRUE(refused.ID.empty()) << "only an upgrade property takes the upgrade form";
  EXPECT_EQ(refused.RequiredValue, 0);
}

TEST_F(AchievementTest, TheCurrentListStartsAgainOrGetsFreshTiers) {
  Achievement a = Tiered("kills", 100, 3);
  a.IncrementProgress(100);
  a.IncrementProgress(1);
  ASSERT_EQ(a.CurrentTier, 2);
  std::vector<Achievement> list{a};
  // InitTiers empties the completion marks and the waiting rewards but keeps the tier, and the
  // goal follows from that tier: 600 for tier 2 of a base of 100.
  AchievementManager::InitTiers(list);
  EXPECT_FALSE(list[0].IsTierCompleted(1));
  EXPECT_FALSE(list[0].HasUncollectedRewards());
  EXPECT_EQ(list[0].CurrentTier, 2) << "tiers keep their place";
  EXPECT_EQ(list[0].RequiredValue, 600);

  TitleData::Set("achivs", Serialize({}));
  AchievementManager manager;
  manager.CurrentList = {a};
  // InitAchivs goes further than InitTiers and puts the achievement back to tier 1 with its base
  // goal of 100.
  manager.InitAchivs();
  EXPECT_EQ(manager.CurrentList[0].CurrentTier, 1);
  EXPECT_EQ(manager.CurrentList[0].RequiredValue, 100);
  EXPECT_FALSE(manager.CurrentList[0].HasUncollectedRewards());
}

}  // namespace

namespace {

TEST_F(AchievementTest, EachDailyChallengeCountsTheEventsOfItsKind) {
  struct Case {
    P counted;
    P daily;
  };
  const Case cases[] = {{P::KILL_ZOMBIES, P::DAILY_KILL},
                        {P::TOTAL_KILLS, P::DAILY_KILL},
                        {P::HEADSHOTS, P::DAILY_HEADSHOT},
                        {P::CASH_EARNED, P::DAILY_CASH_EARN}};
  for (const Case& c : cases) {
    AchievementManager manager;
    // Starts from an empty set in place of a drawn one, then adds the first predefined challenge
    // of the wanted type, so the result does not depend on the draw.
    manager.CurrentDailyChallenges.emplace();
    for (const Achievement& challenge : manager.PredefinedChallenges)
      if (challenge.AchievementType == c.daily) {
        manager.CurrentDailyChallenges->push_back(challenge);
        break;
      }
    ASSERT_EQ(manager.CurrentDailyChallenges->size(), 1u);
    manager.IncrementProgress(::GameType::LOCAL, c.counted, 3);
    EXPECT_EQ(manager.CurrentDailyChallenges->front().CurrentProgress, 3) << Achievements::MemberName(c.counted);
  }
  AchievementManager manager;
  manager.CurrentDailyChallenges = std::vector<Achievement>{manager.PredefinedChallenges[0]};
  manager.IncrementProgress(::GameType::LOCAL, P::COMPLETE_MISSIONS, 3);
  EXPECT_EQ(manager.CurrentDailyChallenges->front().CurrentProgress, 0) << "missions feed no daily challenge";
}

TEST_F(AchievementTest, ADailySetLastsAWholeDayOfTheDeviceClock) {
  const engine::DateTime now = engine::DateTime::Now();
  // Stores a draw date that lies the given time back and asks whether a new set is due.
  const auto drawnAgo = [&](engine::TimeSpan ago) {
    SaveManager::SetString(SaveManager::SaveSettings::LAST_DAILY_CHALLENGE_DATE, (now - ago).ToString());
    return AchievementManager::NeedToGenerateNewChallenges();
  };
  EXPECT_FALSE(drawnAgo(engine::TimeSpan(23, 0, 0))) << "even across midnight";
  // A whole day has to be measured on the full span. The hours part alone is 0 both for 24 hours 1
  // minute and for 30 days, which would look like a set just drawn.
  EXPECT_TRUE(drawnAgo(engine::TimeSpan(24, 1, 0)));
  EXPECT_TRUE(drawnAgo(engine::TimeSpan(30, 0, 0, 0)));
  // A date that cannot be read counts as no draw at all, so a new set is made.
  SaveManager::SetString(SaveManager::SaveSettings::LAST_DAILY_CHALLENGE_DATE, "not a date");
  EXPECT_TRUE(AchievementManager::NeedToGenerateNewChallenges());
}

TEST_F(AchievementTest, TheContentAchievementsArePlayableAndWorded) {
  TitleData::Set("achivs", ContentFile("data/title/achivs.json"));
  const std::string strings = ContentFile("data/locale_en.json");
  AchievementManager manager;
  ASSERT_FALSE(manager.CurrentList.empty());
  for (const Achievement& a : manager.CurrentList) {
    // Titles and descriptions are keys into the string table. The search includes the quotes and
    // the colon, so a longer key or a value with the same words does not match.
    EXPECT_NE(strings.find("\"" + a.Title + "\":"), std::string::npos) << a.ID << " " << a.Title;
    EXPECT_NE(strings.find("\"" + a.Description + "\":"), std::string::npos) << a.ID << " " << a.Description;
  }

  // A weapon reaches its last rank with its fifth upgrade, and that upgrade completes the achievement.
  WeaponInfo ak;
  ak.ID = "ak47";
  const auto upgrade = std::find_if(manager.CurrentList.begin(), manager.CurrentList.end(), [](const Achievement& a) {
    return a.AchievementType == P::UPGRADE_WEAPON_TO_LVL && a._itemID == "ak47";
  });
  ASSERT_NE(upgrade, manager.CurrentList.end());
  // Four upgrades must not be enough. The iterator is used again after these events, so this
  // relies on IncrementProgress leaving the list in its order.
  for (int rank = 1; rank <= 4; ++rank) manager.IncrementProgress(P::UPGRADE_WEAPON_TO_LVL, &ak);
  EXPECT_FALSE(upgrade->HasUncollectedRewards());
  manager.IncrementProgress(P::UPGRADE_WEAPON_TO_LVL, &ak);
  EXPECT_TRUE(upgrade->IsAllTiersCompleted());
  EXPECT_TRUE(upgrade->HasUncollectedRewards());
}

}  // namespace

namespace {

TEST_F(AchievementTest, AStoredAchievementWithoutATierMapKeepsItsWaitingRewards) {
  Achievement a = Tiered("kills", 100, 3);
  a._rewardQueue->push_back(Reward(2000, 2));
  // Stands for a stored achievement that has a waiting reward but no completion map.
  a._tiersCompleted.reset();
  const auto read = SaveManager::Deserialize<std::vector<Achievement>>(Serialize({a}));
  ASSERT_TRUE(read);
  Achievement stored = read->front();
  ASSERT_FALSE(stored._tiersCompleted);
  // Asking about the tiers creates the missing map with one entry for each of the 3 tiers. Unlike
  // InitTiers, this must leave the reward queue alone, or the 2000 cash would be lost.
  EXPECT_FALSE(stored.IsAllTiersCompleted());
  EXPECT_FALSE(stored.IsCurrentTierCompleted());
  ASSERT_TRUE(stored._tiersCompleted);
  EXPECT_EQ(stored._tiersCompleted->size(), 3u);
  ASSERT_TRUE(stored.HasUncollectedRewards()) << "the reward still waits to be collected";
  EXPECT_EQ(stored.CollectCurrentReward()->Cash, 2000);
}

}  // namespace
