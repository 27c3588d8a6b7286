/*
 * Checks the rules for pushes and logins as plain functions, with neither engine nor backend: how
 * queued changes form a batch, what follows a successful push, and how long to wait before a login
 * is repeated.
 */
#include "backend/CloudRules.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

using Entry = SaveManager::ModifiedEntry;

// Feeds the queue to CollectBatch from the front; `left` receives the number of entries it did not
// take.
CloudRules::Batch Collect(std::deque<Entry> queue, std::size_t maxKeys, std::size_t* left = nullptr) {
  const auto batch = CloudRules::CollectBatch(
      [&]() -> std::optional<Entry> {
        if (queue.empty()) return std::nullopt;
        Entry e = queue.front();
        queue.pop_front();
        return e;
      },
      [&] { return !queue.empty(); }, maxKeys);
  if (left) *left = queue.size();
  return batch;
}

TEST(CloudRules, ABatchMergesRepeatedKeysDropsEmptiedOnesAndStopsAtTheLimit) {
  std::size_t left = 0;
  // The second "a" replaces the value in the first one's place; "b" without a value and "c" with
  // an empty one are taken from the queue but not sent.
  const auto merged = Collect({{"a", "1"}, {"b", std::nullopt}, {"c", ""}, {"a", "2"}, {"d", "4"}}, 18, &left);
  ASSERT_EQ(merged.entries.size(), 2u);
  EXPECT_EQ(merged.entries[0], (CloudRules::Entry{"a", "2"}));
  EXPECT_EQ(merged.entries[1], (CloudRules::Entry{"d", "4"}));
  EXPECT_FALSE(merged.limitReached);
  EXPECT_EQ(left, 0u);

  const auto full = Collect({{"a", "1"}, {"b", "2"}, {"c", "3"}}, 2, &left);
  EXPECT_EQ(full.entries.size(), 2u);
  EXPECT_TRUE(full.limitReached);
  EXPECT_EQ(left, 1u);

  EXPECT_FALSE(Collect({{"a", "1"}, {"b", "2"}}, 2).limitReached) << "an exactly full batch leaves nothing";
}

TEST(CloudRules, APushIsFollowedAtOnceWhileKeysWaitThenByTheRetry) {
  using After = CloudRules::AfterPush;
  EXPECT_EQ(CloudRules::NextAfterSuccess(false, 0, 4), After::Nothing);
  EXPECT_EQ(CloudRules::NextAfterSuccess(true, 0, 4), After::SendNow);
  EXPECT_EQ(CloudRules::NextAfterSuccess(true, 3, 4), After::SendNow);
  // At 4 of 4 the immediate sends are used up, though keys still wait.
  EXPECT_EQ(CloudRules::NextAfterSuccess(true, 4, 4), After::SendLater);
}

TEST(CloudRules, FailedLoginsAreRepeatedAtOnceThenAfterDoublingWaitsThenNoMore) {
  // Five repeats are allowed, so attempts 0 to 4 have a wait and 5 onwards none.
  const std::optional<float> expected[] = {0.0f, 1.0f, 2.0f, 4.0f, 8.0f, std::nullopt, std::nullopt};
  for (int attempt = 0; attempt < 7; ++attempt) EXPECT_EQ(CloudRules::ReloginDelay(attempt, 5), expected[attempt]) << attempt;
}

}  // namespace
