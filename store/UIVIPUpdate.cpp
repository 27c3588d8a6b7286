/*
 * Shows the time left on the VIP item, or the buy button when it is not active. Enabling starts a
 * loop that redraws from a cached record until disabling clears its flag. UpdateItem replaces that
 * record from a worker thread, so the cache is reached through a mutex.
 */
#include "store/UIVIPUpdate.h"

#include "core/GameClock.h"
#include "core/items/PickupInfo.h"
#include "core/player/UserInfo.h"
#include "engine/GameObject.h"
#include "store/UIStore.h"
#include "ui/UILabel.h"

#include <utility>

namespace {

std::shared_ptr<PickupInfo> FindVip(const UserInfo& player) {
  return std::dynamic_pointer_cast<PickupInfo>(
      player.Inventory.Find([](const BaseItem& item) { return item.ID == UIVIPUpdate::VIP_ID; }));
}

void Show(engine::GameObject* object, bool shown) {
  // Skips null objects and those already in the wanted state, so the repeated refresh makes no
  // needless SetActive calls.
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}

}  // namespace

// Returns a shared pointer of the caller's own, which stays valid if SetVip swaps the cache
// meanwhile.
std::shared_ptr<PickupInfo> UIVIPUpdate::Vip() const {
  std::lock_guard lock(mutex_);
  return vip_;
}

void UIVIPUpdate::SetVip(std::shared_ptr<PickupInfo> vip) {
  std::lock_guard lock(mutex_);
  vip_ = std::move(vip);
}

void UIVIPUpdate::UpdateItem() { StartCoroutine(UpdateItemRoutine()); }

engine::Routine UIVIPUpdate::UpdateItemRoutine() {
  // Holding the shared pointer keeps the player alive while the worker searches.
  const std::shared_ptr<UserInfo> player = UIStore::HeldPlayer();
  if (!player) co_return;
  co_await engine::ToWorker();
  SetVip(FindVip(*player));
  co_await engine::ToMain();
}

bool UIVIPUpdate::IsActive() const {
  const auto vip = Vip();
  return vip && vip->IsActive(GameClock::Now());
}

void UIVIPUpdate::Refresh() {
  UserInfo* player = UIStore::Player();
  if (!player) return;
  const engine::DateTime now = GameClock::Now();
  std::shared_ptr<PickupInfo> vip = Vip();
  // Searches the inventory only while nothing is cached.
  if (!vip) {
    vip = FindVip(*player);
    SetVip(vip);
  }
  ui::UILabel* label = lblExpiration.Get();
  if (vip && vip->IsActive(now)) {
    Show(label ? &label->gameObject() : nullptr, true);
    Show(btnBuyVip.Get(), false);
    if (label) label->SetText(vip->GetRemainingSpanToString(now));
  } else {
    Show(label ? &label->gameObject() : nullptr, false);
    Show(btnBuyVip.Get(), true);
  }
}

engine::Routine UIVIPUpdate::Loop() {
  while (update) {
    Refresh();
    co_await engine::WaitForSeconds(0.9f);
  }
}

void UIVIPUpdate::OnEnable() {
  update = true;
  StartCoroutine(Loop());
}

void UIVIPUpdate::OnDisable() { update = false; }
