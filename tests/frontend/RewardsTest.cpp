/*
 * Checks that level-up and daily rewards are shown, granted and claimed exactly once, even when
 * the menu is loaded again in between. Each test prepares the save data first, starts the menu,
 * then claims by button or by direct call and compares the player's purse, inventory and stored
 * records. Time comes from the fixture's own clock, which tests move by hand to make a day pass.
 * After a scene load the manager pointers have to be fetched again before they are used.
 */
#include "tests/frontend/MenuFixture.h"

#include "core/save/TypedJson.h"
#include "core/widgets/UIStoreItem.h"
#include "store/StoreStartup.h"
#include "ui/UILabel.h"

namespace menu_test {
namespace {

class RewardsTest : public MenuFixture {
 protected:
  // The store's reward rules, as the game's start-up installs them.
  RewardsTest() {
    TutorialDone();
    StoreStartup::Install();
  }

  // Gives the hours left on a timed item, counted from the fixture's clock, or 0 when the item is
  // missing, is not a pickup or has no expiry date. Adding 0.5 before the cast rounds to the
  // nearest hour, so 1.9 hours become 2 instead of 1.
  int ExpiryHours(const std::string& id) const {
    const auto item = menu->CurrentPlayer->Inventory.Find([&](const BaseItem& i) { return i.ID == id; });
    const auto* pickup = dynamic_cast<const PickupInfo*>(item.get());
    if (!pickup || pickup->ExpireDate == engine::DateTime::MinValue()) return 0;
    return static_cast<int>((pickup->ExpireDate - now).TotalHours() + 0.5);
  }
};

TEST_F(RewardsTest, ALevelUpShowsItsRewardsOnceAndBooksThemOnce) {
  // The experience is stored before the menu starts, because the new level is noticed during the
  // start.
  SaveManager::SetInt(Keys::XP, 5000);
  StartMenu(2.6f);
  ASSERT_TRUE(ui.IsShown("PopupLevlReached"));
  ASSERT_TRUE(menu->currentRewards);
  ASSERT_EQ(menu->currentRewards->size(), 3u);
  // The third reward carries the items and the other two are the cash and the gold, so two items
  // make four cards.
  const std::vector<std::string> items = *(*menu->currentRewards)[2].GetItems();
  ASSERT_EQ(items.size(), 2u);
  driver.Seconds(0.5f);
  EXPECT_EQ(popups->PopupLevlReached->Cards().size(), 4u) << "cash, gold and one card per item";
  const int medkits = Owned("medkit");
  const int grenades = Owned("frag_grenade");
  const int goggles = ExpiryHours("goggles");
  // The expected numbers are worked out from the items actually given, since the same one may
  // appear twice. Two goggles, for instance, add up to two hours, and medkits are counted on top
  // of the two already owned.
  auto count = [&](const char* id) { return static_cast<int>(std::count(items.begin(), items.end(), id)); };
  EXPECT_EQ(medkits, 2 + count("medkit")) << "granted when the level was reached";
  EXPECT_EQ(grenades, count("frag_grenade"));
  EXPECT_EQ(goggles, count("goggles"));

  // A menu start before the claim shows the same rewards and grants nothing again.
  ASSERT_TRUE(driver.LoadScene("MainMenu"));
  menu = MenuManager::Instance();
  popups = PopupManager::Instance();
  driver.Seconds(3.0f);
  ASSERT_TRUE(ui.IsShown("PopupLevlReached"));
  EXPECT_EQ(*(*menu->currentRewards)[2].GetItems(), items);
  EXPECT_EQ(Owned("medkit"), medkits);
  EXPECT_EQ(Owned("frag_grenade"), grenades);
  EXPECT_EQ(ExpiryHours("goggles"), goggles);
  EXPECT_EQ(popups->PopupLevlReached->Cards().size(), 4u);

  // The button pays only the cash and gold; the items were booked when the level was reached.
  ASSERT_TRUE(ui.Click("PopupLevlReached/btnPositive"));
  EXPECT_EQ(menu->CurrentPlayer->Cash, 8000 + UserInfo::DEFAULT_LEVEL_UP_CASH);
  EXPECT_EQ(menu->CurrentPlayer->Geld, 100 + UserInfo::DEFAULT_LEVEL_UP_GOLD);
  EXPECT_FALSE(menu->CurrentPlayer->Is_LVL_UP.value());
  // Calls the claim directly, past the closed window, to show that a repeated claim finds no
  // rewards and pays nothing.
  menu->ClaimLevelUpReward();
  EXPECT_TRUE(driver.logs().Contains(engine::LogLevel::Error, "currentRewards is null or empty "));
  EXPECT_EQ(menu->CurrentPlayer->Cash, 8000 + UserInfo::DEFAULT_LEVEL_UP_CASH) << "claimed once";
  driver.Seconds(1.0f);

  ASSERT_TRUE(driver.LoadScene("MainMenu"));
  menu = MenuManager::Instance();
  driver.Seconds(3.0f);
  EXPECT_FALSE(ui.IsShown("PopupLevlReached"));
  EXPECT_EQ(menu->CurrentPlayer->Cash, 8000 + UserInfo::DEFAULT_LEVEL_UP_CASH);
  EXPECT_EQ(Owned("medkit"), medkits);
}

// Adds a three-day calendar of 100 cash, 5 gold and an item with amount 3, and removes the last
// date so that the first menu start has to show it.
class DailyTest : public RewardsTest {
 protected:
  DailyTest() {
    SaveManager::DeleteKey(Keys::DAILY_LAST_DATE);
    Reward item("day_3", 0, 0, 0, "goggles");
    item.AmountItem = 3;
    const std::vector<Reward> list{Reward("day_1", 0, 100, 0, ""), Reward("day_2", 0, 0, 5, ""), item};
    TitleData::Set("daily_rew", *SaveManager::Serialize(list));
    // A comma-decimal culture on the main thread catches a date written in the wrong one.
    if (const engine::Culture* german = engine::Culture::Find("de-DE")) engine::Culture::SetCurrent(*german);
  }

