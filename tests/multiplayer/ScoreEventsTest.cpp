/*
 * Exercises score rows: the random jitter around a base value, the booking of events onto a row,
 * and the prices that arrive through title data. The first two tests seed the random source and
 * assert ranges instead of exact draws. The last one assembles the shipped title data, hands its
 * score entry to TitleKeys and reads the prices back through PlayerScoreItem, then resets that
 * shared state.
 */
#include "backend/TitleKeys.h"
#include "content/Content.h"
#include "content/TitleDataBuilder.h"
#include "core/Helpers.h"
#include "core/player/PlayerScoreItem.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using Kind = PlayerScoreItem::ScoreItem;

PlayerScoreItem Worth(Kind kind, int xp, int cash) {
  PlayerScoreItem entry(kind);
  entry.ScoreXP = xp;
  entry.CashReward = cash;
  return entry;
}

TEST(ScoreEvents, RandomizeStaysWithinFourAndNeverBooksALoss) {
  Helpers::SeedRandom(7);
  struct Case {
    int value, low, high;
  };
  // The range is the value plus or minus 4, with the lower end raised to zero: 50 gives 46 to 54,
  // but 2 gives 0 to 6 instead of -2 to 6.
  for (const Case& c : {Case{50, 46, 54}, Case{10, 6, 14}, Case{2, 0, 6}, Case{0, 0, 4}}) {
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
      const int drawn = PlayerScoreItem::Randomize(c.value);
      ASSERT_GE(drawn, c.low) << c.value;
      ASSERT_LE(drawn, c.high) << c.value;
      seen.insert(drawn);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), c.high - c.low + 1) << "every value of the range is drawn for " << c.value;
  }
}

TEST(ScoreEvents, BookingAddsOneEventAndItsJitteredWorth) {
  Helpers::SeedRandom(11);
  std::vector<PlayerScoreItem> table = PlayerScoreItem::GetDefaultZombieGameTable();
  EXPECT_EQ(PlayerScoreItem::GetTotalScore(table), 0);
  EXPECT_EQ(PlayerScoreItem::GetTotalCash({}), 0);
  EXPECT_EQ(PlayerScoreItem::GetTotalKills({}), 0);

  table[1].AddItem(Worth(Kind::ZOMBIE_KILL, 50, 10));
  EXPECT_EQ(table[1].ItemValue, 1);
  EXPECT_GE(table[1].ScoreXP, 46);
  EXPECT_LE(table[1].ScoreXP, 54);
  EXPECT_GE(table[1].CashReward, 6);
  EXPECT_LE(table[1].CashReward, 14);

  // A worthless event still counts, but earns nothing either way.
  for (int i = 0; i < 50; ++i) table[0].AddItem(Worth(Kind::HEADSHOT, 0, 0));
  EXPECT_EQ(table[0].ItemValue, 50);
  EXPECT_GE(table[0].ScoreXP, 0);
  EXPECT_GE(table[0].CashReward, 0);

  // A boss kill is booked on the boss-damage row and is no kill of the table.
  table[5].AddItem(Worth(Kind::BOSS_KILL, 100, 100));
  // One zombie kill, fifty headshots and one boss kill are booked by now, yet the total is 1, so
  // headshots do not count as kills either.
  EXPECT_EQ(PlayerScoreItem::GetTotalKills(table), 1);
  EXPECT_EQ(PlayerScoreItem::GetTotalCash(table), table[0].CashReward + table[1].CashReward + table[5].CashReward);
}

TEST(ScoreEvents, TheShippedTitleDataPricesEveryKind) {
  RegisterContent();
  std::string error;
  const auto title = TitleDataBuilder::Assemble(TitleDataBuilder::DefaultFolder(), error);
  ASSERT_TRUE(title) << error;
  const auto scores = title->find(std::string(TitleKeys::MULTI_SCORE_TABLE));
  ASSERT_NE(scores, title->end());
  TitleKeys::Parse({*scores});
  // The loop expects the enumerators to run without gaps from 0 to BARRELL_KILL. A kind placed
  // after that one would go unchecked.
  for (int k = 0; k <= static_cast<int>(Kind::BARRELL_KILL); ++k) {
    const auto kind = static_cast<Kind>(k);
    const std::optional<PlayerScoreItem> one = PlayerScoreItem::GetScoreItemIncrement(kind);
    ASSERT_TRUE(one) << k;
    EXPECT_EQ(one->Type, kind);
    EXPECT_EQ(one->ItemValue, 1);
    EXPECT_GE(one->ScoreXP, 0);
    EXPECT_EQ(PlayerScoreItem::GetScoreItemByType(kind)->ScoreXP, one->ScoreXP);
    EXPECT_EQ(PlayerScoreItem::SCORE_TOTALS_LOCALE().count(kind), 1u);
    EXPECT_EQ(PlayerScoreItem::SCORE_ICONS().count(kind), 1u);
  }
  TitleKeys::ResetForTests();
}

}  // namespace
