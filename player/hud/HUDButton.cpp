/*
 * Binds a HUD object to its widgets, loads the equipped item behind a quick-bar or melee slot, and
 * turns clicks into game actions. Init finds the widgets and starts LoadItems, which fills pi,
 * OwnedItem and normalColor. From then on UseItem works on OwnedItem, while UpdateInv writes each
 * new count back to the profile on a worker thread. A used item starts a cooldown, which blocks
 * further use and is drawn by LateUpdate until TimerFinished brings the count label back.
 */
#include "player/hud/HUDButton.h"

#include "core/GameHooks.h"
#include "player/input/PlayerTutorialHooks.h"

#include "core/Helpers.h"
#include "core/SoundManagerWrapper.h"
#include "core/TitleData.h"
#include "core/items/ItemOperation.h"
#include "core/items/PickupInfo.h"
#include "core/items/WeaponInfo.h"
#include "core/player/UserInfo.h"
#include "core/save/SaveManager.h"
#include "core/text/LocMan.h"
#include "core/widgets/CountdownTimer.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "player/hud/CountUpOnPressedTimer.h"
#include "player/body/FPSPlayer.h"
#include "player/hud/HUDManager.h"
#include "player/input/InputControl.h"
#include "player/manager/MissionSession.h"
#include "player/manager/NetworkedAvatar.h"
#include "player/manager/PlayerManager.h"
#include "player/weapons/WeaponBehavior.h"
#include "player/weapons/WeaponRules.h"
#include "ui/HUDText.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

#include <algorithm>
#include <string>

namespace {

// Searches depth first below root, without testing root itself. A child with the right name but no
// T does not end the search; its own children are still looked through.
template <class T>
T* ChildNamed(const engine::GameObject& root, std::string_view name) {
  for (engine::Transform* child : root.transform().children()) {
    if (child->gameObject().name() == name)
      if (T* found = child->gameObject().GetComponent<T>()) return found;
    if (T* deeper = ChildNamed<T>(child->gameObject(), name)) return deeper;
  }
  return nullptr;
}

// With no current mission this is false, so clicks are still handled outside a match.
bool GamePausedOrEnded() {
  const MissionSession* mission = MissionSession::Current();
  return mission && (mission->IsPaused() || mission->GameEnded());
}

}  // namespace

const engine::MessageTable* HUDButton::Messages() const {
  static const auto table = engine::MessageTable::Of<HUDButton>({
      {"OnPress", &HUDButton::OnPress},
      {"OnClick", &HUDButton::OnClick},
  });
  return &table;
}

// References that are already set are kept for the label and both timers, while icon and btn are
// looked up anew. LoadItems comes last because it uses the widgets found here.
void HUDButton::Init() {
  icon = ChildNamed<ui::UISprite>(gameObject(), "icon");
  btnName = gameObject().name();
  btn = GetComponent<ui::UIButton>();
  if (btnName == BTN_BUY_AMMO) ammoText = gameObject().GetComponentInChildren<ui::HUDText>(true);
  if (!lblOwned) lblOwned = ChildNamed<ui::UILabel>(gameObject(), LBL_OWNED);
  if (!timer) timer = GetComponent<CountdownTimer>();
  if (!pressTimer) pressTimer = GetComponent<CountUpOnPressedTimer>();
  wasInit = true;
  StartCoroutine(LoadItems());
}

