#pragma once

#include "core/items/CoinType.h"
#include "engine/Component.h"
#include "engine/Ref.h"

#include <functional>

namespace engine {
class ParticleSystem;
}
class BaseItem;
class IUpgradable;
class UserInfo;

// The store and equipment screen: as far as the foundation calls it, the completion of an
// upgrade rank and the payments around it. The screen works on the player record it is given
// (the main menu's current player).
class UIStore : public engine::Component {
 public:
  // The main menu's part of a payment: save the profile (record written on a worker thread, then
  // the push) and redraw the header. Until the menu sets them, saving writes the record and
  // pushes at once, and nothing is redrawn.
  struct MenuActions {
    std::function<void(UserInfo& player)> saveStats;
    std::function<void()> refreshStats;
  };
  static void SetMenuActions(MenuActions actions);

  engine::Ref<engine::ParticleSystem> UpgradeParticle;

  // Raises the item's rank by one and ends its timer. A weapon's next upgrade then waits for the
  // player's level + 2 and counts toward its upgrade achievement. quick: pays the upgrade price
  // in coin; otherwise saves and tells the player the upgrade finished.
  void CompleteUpgrade(UserInfo& player, CoinType coin, const BaseItem& item, bool quick);
  static bool CheckMaxLevelReached(const IUpgradable& item);
  void EmitUpgradeParticle();

  // Takes the amount from the player's purse, saves and redraws; the transaction sound when asked.
  void SubtractSaveStats(UserInfo& player, CoinType coin, int amount, bool playSound);
  void SaveStats(UserInfo& player);
  void RefreshStats();
};
