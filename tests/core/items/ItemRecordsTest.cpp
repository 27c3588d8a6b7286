/*
 * Pins down the arithmetic, the time rules and the stored form of the item records. Times are
 * passed in as arguments, so the upgrade and expiry states can be checked at exact moments without
 * touching a clock. Weapons and pickups share the upgrade rules, and several tests run the same
 * table over both kinds. The last tests cover the typed JSON, the revision that tells readers when
 * a list was written, and the replaceable source of GameClock.
 */
#include "core/items/CustomizationInfo.h"
#include "core/items/EncryptedList.h"
#include "core/GameClock.h"
#include "core/items/ItemManager.h"
#include "core/items/PickupInfo.h"
#include "core/items/UpgradableHelper.h"
#include "core/items/WeaponInfo.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using engine::DateTime;
using engine::TimeSpan;

// All moments lie in May 2024 and are UTC, so the differences between them are not affected by a
// time zone.
DateTime At(int day, int hour, int minute, int second, int millisecond = 0) {
  return DateTime(2024, 5, day, hour, minute, second, millisecond, engine::DateTimeKind::Utc);
}

// Cash grows with the rank: 30000 at rank 2 costs 30000 x 3 = 90000. Gold ignores the rank and
// fits a thousandth of the base price held between 50 and 150: 99999 gives 99, 30000 would give 30
// and is raised to 50, and 200000 would give 200 and is cut to 150.
TEST(ItemRecords, UpgradePricesByCoinAndRank) {
  struct Case {
    int basePrice;
    int rank;
    CoinType coin;
    int expected;
  };
  const Case cases[] = {
      {30000, 0, CoinType::CASH, 30000}, {30000, 2, CoinType::CASH, 90000}, {40000, 2, CoinType::CASH, 120000},
      {30000, 0, CoinType::GOLD, 50},    {30000, 4, CoinType::GOLD, 50},    {99999, 0, CoinType::GOLD, 99},
      {200000, 1, CoinType::GOLD, 150},  {0, 3, CoinType::GOLD, 50},
      // Past the int range the cash price stays at its top instead of wrapping into a negative price.
      {2000000000, 5, CoinType::CASH, 2147483647},
  };
  for (const Case& c : cases) {
    WeaponInfo weapon;
    weapon.UpgradePrice = c.basePrice;
    weapon.CurrentUpgradeRank = c.rank;
    PickupInfo pickup;
    pickup.UpgradePrice = c.basePrice;
    pickup.CurrentUpgradeRank = c.rank;
    EXPECT_EQ(weapon.GetUpgradePrice(c.coin), c.expected) << c.basePrice << " rank " << c.rank;
    EXPECT_EQ(pickup.GetUpgradePrice(c.coin), c.expected) << c.basePrice << " rank " << c.rank;
  }
  WeaponInfo weapon;
  weapon.UpgradePrice = 30000;
  EXPECT_EQ(UpgradableHelper::GetUpgradePrice(static_cast<CoinType>(7), weapon, 0), 50) << "any other coin is priced as gold";
}

// The span is 12 hours times the rank plus one, so rank 0 takes 12 hours and rank 3 takes 48.
TEST(ItemRecords, UpgradeDurationsGrowByTwelveHoursARank) {
  const std::pair<int, double> cases[] = {{0, 12}, {1, 24}, {2, 36}, {3, 48}};
  for (const auto& [rank, hours] : cases) {
    WeaponInfo weapon;
    weapon.CurrentUpgradeRank = rank;
    PickupInfo pickup;
    pickup.CurrentUpgradeRank = rank;
    EXPECT_EQ(weapon.GetNextUpgradeSpan(), TimeSpan::FromHours(hours));
    EXPECT_EQ(pickup.GetNextUpgradeSpan(), TimeSpan::FromHours(hours));
  }
}

