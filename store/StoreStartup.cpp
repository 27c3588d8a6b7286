/*
 * Installs the callbacks through which the menu and shared game code reach the store, daily
 * rewards, VIP, ads and achievements. The callbacks capture nothing and look up their screen or
 * manager at the moment of the call, so they survive screens being created and destroyed. When the
 * target is absent, most do nothing or return a neutral value such as 0 or an empty list. Install
 * has to run before the menu uses these services.
 */
#include "store/StoreStartup.h"

#include "core/GameHooks.h"
#include "core/items/IUpgradable.h"
#include "core/player/UserInfo.h"
#include "core/widgets/StoreButton.h"
#include "engine/GameObject.h"
#include "frontend/MenuManager.h"
#include "frontend/MenuServices.h"
#include "store/AchievementManager.h"
#include "store/AdsManager.h"
#include "store/RewardManager.h"
#include "store/UIAchievementsPanel.h"
#include "store/UIStore.h"
#include "store/UIVIPUpdate.h"

namespace {

// Prefers the store the menu refers to and falls back to a search of the scene, so a store can be
// found even without a menu. The result can still be null.
UIStore* MainStore() {
  MenuManager* menu = engine::FindObjectOfType<MenuManager>();
  UIStore* store = menu ? menu->MainStore.Get() : nullptr;
  return store ? store : engine::FindObjectOfType<UIStore>();
}

// Has no scene-wide fallback, since a search by type could return the main store instead of the
// equip screen.
UIStore* EquipStore() {
  MenuManager* menu = engine::FindObjectOfType<MenuManager>();
  return menu ? menu->EquipCharacter.Get() : nullptr;
}

}  // namespace

