#include "core/player/UserInfo.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "frontend/MenuManager.h"
#include "store/UIStore.h"

namespace {

// Reads the version and lowers the flag before the copy, so an item operation
// that lands during it makes the copy stale and the next refresh copies once more.
std::shared_ptr<const ItemList> CopyItems(UserInfo &player, std::uint64_t &version) {
  version = player.InventoryVersion();
  player.SetWasInventoryModified(false);
  auto cache = std::make_shared<ItemList>(player.Inventory.AsList().value_or(ItemList{}));
  const ItemList customs = player.Customization.AsList().value_or(ItemList{});
  cache->insert(cache->end(), customs.begin(), customs.end());
  return cache;
}

void LogRefreshed(const UserInfo &player) {
  engine::Log::Info(std::string("OpCacheRefresh WasInventoryModified: ") +
                    (player.WasInventoryModified() ? "True" : "False"));
}

}  // namespace

std::shared_ptr<UserInfo> UIStore::HeldPlayer() {
  UserInfo *player = Player();
  if (!player) return nullptr;
  if (MenuManager *menu = engine::FindObjectOfType<MenuManager>(); menu && menu->CurrentPlayer.get() == player)
    return menu->CurrentPlayer;
  return std::shared_ptr<UserInfo>(std::shared_ptr<UserInfo>(), player);
}

bool UIStore::CacheNeedsRefresh() {
  const UserInfo *player = Player();
  // The version, not the shared flag, says whether this copy holds: the other screen may have
  // lowered the flag, and a new record starts with it lowered.
  if (itemsCache && (!player || player->InventoryVersion() == cachedVersion_)) return false;
  RefreshCache();
  return true;
}

ItemPtr UIStore::FindCached(const std::string &id) const {
  if (!itemsCache) return nullptr;
  for (const ItemPtr &item : *itemsCache)
    if (item && item->ID == id) return item;
  return nullptr;
}

void UIStore::RefreshCache() {
  if (isRefreshing || !gameObject().activeInHierarchy()) return;
  isRefreshing = true;
  t = StartCoroutine(CacheRefreshRoutine());
}

engine::Routine UIStore::CacheRefreshRoutine() {
  co_await engine::ToMain();
  if (!gameObject().activeInHierarchy()) co_return;
  co_await RebuildCache();
}

// The copy runs on a worker; the cache is replaced on the main thread, where it
// is read.
engine::Routine UIStore::RebuildCache() {
  const std::shared_ptr<UserInfo> player = HeldPlayer();
  if (!player) {
    isRefreshing = false;
    co_return;
  }
  co_await engine::ToWorker();
  std::uint64_t version = 0;
  std::shared_ptr<const ItemList> fresh = CopyItems(*player, version);
  co_await engine::ToMain();
  itemsCache = std::move(fresh);
  cachedVersion_ = version;
  LogRefreshed(*player);
  isRefreshing = false;
}

void UIStore::OpCacheRefresh() {
  if (UserInfo *player = Player()) {
    itemsCache = CopyItems(*player, cachedVersion_);
    LogRefreshed(*player);
  }
  isRefreshing = false;
}