  // A missing or unreadable record gives an empty list, so a size check fails cleanly before an
  // element is read.
  std::vector<Reward> Stored() const {
    return SaveManager::Deserialize<std::vector<Reward>>(SaveManager::GetString(Keys::DAILY_REWARDS))
        .value_or(std::vector<Reward>{});
  }
};

TEST_F(DailyTest, TheCalendarShowsOnceADayAndIsClaimedOnce) {
  StartMenu(2.6f);
  ASSERT_TRUE(ui.IsShown("PopupDailyReward"));
  const std::optional<engine::DateTime> stored = MenuManager::ReadDailyDate();
  ASSERT_TRUE(stored);
  EXPECT_EQ(*stored, now) << "the first showing stores now, in the invariant culture";
  EXPECT_EQ(SaveManager::GetString(Keys::DAILY_LAST_DATE, ""), now.ToString("G", engine::Culture::Invariant()));
  driver.Seconds(0.5f);
  ASSERT_EQ(popups->PopupDailyReward->Cards().size(), 3u);
  const UIStoreItem* first = popups->PopupDailyReward->Cards()[0]->GetComponent<UIStoreItem>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->lblItemName->text(), LocMan::Get("UI_DAY") + "1");
  EXPECT_EQ(menu->CurrentPlayer->Cash, 8000) << "nothing claimed by showing";

  // Moving the clock by an hour makes the date of the claim differ from the date of the showing,
  // so the check below can tell which one was stored.
  now = now + engine::TimeSpan(1, 0, 0);
  ASSERT_TRUE(ui.Click("PopupDailyReward/btnPositive"));
  EXPECT_EQ(menu->CurrentPlayer->Cash, 8100);
  ASSERT_EQ(Stored().size(), 3u);
  EXPECT_TRUE(Stored()[0].IsCollected);
  EXPECT_FALSE(Stored()[1].IsCollected);
  EXPECT_EQ(MenuManager::ReadDailyDate(), now) << "the claim starts the next wait";
  // If this second claim were accepted, the next day's 5 gold would raise the purse to 105.
  menu->ClaimDailyRewards(false);
  EXPECT_EQ(menu->CurrentPlayer->Geld, 100) << "one claim for one showing";
  driver.Seconds(0.6f);
  EXPECT_TRUE(ui.IsShown("PopupRewardConfirmation"));
  EXPECT_EQ(popups->PopupRewardConfirmation->Cards().size(), 1u);

  ASSERT_TRUE(driver.LoadScene("MainMenu"));
  driver.Seconds(3.0f);
  EXPECT_FALSE(ui.IsShown("PopupDailyReward")) << "within 24 hours of the claim";

  // The wait runs from the claim and not from the first showing, and it is over once 24 hours have
  // passed.
  now = now + engine::TimeSpan(24, 0, 0);
  ASSERT_TRUE(driver.LoadScene("MainMenu"));
  menu = MenuManager::Instance();
  popups = PopupManager::Instance();
  driver.Seconds(3.0f);
  ASSERT_TRUE(ui.IsShown("PopupDailyReward"));
  // Doubling turns the second day's 5 gold into 10, so 100 becomes 110.
  menu->ClaimDailyRewards(true);
  EXPECT_EQ(menu->CurrentPlayer->Geld, 110) << "the second day's gold, doubled";
}

// The menu start has already shown the calendar once. Without clearing, the two further showings
// would bring the three cards to nine.
TEST_F(DailyTest, RewardCardsOfAnEarlierShowingDoNotPileUp) {
  StartMenu(3.2f);
  popups->ShowPopupDailyReward(PopupType::DAILY_REWARDS, Stored(), now);
  popups->ShowPopupDailyReward(PopupType::DAILY_REWARDS, Stored(), now);
  driver.Seconds(0.5f);
  EXPECT_EQ(popups->PopupDailyReward->Cards().size(), 3u);
}

TEST_F(DailyTest, ADoubledItemClaimDoublesTheStoredAmount) {
  std::vector<Reward> list = *SaveManager::Deserialize<std::vector<Reward>>(TitleData::GetCached("daily_rew"));
  // With the first two days marked as collected, the claim falls on the third day's item. Its
  // amount of 3 is doubled to 6, both in the hours granted and in the stored record.
  list[0].IsCollected = list[1].IsCollected = true;
  SaveManager::SetString(Keys::DAILY_REWARDS, *SaveManager::Serialize(list));
  StartMenu(2.6f);
  ASSERT_TRUE(ui.IsShown("PopupDailyReward"));
  menu->ClaimDailyRewards(true);
  EXPECT_EQ(ExpiryHours("goggles"), 6);
  EXPECT_EQ(Stored()[2].AmountItem, 6);
}

}  // namespace
}  // namespace menu_test