// Hides the button object when a quick-bar slot holds no pickup or the melee slot holds no melee
// weapon. Other slots leave pi as it is and normally end at the pickup check.
engine::Routine HUDButton::LoadItems() {
  TimerFinished();
  PlayerManager* manager = PlayerManager::Instance();
  std::shared_ptr<UserInfo> profile = manager ? manager->CurrentPlayer : nullptr;
  // The inventory list is built off the main thread; the shared_ptr keeps the profile alive across
  // the switch. Widgets are touched only after the return to the main thread.
  co_await engine::ToWorker();
  ItemList inventory = profile ? profile->Inventory.AsList().value_or(ItemList{}) : ItemList{};
  co_await engine::ToMain();
  const auto equipped = [&](HUDSlot wanted) -> ItemPtr {
    for (const ItemPtr& item : inventory)
      if (item && item->EquipSlot == wanted && item->IsEquipped) return item;
    return nullptr;
  };
  if (slot == HUDSlot::ITEM_PRIMARY || slot == HUDSlot::ITEM_SECONDARY) {
    pi = equipped(slot);
    const BaseItem* record = pi.get();
    // The typeid test demands exactly PickupInfo, so an item of a derived class hides the button
    // too. It also makes the static_cast below valid.
    if (!record || typeid(*record) != typeid(PickupInfo)) {
      gameObject().SetActive(false);
      co_return;
    }
    if (!lblOwned) lblOwned = gameObject().GetComponentInChildren<ui::UILabel>(true);
    const auto* pickup = static_cast<const PickupInfo*>(pi.get());
    if (lblOwned && pickup->OwnedAmount > 0) lblOwned->SetText("x" + std::to_string(pickup->OwnedAmount));
  } else if (slot == HUDSlot::MELEE_FIRST) {
    pi = equipped(HUDSlot::MELEE_FIRST);
    const auto* weapon = pi ? dynamic_cast<const WeaponInfo*>(pi.get()) : nullptr;
    const BaseItem* record = pi.get();
    if (!weapon || typeid(*record) != typeid(WeaponInfo) || !weapon->IsMelee) {
      gameObject().SetActive(false);
      co_return;
    }
    if (icon) icon->SetSpriteName(weapon->Icon);
    if (btn) btn->SetNormalSprite(weapon->Icon);
  }
  // A melee button stops here, since its WeaponInfo is not a pickup; its icon was set above.
  const auto* pickup = pi ? dynamic_cast<const PickupInfo*>(pi.get()) : nullptr;
  if (!pickup || !lblOwned) co_return;
  if (manager && (slot == HUDSlot::ITEM_PRIMARY || slot == HUDSlot::ITEM_SECONDARY)) manager->HudButtons.push_back(this);
  if (icon) {
    // The icon's colour is saved because the owned label is drawn in it whenever the count is
    // above 0, here and in RefreshOwned.
    normalColor = icon->color();
    icon->SetSpriteName(pickup->Icon);
    icon->SetDimensions(102, 104);
  }
  if (btn) btn->SetNormalSprite(pickup->Icon);
  OwnedItem = pickup->OwnedAmount;
  // With 0 owned the label turns red and reads "x0". With 3 owned the text "x3" was already set
  // above, so only the colour is applied.
  if (OwnedItem <= 0) {
    lblOwned->SetColor(engine::Color::Red());
    lblOwned->SetText("x0");
  } else {
    if (icon) icon->SetColor(normalColor);
    lblOwned->SetColor(normalColor);
  }
}

// The slot is handled first and the object name second, so one click can trigger both. The
// tutorial is told last, whether or not the action succeeded; a paused or ended match swallows the
// click before any of this.
void HUDButton::OnClick() {
  if (GamePausedOrEnded()) return;
  PlayerManager* manager = PlayerManager::Instance();
  if (slot == HUDSlot::ITEM_PRIMARY || slot == HUDSlot::ITEM_SECONDARY) {
    UseItem();
  } else if (slot == HUDSlot::MELEE_FIRST) {
    if (manager) manager->SwitchToMelee();
  }
  if (btnName == BTN_PAUSE) {
    SoundManagerWrapper::PlayClickSound();
    // A network game is not paused from here; the click sound plays all the same.
    if (MissionSession* mission = MissionSession::Current(); mission && !MissionSession::IsNetworkGame())
      mission->PauseGame();
  } else if (btnName == BTN_BUY_AMMO && manager) {
    const FPSPlayer* body = manager->fpsPlayer.Get();
    const InputControl* input = body ? body->InputComponent.Get() : nullptr;
    if (!input || !input->FreezeBuyAmmo) {
      // A positive result is the price paid and floats up as a deduction. Otherwise the
      // not-enough-cash text appears, but only if the player holds a weapon that is neither melee
      // nor the unarmed state.
      const int price = manager->BuyAmmo();
      if (price > 0) {
        AddAmmoText(std::to_string(price));
      } else if (const WeaponBehavior* weapon = body ? body->WeaponBehaviorComponent.Get() : nullptr;
                 weapon && !weapon->IsMelee() && !weapon->unarmed) {
        AddNoFunds(LocMan::Get("UI_NOT_ENOUGH_CASH"));
      }
    }
  } else if (btnName == BTN_CHAT) {
    SoundManagerWrapper::PlayClickSound();
    if (const GameHooks& hooks = GameHooks::Current(); hooks.showPopupNotice)
      hooks.showPopupNotice(GameHooks::POPUP_NOTICE, LocMan::Get("UI_COMMING_SOON"), LocMan::Get("UI_TITLE_NOTICE"), true);
  }
  HandleTutorial();
}

