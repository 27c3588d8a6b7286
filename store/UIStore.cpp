#include "store/UIStore.h"

#include "core/GameHooks.h"
#include "core/items/IUpgradable.h"
#include "core/items/ItemOperation.h"
#include "core/text/LocMan.h"
#include "core/items/PickupInfo.h"
#include "core/player/RecordHooks.h"
#include "core/SoundManagerWrapper.h"
#include "core/player/UserInfo.h"
#include "core/items/WeaponInfo.h"
#include "engine/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "store/AchievementManager.h"
#include "store/StoreText.h"

#include <mutex>
#include <utility>

namespace {

std::mutex& ActionsMutex() {
  static std::mutex mutex;
  return mutex;
}

UIStore::MenuActions& StoredActions() {
  static UIStore::MenuActions actions;
  return actions;
}

UIStore::MenuActions CurrentActions() {
  std::lock_guard lock(ActionsMutex());
  return StoredActions();
}

}  // namespace

void UIStore::SetMenuActions(MenuActions actions) {
  std::lock_guard lock(ActionsMutex());
  StoredActions() = std::move(actions);
}

bool UIStore::CheckMaxLevelReached(const IUpgradable& item) {
  return item.GetCurrentUpgradeRank() >= item.GetMaxUpgradeRank();
}

void UIStore::CompleteUpgrade(UserInfo& player, CoinType coin, const BaseItem& item, bool quick) {
  const auto* upgradable = dynamic_cast<const IUpgradable*>(&item);
  if (!upgradable) {
    engine::Log::Error("CompleteUpgrade: fatal error - IUpgradable is null!");
    return;
  }
  if (CheckMaxLevelReached(*upgradable)) {
    engine::Log::Error("CompleteUpgrade: fatal error - currentUpgradeRank is equal or higher to maxUpgradeRank!");
    return;
  }
  const int price = upgradable->GetUpgradePrice(coin);
  if (const auto* weapon = dynamic_cast<const WeaponInfo*>(&item)) {
    player.UpdateItem(item.ID, ItemOperation(ItemOperationType::SET_NEXT_UPGRADE_REQ_LVL, player.LVL + 2));
    if (player.AchievementMan) {
      player.AchievementMan->IncrementProgress(Achievements::AchievementRequiredProperty::UPGRADE_WEAPON_TO_LVL, weapon);
    }
  }
  player.UpdateItem(item.ID, ItemOperation(ItemOperationType::INCREMENT_UPGRADED_RANK_COMPLETE_UPG, 1));
  if (quick) {
    SubtractSaveStats(player, coin, price, false);
  } else {
    SaveStats(player);
    const std::string name = dynamic_cast<const PickupInfo*>(&item) ? LocMan::SetIfHasKey(item.Name) : item.Name;
    if (const auto notice = GameHooks::Current().showPopupNotice) {
      notice(GameHooks::POPUP_NOTICE, StoreText::Format(LocMan::Get("UI_MSG_UPGRADE_FINISHED"), {name}),
             LocMan::Get("UI_MSG_UPGRADE_FIN"), true);
    }
  }
  SoundManagerWrapper::PlaySound(SoundManagerWrapper::UI_UPGRADE, 1.0f);
  EmitUpgradeParticle();
}

void UIStore::EmitUpgradeParticle() {
  engine::ParticleSystem* particle = UpgradeParticle.Get();
  if (!particle) return;
  particle->main().simulationSpeed = 2.0f;
  particle->Play();
}

void UIStore::SubtractSaveStats(UserInfo& player, CoinType coin, int amount, bool playSound) {
  player.SubtractCoinFromInstance(coin, amount);
  SaveStats(player);
  if (playSound) SoundManagerWrapper::PlaySound(SoundManagerWrapper::UI_TRANSACTION, 1.0f);
}

void UIStore::SaveStats(UserInfo& player) {
  const MenuActions actions = CurrentActions();
  if (actions.saveStats) {
    actions.saveStats(player);
  } else {
    player.SaveInstanceToDisk(false);
    RecordHooks::PushChangedKeys();
  }
  RefreshStats();
}

void UIStore::RefreshStats() {
  if (const auto refresh = CurrentActions().refreshStats) refresh();
}
