/*
 * Connects player records to the store through callbacks; the main store is looked up at each
 * upgrade, not at Fill, so a screen created or closed later is respected.
 */
#include "store/StoreHooks.h"

#include "store/AchievementManager.h"
#include "store/UIStore.h"

#include <memory>
#include <utility>

void StoreHooks::Fill(RecordHooks::Hooks& hooks, std::function<UIStore*()> mainStore) {
  hooks.createAchievementManager = [] { return std::make_shared<Achievements::AchievementManager>(); };
  hooks.completeUpgrade = [mainStore = std::move(mainStore)](UserInfo& player, CoinType coin, const BaseItem& item,
                                                           bool quick) {
    if (UIStore* store = mainStore ? mainStore() : nullptr) store->CompleteUpgrade(player, coin, item, quick);
  };
}