void HUDButton::HandleTutorial() {
  if (!PlayerTutorialHooks::Unfinished()) return;
  const PlayerTutorialHooks& hooks = PlayerTutorialHooks::Current();
  if (!hooks.receiveAction) return;
  const std::string& name = gameObject().name();
  if (name == BTN_SHOOT)
    hooks.receiveAction(PlayerTutorialHooks::Action::Shoot);
  else if (name == BTN_RELOAD)
    hooks.receiveAction(PlayerTutorialHooks::Action::Reload);
  else if (name == BTN_BUY_AMMO)
    hooks.receiveAction(PlayerTutorialHooks::Action::BuyAmmo);
}

bool HUDButton::CooldownRunning() const { return timer && timer->IsRunning(); }

// Each case asks the manager first and takes the item from the count only afterwards, so a refused
// throw or an unneeded medkit costs nothing and starts no cooldown.
void HUDButton::UseItem() {
  PlayerManager* manager = PlayerManager::Instance();
  const NetworkedAvatar* avatar = manager ? manager->LocalAvatar() : nullptr;
  // The cooldown holds in solo play as well: without it a medkit could be drunk as fast as one taps.
  if (!WeaponRules::CanUseQuickItem(CooldownRunning(), MissionSession::IsNetworkGame(), avatar && avatar->IsDead)) return;
  const auto* pickup = pi ? dynamic_cast<const PickupInfo*>(pi.get()) : nullptr;
  if (!pickup || OwnedItem <= 0 || !manager) {
    RefreshOwned();
    return;
  }
  switch (pickup->Type) {
    case PickupType::GRENADE:
    case PickupType::MINE: {
      // The manager tells explosives apart by number: 1 is a grenade, 0 a mine.
      const int kind = pickup->Type == PickupType::GRENADE ? 1 : 0;
      if (!manager->CanSpawnNewExplosives(kind)) return;
      UpdateItem();
      manager->ThrowExplosive(kind);
      RefreshOwned();
      StartTimer();
      break;
    }
    case PickupType::HEALTH:
      if (!manager->NeedsMedkit(static_cast<float>(pickup->Value))) return;
      UpdateItem();
      // A Value of 1 or more is used as it stands. A smaller one is replaced by the upgraded value
      // and kept, so later uses skip the lookup.
      if (Value < 1.0f) Value = static_cast<float>(pickup->GetUpgradedValue());
      manager->UseMedkit(Value);
      SoundManagerWrapper::PlaySound("pickup_health_1", 1.0f);
      RefreshOwned();
      StartTimer();
      break;
    default:
      break;
  }
}

// Lowers the count by one and stores it; at 0 nothing is changed or saved, so the count cannot go
// negative here.
void HUDButton::UpdateItem() {
  if (OwnedItem <= 0) return;
  --OwnedItem;
  SaveOwned();
}

void HUDButton::SaveOwned() {
  if (pi) StartCoroutine(UpdateInv());
}

// Stores the count as a total, not as a difference: using one of 3 items writes 2. SaveInventory
// follows only in a network game.
engine::Routine HUDButton::UpdateInv() {
  PlayerManager* manager = PlayerManager::Instance();
  std::shared_ptr<UserInfo> profile = manager ? manager->CurrentPlayer : nullptr;
  if (!profile || !pi) co_return;
  // The id and count are copied before the thread switch, so the worker does not read fields that
  // the main thread may change meanwhile.
  const std::string id = pi->ID;
  const int owned = OwnedItem;
  const bool network = MissionSession::IsNetworkGame();
  co_await engine::ToWorker();
  profile->UpdateItem(id, ItemOperation(ItemOperationType::SET_PICKUP_OWNED, owned));
  if (network) profile->SaveInventory();
  co_await engine::ToMain();
}

