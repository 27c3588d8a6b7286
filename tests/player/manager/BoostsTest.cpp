#include "player/manager/Boosts.h"

#include "core/GameClock.h"
#include "core/TitleData.h"
#include "core/items/EncryptedList.h"
#include "core/items/ItemOperation.h"
#include "core/player/UserInfo.h"
#include "core/save/SaveManager.h"
#include "tests/core/items/ItemFixtures.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::TimeSpan;

class BoostsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SaveManager::ResetForTests();
    SaveManager::InitCloud(std::nullopt);
    TitleData::Clear();
    TitleData::Set("cash", "100");
    TitleData::Set("gold", "5");
    TitleData::Set("health", "100");
    auto boost = item_fixtures::Pickup("boost", 0, true);
    boost->Type = PickupType::INFINITE_AMMO;
    TitleData::Set("inventory_new", *EncryptedList::Serialize({item_fixtures::Weapon("gun"), boost}));
    GameClock::SetSource([this] { return now_; });
  }
  void TearDown() override {
    GameClock::SetSource({});
    TitleData::Clear();
    SaveManager::ResetForTests();
  }
  engine::DateTime now_ = engine::DateTime(2024, 5, 1, 12, 0, 0, 0, engine::DateTimeKind::Utc);
};

// After a miss the list is read again only once the inventory has changed, however it changed.
TEST_F(BoostsTest, ABoostActivatedAfterAMissIsFoundOnceTheInventoryChanges) {
  const auto player = std::make_shared<UserInfo>();
  Boosts boosts(player);
  const int kind = static_cast<int>(PickupType::INFINITE_AMMO);
  EXPECT_FALSE(boosts.CheckIsActive(kind));
  player->UpdateItem("boost", ItemOperation(ItemOperationType::SET_TIME_EXPIRABLE, now_ + TimeSpan::FromMinutes(5)));
  EXPECT_TRUE(boosts.CheckIsActive(kind)) << "through the record's own operation";
  now_ += TimeSpan::FromMinutes(10);
  EXPECT_FALSE(boosts.CheckIsActive(kind)) << "expired on the game clock";

  // A write straight to the list, which raises no flag, counts as a change too.
  auto fresh = item_fixtures::Pickup("boost", 0, true);
  fresh->Type = PickupType::INFINITE_AMMO;
  fresh->SetNewExpireDate(now_ + TimeSpan::FromMinutes(5));
  boosts.Refresh();
  EXPECT_FALSE(boosts.CheckIsActive(kind));
  player->Inventory.ReplaceItem(fresh);
  EXPECT_TRUE(boosts.CheckIsActive(kind));
}

// The miss is keyed on the inventory's revision alone: a clock moved back does not bring the
// expired boost back until some write moves the revision on, and any write does.
TEST_F(BoostsTest, AMissIsKeptUntilTheInventoryRevisionMovesOn) {
  const auto player = std::make_shared<UserInfo>();
  const int kind = static_cast<int>(PickupType::INFINITE_AMMO);
  player->UpdateItem("boost", ItemOperation(ItemOperationType::SET_TIME_EXPIRABLE, now_ + TimeSpan::FromMinutes(5)));
  Boosts boosts(player);
  now_ += TimeSpan::FromMinutes(10);
  EXPECT_FALSE(boosts.CheckIsActive(kind));
  now_ -= TimeSpan::FromMinutes(10);
  EXPECT_FALSE(boosts.CheckIsActive(kind)) << "no write since the miss";
  player->Inventory.SetItemAtIndex(0, player->Inventory.GetItemAtIndex(0));
  EXPECT_TRUE(boosts.CheckIsActive(kind)) << "an unrelated write moves the revision on";
}

}  // namespace
