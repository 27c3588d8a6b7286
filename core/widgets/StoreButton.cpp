/*
 * Sets the look of one store button and passes its clicks on. The item code drives it through
 * small setters for price, amount, lock and upgrade time, and each one skips widgets that are not
 * assigned. A click carries no logic here: OnClick hands the button itself to a hook.
 */
#include "core/widgets/StoreButton.h"

#include "core/GameHooks.h"
#include "core/Helpers.h"
#include "core/text/LocMan.h"
#include "core/save/SaveManager.h"
#include "core/widgets/UIStoreItem.h"
#include "engine/Culture.h"

namespace {

void SetText(const engine::Ref<ui::UILabel>& label, const std::string& text) {
  if (label) label->SetText(text);
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  // Calls SetActive only on a real change, so repeated refreshes cause no needless activation
  // work.
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}

}  // namespace

StoreButton::StoreButton()
    : GRAY(engine::Color::FromBytes(154, 154, 154, 255)), BLUE(engine::Color::FromBytes(24, 147, 219, 255)) {}

UIStoreItem* StoreButton::Parent() {
  // Looked up once and then kept; while nothing is found, each call searches again.
  if (!parent) parent = GetComponentInParent<UIStoreItem>(true);
  return parent.Get();
}

void StoreButton::SetEquipped(bool equipped) {
  // Other button types ignore the call, so their label is left alone.
  if (ButtonType != TransactionType::EQUIP) return;
  SetText(LblEquip, LocMan::Get(equipped ? "UI_EQUIPPED" : "UI_EQUIP"));
}

void StoreButton::Aktivierung() {
  if (!gameObject().activeSelf()) gameObject().SetActive(true);
}

void StoreButton::Deaktivierung() {
  if (gameObject().activeSelf()) gameObject().SetActive(false);
}

void StoreButton::LevelLock(int requiredLevel) {
  LvlLocked = true;
  if (cashLockedObject) cashLockedObject->SetActive(true);
  // Locking and unlocking both hide the upgrade timer; SetUpgradeTimeRemaining is what shows it
  // again, so call that after them.
  SetShown(uprgadeTimerObj, false);
  SetText(LblReqLvl, engine::Culture::Current().FormatInt(requiredLevel));
}

void StoreButton::LevelUnlock() {
  LvlLocked = false;
  if (cashLockedObject) cashLockedObject->SetActive(false);
  SetShown(uprgadeTimerObj, false);
}

void StoreButton::SetAmountLabel(int amount) { SetText(LblAmount, Helpers::GetStringWithCommas(amount)); }

void StoreButton::SetAmountLabel(const std::string& text) { SetText(LblAmount, text); }

void StoreButton::SetAmountLabel(const std::string& text, int amount) {
  SetText(LblAmount, text + Helpers::GetStringWithCommas(amount));
}

// Shows the timer as well as setting its text, so each update also brings back a hidden one;
// CompleteUpgrade hides it.
void StoreButton::SetUpgradeTimeRemaining(const std::string& text) {
  SetShown(uprgadeTimerObj, true);
  SetText(LblUpgradeTimer, text);
}

void StoreButton::CompleteUpgrade() { SetShown(uprgadeTimerObj, false); }

void StoreButton::SetTitle(const std::string& text) { SetText(lblBuy, text); }

void StoreButton::SetCurrencyType(CoinType coin) {
  const char* sprite = nullptr;
  engine::Color color;
  switch (coin) {
    case CoinType::GOLD:
      sprite = "gold_bar";
      color = SaveManager::Colors::COLOR_GOLD;
      break;
    case CoinType::CASH:
      sprite = "cash";
      color = SaveManager::Colors::COLOR_CASH;
      break;
    default:
      // Leaves before either widget is touched, so icon and price colour always change as a pair.
      return;
  }
  if (sprCoin) sprCoin->SetSpriteName(sprite);
  if (LblPrice) LblPrice->SetColor(color);
}

// Icon and amount colour are chosen by the same flag: time gets the team blue, an amount gets
// white.
void StoreButton::SetButtonType(bool isTime) {
  if (sprItemIcon)
    sprItemIcon->SetSpriteName(std::string(isTime ? SaveManager::SpriteSizes::SPRITE_TIME : SaveManager::SpriteSizes::SPRITE_AMNT));
  if (LblAmount) LblAmount->SetColor(isTime ? SaveManager::Colors::COLOR_TEAM_BLUE : SaveManager::Colors::COLOR_WHITE);
}

void StoreButton::SetAmmoType() {
  if (sprItemIcon) sprItemIcon->SetSpriteName(std::string(SaveManager::SpriteSizes::SPRITE_AMMO));
  if (LblAmount) LblAmount->SetColor(SaveManager::Colors::COLOR_WHITE);
}

void StoreButton::SetPriceLabel(int price) { SetText(LblPrice, Helpers::GetStringWithCommas(price)); }

void StoreButton::SetTimeBeforeLabel(const std::string& text) { SetText(LblTimeBeforeUpgrade, text); }

void StoreButton::OnClick() {
  // Without a hook the click has no effect.
  if (const auto& hook = GameHooks::Current().storeButtonClicked) hook(*this);
}

const engine::MessageTable* StoreButton::Messages() const {
  // Built on the first call and shared by all store buttons; being static, it outlives the call
  // and the returned pointer stays valid.
  static const auto table = engine::MessageTable::Of<StoreButton>({{"OnClick", &StoreButton::OnClick}});
  return &table;
}