void StoreStartup::Install() {
  GameHooks::Current().storeButtonClicked = [](StoreButton& button) { UIStore::OnStoreButtonClick(button); };

  // A reference to the shared services object; a copy here would lose every assignment below.
  MenuServices& services = MenuServices::Current();
  UIStore::FillEquipServices(services);
  services.completePurchase = [](const PendingPurchase& purchase) {
    if (UIStore* store = MainStore()) store->CompletePurchase(purchase);
  };
  services.beginUpgradeTimer = [](CoinType coin, const BaseItem& item, engine::Transform* button) {
    if (UIStore* store = MainStore()) store->BeginUpgradeTimer(coin, item, button);
  };
  // The equip screen gets the first chance to finish the unlock, and the main store takes over
  // when it is absent.
  services.completeCharacterUnlock = [](const PlayerCharacter& character) {
    UIStore* store = EquipStore();
    if (!store) store = MainStore();
    if (store) store->CompleteCharacterUnlock(character);
  };
  // An EQUIP request does not fall back to the main store: without an equip screen the answer is
  // no view.
  services.storeView = [](StoreScreen screen) -> std::optional<StoreScreenView> {
    UIStore* store = screen == StoreScreen::EQUIP ? EquipStore() : MainStore();
    return store ? store->CurrentView() : std::nullopt;
  };
  services.showStoreView = [](StoreScreen screen, StoreScreenView view) {
    // ShowView runs as a coroutine owned by that store, so the view change may still be in
    // progress when this callback returns.
    if (UIStore* store = screen == StoreScreen::EQUIP ? EquipStore() : MainStore())
      store->StartCoroutine(store->ShowView(view));
  };
  services.setStoreOverlay = [](StoreScreen screen, bool covered) {
    if (UIStore* store = screen == StoreScreen::EQUIP ? EquipStore() : MainStore()) store->SetOverlay(covered);
  };
  services.hideCurrentWeaponModel = [] {
    if (UIStore* store = MainStore()) store->HideCurrentWeaponModel();
  };
  services.centerOnObject = [](engine::Transform& card) {
    if (UIStore* store = MainStore()) store->CenterOnObject(card);
  };
  services.centerOnItem = [](const std::string& itemId) {
    if (UIStore* store = MainStore()) store->CenterOnObject(itemId);
  };
  services.setFreezeUpdate = [](bool frozen) {
    if (UIStore* store = MainStore()) store->FreezeUpdate = frozen;
  };
  // InitialView is static, so it can be set before any store screen exists.
  services.setInitialView = [](StoreScreenView view) { UIStore::InitialView = view; };
  // Items that do not implement IUpgradable report a price of 0, so 0 alone does not mean a free
  // upgrade.
  services.upgradePrice = [](const BaseItem& item, CoinType coin) {
    const auto* upgradable = dynamic_cast<const IUpgradable*>(&item);
    return upgradable ? upgradable->GetUpgradePrice(coin) : 0;
  };
  services.saveStoreStats = [] {
    if (UIStore* store = MainStore()) store->SaveStats();
  };

  services.dailyShouldGet = [](engine::DateTime last) { return RewardManager::ShouldGet(last); };
  // The menu receives a plain vector, so a missing calendar and an empty one look the same to it.
  services.dailyCurrent = [] { return RewardManager::GetCurrentRewards().value_or(std::vector<Reward>{}); };
  services.dailyGenerate = [] { return RewardManager::GenerateDailyRewards().value_or(std::vector<Reward>{}); };
  services.dailyLastReward = [] { return RewardManager::GetLastReward(); };

  services.vipActive = [] {
    UIVIPUpdate* vip = engine::FindObjectOfType<UIVIPUpdate>();
    return vip && vip->IsActive();
  };
  services.vipUpdateItem = [] {
    if (UIVIPUpdate* vip = engine::FindObjectOfType<UIVIPUpdate>()) vip->UpdateItem();
  };

  // The false selects minutes; with true the same number would be read as hours.
  services.adShouldShow = [](const std::string& key, int minutes) { return AdsManager::ShouldShowAd(key, minutes, false); };
  services.adShowInterstitial = [](const std::string& key) {
    if (AdsManager* ads = engine::FindObjectOfType<AdsManager>()) ads->ShowVantorAd(key);
  };
  // Without an ads manager the daily reward is claimed undoubled straight away, matching what
  // ShowRewardedAd does when the ads service is not ready.
  services.adShowRewardedDaily = [] {
    if (AdsManager* ads = engine::FindObjectOfType<AdsManager>()) {
      ads->ShowRewardedAd(AdsManager::RewardedResult::DAILY);
    } else if (MenuManager* menu = engine::FindObjectOfType<MenuManager>()) {
      menu->ClaimDailyRewards(false);
    }
  };

  // View 1 selects the NETWORK achievements and any other number LOCAL. The panel is fetched from
  // the menu's achievement window, so nothing happens without a menu.
  services.showAchievementsView = [](int view) {
    MenuManager* menu = engine::FindObjectOfType<MenuManager>();
    engine::GameObject* window = menu ? menu->AchievementWindow.Get() : nullptr;
    if (UIAchievementsPanel* panel = window ? window->GetComponent<UIAchievementsPanel>() : nullptr)
      panel->ShowView(view == 1 ? ::GameType::NETWORK : ::GameType::LOCAL);
  };
  services.uncollectedAchievements = [](UserInfo& player) {
    return player.AchievementMan ? player.AchievementMan->GetUncollectedCount() : 0;
  };
  // Feeds the same amount to both game types, with kills counted as zombies for LOCAL and enemies
  // for NETWORK, then saves once after both changes.
  services.debugAchievementProgress = [](UserInfo& player, int amount, bool kills) {
    if (!player.AchievementMan) return;
    using P = Achievements::AchievementRequiredProperty;
    player.AchievementMan->IncrementProgress(::GameType::LOCAL, kills ? P::KILL_ZOMBIES : P::COMPLETE_MISSIONS, amount);
    player.AchievementMan->IncrementProgress(::GameType::NETWORK, kills ? P::KILL_ENEMIES : P::COMPLETE_MISSIONS, amount);
    player.AchievementMan->SaveInstance();
  };
}
