/*
 * Checks how cash and supplies lying in the level are collected: by the player's distance, and for
 * cash also by time. The fixture supplies the player, the pause flag and the quest, and its cash
 * and questSteps counters show what was credited. Both distance limits are exclusive, so each test
 * puts one object just inside the limit and one exactly on it.
 */
#include "tests/missions/MissionFixture.h"

#include "missions/objects/CollectableItem.h"
#include "missions/objects/ItemSpawnPoint.h"
#include "missions/objects/MoneyPickup.h"

#include <gtest/gtest.h>

namespace mission_testing {
namespace {

struct Pickups : MissionFixture {
  MoneyPickup& Cash(const engine::Vector3& at, int amount) {
    MoneyPickup& pickup = *engine::Instantiate("Cash_Pickup_New", at, engine::Quaternion(1, 0, 0, 0))->GetComponent<MoneyPickup>();
    // Keeps the object after collection, so the returned reference can still be read for pickedUp.
    pickup.removeOnUse = false;
    pickup.Init();
    pickup.SetCash(amount);
    return pickup;
  }
};

TEST_F(Pickups, CashIsCollectedByWalkingOverItOrByItselfAfterFiveSeconds) {
  Player({0, 0, 0});
  MoneyPickup& near = Cash({2.9f, 0, 0}, 120);
  MoneyPickup& edge = Cash({0, 0, 3.0f}, 7);
  driver.Frames(2);
  EXPECT_EQ(cash, 120);
  EXPECT_TRUE(near.pickedUp);
  EXPECT_FALSE(edge.pickedUp) << "3 away is not within 3";
  paused = true;
  // Now 1 away from the edge pickup, so only the pause can hold it back; once that ends, 120 + 7
  // gives 127.
  player->transform().SetPosition({0, 0, 2});
  driver.Frames(2);
  EXPECT_EQ(cash, 120) << "nothing while paused";
  paused = false;
  driver.Frames(2);
  EXPECT_EQ(cash, 127);

  MoneyPickup& away = Cash({40, 0, 0}, 55);
  // 4.8 s and then 0.3 s more step across the five second mark, and 55 brings the total to 182.
  driver.Seconds(4.8f);
  EXPECT_FALSE(away.pickedUp);
  driver.Seconds(0.3f);
  EXPECT_TRUE(away.pickedUp);
  EXPECT_EQ(cash, 182);

  // A reused drop is not collected at once.
  away.Init();
  EXPECT_FALSE(away.pickedUp);
}

TEST_F(Pickups, SuppliesAreCollectedWithinFourAndCountForTheQuest) {
  Floor();
  Player({0, 0, 0});
  // Three items are wanted but only two points exist, which forces the logged shortage.
  quest.collectAmount = 3;
  quest.collectKind = 1;
  for (const float x : {3.9f, 4.0f}) {
    engine::GameObject& point = engine::GameObject::Create("ItemPoint");
    point.transform().SetPosition({x, -3, 0});
    point.AddComponent<ItemSpawnPoint>();
  }
  engine::LogCapture logs;
  EnemyRegistry::Current().InitCollectableItems();
  EXPECT_TRUE(logs.Contains("InitCollectableItems error: there's less spawnpoints than amount of items to spawn!"));
  std::vector<CollectableItem*> items = engine::FindObjectsOfType<CollectableItem>();
  ASSERT_EQ(items.size(), 2u) << "only as many as there are points";
  for (CollectableItem* item : items) {
    EXPECT_EQ(item->Type, CollectableItem::ThingToCollect::AMMO_BOX);
    EXPECT_FLOAT_EQ(item->transform().position().y, 0.0f) << "placed 3 above its point";
  }
  // A Ref tests false once its object is destroyed, where the raw pointer would dangle.
  engine::Ref<CollectableItem> inside(items[0]);
  engine::Ref<CollectableItem> edge(items[1]);
  driver.Frames(2);
  EXPECT_EQ(questSteps, 1);
  EXPECT_FALSE(inside) << "collected and removed";
  EXPECT_TRUE(edge) << "4 away is not within 4";
}

}  // namespace
}  // namespace mission_testing
