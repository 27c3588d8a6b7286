/*
 * Makes the shop items that tests put into title data. Each call returns a new object, so a test
 * can set further fields, such as an icon, without affecting another test.
 */
#pragma once

#include "core/items/PickupInfo.h"
#include "core/items/VirtualItem.h"
#include "engine/TimeSpan.h"

#include <memory>
#include <vector>

// Pickups the store's screen tests share: a five-pack of grenades, a one-day boost and a 30-day
// VIP pass.
namespace store_test {

inline std::shared_ptr<PickupInfo> GrenadePack() {
  auto grenade = std::make_shared<PickupInfo>();
  grenade->ID = "frag_grenade";
  grenade->Name = "Grenade";
  grenade->PriceCash = 300;
  grenade->VirtualItems = std::vector<VirtualItem>{{5, 1200, {}}};
  return grenade;
}

inline std::shared_ptr<PickupInfo> DayBoost() {
  auto boost = std::make_shared<PickupInfo>();
  boost->ID = "infinite_ammo";
  boost->Name = "Infinite";
  boost->IsBoost = true;
  boost->IsExpirable = true;
  boost->PriceGold = 10;
  // With three arguments TimeSpan starts at hours, so this is 24 hours.
  boost->VirtualItems = std::vector<VirtualItem>{{0, 25, engine::TimeSpan(24, 0, 0)}};
  return boost;
}

inline std::shared_ptr<PickupInfo> VipPass() {
  auto vip = std::make_shared<PickupInfo>();
  vip->ID = "double_money";
  vip->Name = "VIP";
  vip->IsBoost = true;
  vip->IsExpirable = true;
  vip->PriceGold = 20;
  // With four arguments it starts at days, so this is 30 days, which the card's name
  // double_money_d30 reflects.
  vip->VirtualItems = std::vector<VirtualItem>{{0, 120, engine::TimeSpan(30, 0, 0, 0)}};
  return vip;
}

}  // namespace store_test
