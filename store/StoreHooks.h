#pragma once

#include "core/player/RecordHooks.h"

#include <functional>

class UIStore;

// The store's side of the player record's hooks: every new record gets an achievement holder,
// and due upgrades are completed by the main store screen.
class StoreHooks {
 public:
  StoreHooks() = delete;

  // Fills createAchievementManager and completeUpgrade; mainStore gives the main menu's store
  // screen (none outside the menu, and then nothing is completed).
  static void Fill(RecordHooks::Hooks& hooks, std::function<UIStore*()> mainStore);
};