// The value is multiplied once per rank and then cut towards zero: 50 x 1.1 x 1.1 = 60.5 gives 60,
// and -7 x 1.5 = -10.5 gives -10. Rank 0 or below leaves the value alone, even with a multiplier
// of 0. The last case grows past any int and must stop at the top of the range.
TEST(ItemRecords, ValuesGrowByTheMultiplierOncePerRank) {
  struct Case {
    int value;
    double multiplier;
    int rank;
    int expected;
  };
  const Case cases[] = {{50, 1.1, 2, 60}, {50, 1.1, 0, 50}, {50, 0.0, 0, 50}, {50, 1.1, -1, 50}, {100, 1.5, 3, 337},
                        {-7, 1.5, 1, -10}, {1000, 1e10, 1'000'000'000, 2147483647}};
  for (const Case& c : cases) {
    PickupInfo pickup;
    pickup.Value = c.value;
    pickup.UpgradeMultiplier = c.multiplier;
    pickup.CurrentUpgradeRank = c.rank;
    EXPECT_EQ(pickup.GetUpgradedValue(), c.expected) << c.value << " x " << c.multiplier << " ^ " << c.rank;
    WeaponInfo weapon;
    weapon.UpgradeMultiplier = c.multiplier;
    weapon.CurrentUpgradeRank = c.rank;
    EXPECT_EQ(ItemManager::GetUpgradeValue(weapon, static_cast<float>(c.value)), c.expected);
  }
  EXPECT_DOUBLE_EQ(ItemManager::GetUpgradeValue(2.0, 3.0, 2), 18.0);
}

// An upgrade passes through three states: running, due, and idle. While it is due both queries
// answer false, however long ago it ended, and only CompleteUpgrade makes the record finished.
TEST(ItemRecords, UpgradeStatesOnTheGameClock) {
  WeaponInfo weapon;
  EXPECT_TRUE(weapon.HasFinishedUpgrading(At(1, 12, 0, 0))) << "a fresh record is idle";
  EXPECT_FALSE(weapon.IsUpgrading(At(1, 12, 0, 0)));

  // Noon on the 1st plus 12 hours ends at midnight on the 2nd, which the cases below approach and
  // pass.
  weapon.BeginUpgrade(At(1, 12, 0, 0), TimeSpan::FromHours(12), 1);
  EXPECT_EQ(weapon.UpgradingRank, 1);
  EXPECT_EQ(weapon.UpgradeEnd, At(2, 0, 0, 0));

  struct Case {
    DateTime now;
    bool upgrading;
    bool finished;
  };
  const Case cases[] = {
      {At(1, 13, 0, 0), true, false},
      {At(1, 23, 59, 58), true, false},
      {At(1, 23, 59, 59, 500), false, false},  // due: 0.5 s left
      {At(2, 0, 0, 1), false, false},          // due after the end
      {At(5, 0, 0, 0), false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(weapon.IsUpgrading(c.now), c.upgrading) << c.now.ToString("o");
    EXPECT_EQ(weapon.HasFinishedUpgrading(c.now), c.finished) << c.now.ToString("o");
  }
  EXPECT_EQ(weapon.GetRemainingSpanToString(At(1, 13, 0, 0)), "11h 0m 0s");
  // Two days earlier the remaining time is 59 hours, and the text gains a day part that the
  // shorter span above leaves out.
  EXPECT_EQ(weapon.GetRemainingSpanToString(At(1, 13, 0, 0) - TimeSpan::FromDays(2)), "2d 11h 0m 0s");

  weapon.CompleteUpgrade();
  // A rank of -1 together with the minimum date marks a record with no upgrade pending.
  EXPECT_EQ(weapon.UpgradingRank, -1);
  EXPECT_EQ(weapon.UpgradeEnd, DateTime::MinValue());
  EXPECT_TRUE(weapon.HasFinishedUpgrading(At(2, 0, 0, 1)));
}

// Both kinds begin an upgrade with the same arguments but log it in different words, so a shared
// implementation has to keep the two wordings apart.
TEST(ItemRecords, BeginUpgradeLogsTheDatesOfEachKind) {
  engine::LogCapture log;
  WeaponInfo weapon;
  weapon.BeginUpgrade(At(1, 12, 0, 0), TimeSpan::FromHours(12), 1);
  PickupInfo pickup;
  pickup.BeginUpgrade(At(1, 12, 0, 0), TimeSpan::FromHours(12), 1);
  EXPECT_TRUE(log.Contains("Weapon AddTime: current expire date: "));
  EXPECT_TRUE(log.Contains("Weapon AddTime: after expire date: "));
  EXPECT_TRUE(log.Contains("Pickup AddTime: current upgrade end date: "));
  EXPECT_TRUE(log.Contains("Pickup AddTime: after upgrade end date: "));
}

// Active and expired are not opposites. More than 10 seconds left is active, half a second or less
// is expired, and from 10 down to 1 second the pickup is neither.
TEST(ItemRecords, PickupExpiryAndItsMeasure) {
  PickupInfo boost;
  boost.IsExpirable = true;
  boost.ExpireDate = At(1, 12, 0, 0);
  struct Case {
    double secondsLeft;
    bool active;
    bool expired;
  };
  const Case cases[] = {{3600, true, false}, {10.5, true, false}, {10, false, false}, {5, false, false},
                        {1, false, false},   {0.5, false, true},  {-60, false, true}};
  for (const Case& c : cases) {
    // Moves the current time instead of the expiry date, so a negative number of seconds lies
    // after the expiry.
    const DateTime now = boost.ExpireDate - TimeSpan::FromSeconds(c.secondsLeft);
    EXPECT_EQ(boost.IsActive(now), c.active) << c.secondsLeft;
    EXPECT_EQ(boost.IsExpired(now), c.expired) << c.secondsLeft;
  }

  // An upgradable pickup measures its expiry to its upgrade end as well.
  boost.IsUpgradable = true;
  // The upgrade ends an hour before the expiry date, and the earlier moment counts. At 10:00 one
  // hour is left instead of two, and at 11:30 the pickup is expired although its date says 12:00.
  boost.UpgradeEnd = At(1, 11, 0, 0);
  EXPECT_EQ(boost.GetRemainingSpan(At(1, 10, 0, 0)), TimeSpan::FromHours(1));
  EXPECT_TRUE(boost.IsExpired(At(1, 11, 30, 0)));

  // Time is added to the stored date even when it lies in the past.
  boost.IsUpgradable = false;
  boost.AddTime(TimeSpan::FromHours(24));
  EXPECT_EQ(boost.ExpireDate, At(2, 12, 0, 0));
  boost.SetNewExpireDate(At(3, 0, 0, 0));
  EXPECT_EQ(boost.ExpireDate, At(3, 0, 0, 0));
}

// A variant with the exact amount or span sets the price. Without one, an amount costs half the
// unit price each, 100 x 3 / 2 = 150, and a span costs the base price.
TEST(ItemRecords, PricesOfPurchaseVariants) {
  PickupInfo pickup;
  EXPECT_EQ(pickup.GetMultiplePrice(100, 3), 150) << "no variants: half price per unit";
  EXPECT_EQ(pickup.GetMultiplePrice(100, TimeSpan::FromHours(24)), 100);
  // Amounts 3 and 5 and spans of 24 hours and 1 hour have variants, so the amount 7 below falls
  // back to 100 x 7 / 2 = 350. Assigning the vector directly skips the duplicate check of
  // AddVirtualItem, which would refuse the second variant with amount 0.
  pickup.VirtualItems = std::vector<VirtualItem>{
      {3, 0, TimeSpan()}, {5, 400, TimeSpan()}, {0, 0, TimeSpan::FromHours(24)}, {0, 70, TimeSpan::FromHours(1)}};
  EXPECT_EQ(pickup.GetMultiplePrice(100, 3), 0) << "a variant priced 0 wins";
  EXPECT_EQ(pickup.GetMultiplePrice(100, 5), 400);
  EXPECT_EQ(pickup.GetMultiplePrice(100, 7), 350);
  EXPECT_EQ(pickup.GetMultiplePrice(100, TimeSpan::FromHours(24)), 100) << "a span variant priced 0 falls back";
  EXPECT_EQ(pickup.GetMultiplePrice(100, TimeSpan::FromHours(1)), 70);
  EXPECT_EQ(pickup.GetDiscountPercent(100, 5), 0) << "a pack dearer than the base is no discount";
  // Half of 2000000000 x 4 is 4000000000, which does not fit an int, so the price stops at the
  // largest int.
  EXPECT_EQ(pickup.GetMultiplePrice(2000000000, 4), 2147483647) << "held at the int range";

  // An amount item needs an amount above 0 and a span whose minutes part is 0. One whole hour
  // passes that test, while 1:02:03 has a minutes part of 2 and fails.
  EXPECT_TRUE((VirtualItem{5, 0, TimeSpan::FromHours(1)}.IsAmountItem())) << "its minutes part is 0";
  EXPECT_FALSE((VirtualItem{5, 0, TimeSpan(1, 2, 3)}.IsAmountItem()));
  EXPECT_FALSE((VirtualItem{0, 0, TimeSpan()}.IsAmountItem()));
}

// A repeated amount or a repeated span is enough for a refusal. Of the four additions the second
// repeats amount 0 and the third repeats the one-hour span, which leaves two variants and two log
// entries.
TEST(ItemRecords, AddVirtualItemRefusesRepeatedAmountsAndSpans) {
  engine::LogCapture log;
  PickupInfo pickup;
  pickup.AddVirtualItem({0, 10, TimeSpan::FromHours(1)});
  ASSERT_TRUE(pickup.VirtualItems.has_value());
  pickup.AddVirtualItem({0, 20, TimeSpan::FromHours(24)});  // another time variant: the amounts are equal
  pickup.AddVirtualItem({5, 20, TimeSpan::FromHours(1)});   // the span is taken
  pickup.AddVirtualItem({5, 20, TimeSpan::FromHours(2)});
  EXPECT_EQ(pickup.VirtualItems->size(), 2u);
  EXPECT_EQ(log.Count("AddVirtualItem: trying to add virtual item with exisiting amount!"), 2);
}

TEST(ItemRecords, WeaponHelpers) {
  WeaponInfo weapon;
  EXPECT_EQ(weapon.GetMultiplePrice(10, TimeSpan::FromHours(1)), 10);
  EXPECT_EQ(weapon.GetMultiplePrice(10, TimeSpan::FromHours(6)), 20);
  EXPECT_EQ(weapon.GetMultiplePrice(10, TimeSpan::FromDays(2)), 160);
  EXPECT_EQ(weapon.GetMaxValue(10, 3, true), 0);
  weapon.MaxUpgradeRank = 1;
  // The second argument is the change per upgrade rank and the flag gives its direction: with one
  // rank 10 becomes 13 or 7.
  EXPECT_EQ(weapon.GetMaxValue(10, 3, true), 13);
  EXPECT_EQ(weapon.GetMaxValue(10, 3, false), 7);
  // Usage is given in seconds and adds up: 90 + 30 = 120 seconds, or 2 minutes.
  weapon.AddUsage(90);
  weapon.AddUsage(30);
  EXPECT_EQ(weapon.UsageSpan, TimeSpan::FromMinutes(2));
  EXPECT_FLOAT_EQ(weapon.GetStatValue(25, 100), 0.25f);
  EXPECT_EQ(UpgradableHelper::GetFactor(weapon), 2);
  weapon.CurrentUpgradeRank = 3;
  EXPECT_EQ(UpgradableHelper::GetFactor(weapon), 4);
}

// Fixes the stored text itself, including type names, field order and number formats, because
// saved inventories are read back from it. The three kinds share one list, so each record has to
// name its type for Deserialize to rebuild the right class.
TEST(ItemRecords, TypedJsonKeepsEveryKindAndField) {
  auto weapon = std::make_shared<WeaponInfo>();
  weapon->ID = "AS_VAL";
  weapon->EquipSlot = HUDSlot::WEAPON_FIRST;
  weapon->UpgradeMultiplier = 1.1;
  weapon->ReloadTime = 0.45f;
  // The half second is there to show that fractions survive: it is written as .5 without trailing
  // zeros.
  weapon->UpgradeEnd = At(1, 12, 0, 0, 500);
  // One day and three hours, written as 1.03:00:00 with the day before a dot.
  weapon->UsageSpan = TimeSpan(1, 3, 0, 0);
  auto pickup = std::make_shared<PickupInfo>();
  pickup->ID = "infinite_ammo";
  pickup->Type = PickupType::INFINITE_AMMO;
  pickup->IsExpirable = true;
  pickup->VirtualItems = std::vector<VirtualItem>{{0, 5, TimeSpan::FromHours(1)}};
  auto hat = std::make_shared<CustomizationInfo>();
  hat->ID = "Boonie";
  hat->ItemType = CustomizationInfo::CustomItem::HEADGEAR;

  const std::optional<std::string> text = EncryptedList::Serialize({weapon, pickup, hat});
  ASSERT_TRUE(text);
  EXPECT_NE(text->find(R"({"$type":"List[[BaseItem, Ashfang]]","$values":[{"$type":"WeaponInfo, Ashfang","ID":"AS_VAL",)"),
            std::string::npos)
      << *text;
  EXPECT_NE(text->find(R"("UpgradeEnd":"2024-05-01T12:00:00.5Z","UsageSpan":"1.03:00:00")"), std::string::npos) << *text;
  // A date that was never set is written without the Z, since it carries no UTC mark.
  EXPECT_NE(text->find(R"("ExpireDate":"0001-01-01T00:00:00")"), std::string::npos) << *text;
  EXPECT_NE(text->find(R"("VirtualItems":{"$type":"List[[VirtualItem, Ashfang]]","$values":[{"$type":"VirtualItem, Ashfang","Amount":0,"Price":5,"Span":"01:00:00"}]})"),
            std::string::npos)
      << *text;

  const std::optional<ItemList> back = EncryptedList::Deserialize(*text);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), 3u);
  const auto* readWeapon = dynamic_cast<const WeaponInfo*>((*back)[0].get());
  ASSERT_NE(readWeapon, nullptr);
  EXPECT_EQ(readWeapon->EquipSlot, HUDSlot::WEAPON_FIRST);
  // Compared exactly, not nearly: the written decimal must read back to the same float.
  EXPECT_EQ(readWeapon->ReloadTime, 0.45f);
  EXPECT_EQ(readWeapon->UpgradeEnd, weapon->UpgradeEnd);
  EXPECT_EQ(readWeapon->UsageSpan, weapon->UsageSpan);
  EXPECT_NE(dynamic_cast<const PickupInfo*>((*back)[1].get()), nullptr);
  EXPECT_NE(dynamic_cast<const CustomizationInfo*>((*back)[2].get()), nullptr);
  EXPECT_EQ(EncryptedList::Serialize(*back), text) << "a read list writes back the same text";

  // The outer type must be the item list. Below, a single record of an unknown type makes the
  // whole list fail instead of being skipped.
  EXPECT_FALSE(EncryptedList::Deserialize(std::string(R"({"$type":"List[[Int32]]","$values":[1]})")));
  EXPECT_FALSE(EncryptedList::Deserialize(std::string(R"({"$type":"List[[BaseItem, Ashfang]]","$values":[{"$type":"Nope, Ashfang"}]})")));
}

// Readers that keep what they derived from the list (the boosts) trust the revision to move
// with every write and with nothing else.
TEST(ItemRecords, TheListsRevisionMovesWithEveryWriteOnly) {
  auto weapon = std::make_shared<WeaponInfo>();
  weapon->ID = "gun";
  EncryptedList list;
  std::uint64_t seen = list.Revision();
  // Remembers the revision it has just compared, so each call reports only on what happened since
  // the call before it.
  const auto moved = [&] {
    const bool changed = list.Revision() != seen;
    seen = list.Revision();
    return changed;
  };
  list.Init({weapon});
  EXPECT_TRUE(moved()) << "Init";
  EXPECT_TRUE(list.AsList());
  EXPECT_TRUE(list.Find([](const BaseItem&) { return true; }));
  EXPECT_FALSE(list.Text().empty());
  EXPECT_FALSE(moved()) << "reads";
  auto used = std::make_shared<WeaponInfo>(*weapon);
  used->UsageSpan = TimeSpan::FromSeconds(5);
  list.SetUsage({used});
  EXPECT_TRUE(moved()) << "SetUsage";
  // The list already holds this record from SetUsage. The revision moves all the same, because it
  // counts writes and not differences.
  list.ReplaceItem(used);
  EXPECT_TRUE(moved()) << "ReplaceItem";
  list.SetItemAtIndex(0, weapon);
  EXPECT_TRUE(moved()) << "SetItemAtIndex";
  // Returning false from the callback tells Change to write nothing, and Change passes that answer
  // on.
  EXPECT_FALSE(list.Change([](ItemList&) { return false; }));
  EXPECT_FALSE(moved()) << "a change that writes nothing";
  EncryptedList other;
  other.Init({});
  // The source list has a revision of its own. The target's must still change, or a reader would
  // keep what it derived from the old items.
  list = other;
  EXPECT_TRUE(moved()) << "assignment";
}

TEST(GameClockTest, FollowsItsSourceAndFallsBackToTheDeviceClock) {
  GameClock::SetSource([] { return At(3, 4, 5, 6); });
  EXPECT_EQ(GameClock::Now(), At(3, 4, 5, 6));
  // An empty function brings back the device clock, which also keeps the fixed time from leaking
  // into later tests. The two clock reads below happen at different moments, hence the tolerance
  // of 5 seconds.
  GameClock::SetSource({});
  EXPECT_LT((GameClock::Now() - DateTime::UtcNow()).Duration(), TimeSpan::FromSeconds(5));
}

}  // namespace