// Shows "x0" in red when there is no pickup or none is left, otherwise the count in normalColor.
void HUDButton::RefreshOwned() {
  if (!lblOwned) lblOwned = gameObject().GetComponentInChildren<ui::UILabel>(true);
  if (!lblOwned) return;
  if (pi && dynamic_cast<const PickupInfo*>(pi.get()) && OwnedItem > 0) {
    lblOwned->SetColor(normalColor);
    lblOwned->SetText("x" + std::to_string(OwnedItem));
  } else {
    lblOwned->SetColor(SaveManager::Colors::COLOR_RED_2);
    lblOwned->SetText("x0");
  }
}

// The owned label gives way to the cooldown sprite, which starts full. A missing CountdownTimer is
// added on first use.
void HUDButton::StartTimer() {
  if (lblOwned) lblOwned->gameObject().SetActive(false);
  int seconds = TitleData::GetCachedAsInt("countdown_item");
  Helpers::DebugLogWarning("Item cooldown: " + std::to_string(seconds));
  if (engine::Application::isEditor())
    Helpers::DebugLogWarning("StartTimer: setting countdown to 1 because isEditor is true");
  seconds = WeaponRules::ItemCooldownSeconds(seconds, engine::Application::isEditor());
  if (!timer) timer = &gameObject().AddComponent<CountdownTimer>();
  timer->StartTimer(seconds);
  // The previous callback is removed first; otherwise every use would add another one. An id of 0
  // means that nothing is subscribed yet.
  if (timerSubscription_) timer->OnCountdownTimerFinished.Remove(timerSubscription_);
  timerSubscription_ = timer->OnCountdownTimerFinished.Add([this] { TimerFinished(); });
  if (sprTimer) {
    sprTimer->gameObject().SetActive(true);
    sprTimer->SetFillAmount(1.0f);
  }
}

// Reached from the timer's event, from LateUpdate and from LoadItems. The active check makes
// repeated calls harmless: once the sprite is hidden, nothing more happens.
void HUDButton::TimerFinished() {
  if (sprTimer && sprTimer->gameObject().activeSelf()) {
    if (lblOwned) lblOwned->gameObject().SetActive(true);
    sprTimer->gameObject().SetActive(false);
  }
}

void HUDButton::LateUpdate() {
  if (!timer) return;
  if (!timer->IsRunning()) {
    TimerFinished();
    return;
  }
  // The timer hands out its time as text; atoi turns text without a leading number into 0, and max
  // drops negative values.
  const int seconds = std::max(0, std::atoi(timer->GetCurrentTimeConverted(false).c_str()));
  // The fill moves in whole-second steps: 4 seconds left of 10 give 0.4. A Duration of 0 is
  // skipped to avoid dividing by it.
  if (sprTimer && timer->Duration > 0)
    sprTimer->SetFillAmount(static_cast<float>(seconds) / static_cast<float>(timer->Duration));
  if (lblTimer) lblTimer->SetText(std::to_string(seconds));
}

// Init fills ammoText only for the buy-ammo button; without it this and AddNoFunds do nothing.
void HUDButton::AddAmmoText(std::string_view amount) {
  if (ammoText) HUDManager::AddUITextCash("-", *ammoText, amount);
}

void HUDButton::AddNoFunds(std::string_view message) {
  if (ammoText) HUDManager::AddUITextNoFunds(*ammoText, message);
}

void HUDButton::OnPress(bool pressed) {
  IsPressed = pressed;
  if (btnName == BTN_HEAL_BUDDY && pressTimer && pressed) {
    // Subscribed on the first press only, so that repeated presses do not stack callbacks.
    if (!pressSubscription_) pressSubscription_ = pressTimer->OnPressedTimerFinished.Add([this] { OnPressTimerFinished(); });
    // The heal-buddy button needs a hold of 5 seconds. StartTimer zeroes the count, so each press
    // begins afresh.
    pressTimer->StartTimer(5.0f);
    pressTimer->isPressed = true;
  }
}

void HUDButton::OnPressTimerFinished() { gameObject().SetActive(false); }
