/*
 * Fills a popup window for the kind it is asked to show and keeps the values its buttons need
 * later, such as the item, price and coin. The Show methods that take or fix a kind store it in
 * PopupType before SetParent, because button setup depends on it, and most then skip kinds they
 * don't handle. Windows with cells or reward cards finish in coroutines: the inventory is copied
 * on a worker, and widgets are built back on the main thread. Both reward fills share cards_ and
 * the fill_ counter, by which a newer fill makes a waiting older one give up.
 */
#include "frontend/PopupWindow.h"

#include "backend/TextFormat.h"
#include "core/Helpers.h"
#include "core/SoundManagerWrapper.h"
#include "core/items/PickupInfo.h"
#include "core/player/PlayerCharacter.h"
#include "core/player/UserInfo.h"
#include "core/save/SaveManager.h"
#include "core/save/SaveManagerConstants.h"
#include "core/text/LocMan.h"
#include "core/widgets/UIDateCountdown.h"
#include "core/widgets/UIStoreItem.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "frontend/MenuManager.h"
#include "frontend/MenuServices.h"
#include "frontend/PopupButton.h"
#include "frontend/PopupSlotItem.h"
#include "frontend/UITabManager.h"
#include "ui/TweenAlpha.h"
#include "ui/UICenterOnChild.h"
#include "ui/UIGrid.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"
#include "ui/UITools.h"

#include <utility>

using Colors = SaveManager::Colors;
using Sizes = SaveManager::SpriteSizes;

namespace {

std::string Formatted(std::string_view key, std::string_view argument) {
  return TextFormat::Format(LocMan::Get(key), {argument});
}

// The menu's player record, taken on the main thread; its inventory is read on the worker.
std::shared_ptr<UserInfo> MenuPlayer() {
  // Null when there is no menu; Snapshot then yields an empty list, so a fill still runs, just
  // without finding any item.
  const MenuManager* menu = engine::FindObjectOfType<MenuManager>();
  return menu ? menu->CurrentPlayer : nullptr;
}

// Returns a list of its own, so the main thread can walk it after the hop without going back to
// the player's inventory. The list also keeps its items alive for as long as the caller holds it.
ItemList Snapshot(const std::shared_ptr<UserInfo>& player) {
  return player ? player->Inventory.AsList().value_or(ItemList{}) : ItemList{};
}

ItemPtr FindItem(const ItemList& list, const std::string& id) {
  // Null entries are skipped and the first match wins; an unknown id gives null, which callers
  // have to handle.
  for (const ItemPtr& item : list)
    if (item && item->ID == id) return item;
  return nullptr;
}

// The part of a daily reward id between its first "_" and the next "_" or its end.
std::string DayOf(const std::string& id) {
  const auto first = id.find('_');
  if (first == std::string::npos) return {};
  const auto next = id.find('_', first + 1);
  // For "reward_12_a" the underscores are at 6 and 9, so 9 - 6 - 1 = 2 characters are taken from
  // position 7, giving "12". For "reward_12" there is no second underscore and the rest of the
  // string is taken.
  return id.substr(first + 1, next == std::string::npos ? std::string::npos : next - first - 1);
}

}  // namespace

// Hands this window to the buttons under the given parent. Whatever button setup depends on,
// PopupType above all, must be stored before this call.
void PopupWindow::SetParent(engine::GameObject& parent) {
  for (PopupButton* button : parent.GetComponentsInChildren<PopupButton>(true)) button->InitButton(*this);
}

// Message comes first and title second, the reverse of the parameters of ShowPopupUnlock and
// ShowPopupConfirm. Both are strings, so a swapped call would still compile.
void PopupWindow::SetTexts(const std::string& message, const std::string& title) {
  if (ui::UILabel* label = lblTitle.Get()) label->SetText(title);
  if (ui::UILabel* label = lblMessage.Get()) label->SetText(message);
}

void PopupWindow::ShowCoinAndPrice(bool shown) {
  if (ui::UISprite* coin = sprCoin.Get()) coin->gameObject().SetActive(shown);
  if (ui::UILabel* price = lblPrice.Get()) price->gameObject().SetActive(shown);
}

void PopupWindow::ShowTimeSprite(bool shown) {
  if (ui::UISprite* time = sprTime.Get()) time->gameObject().SetActive(shown);
}

void PopupWindow::ShowPrice(::CoinType coin, int price) {
  const bool gold = coin == ::CoinType::GOLD;
  // Any other coin leaves the sprite and the price text as they were.
  if (coin != ::CoinType::GOLD && coin != ::CoinType::CASH) return;
  if (ui::UISprite* sprite = sprCoin.Get()) sprite->SetSpriteName(gold ? "gold_bar" : "cash");
  if (ui::UILabel* label = lblPrice.Get())
    label->SetText(Helpers::GetColoredString(gold ? Colors::COLOR_GOLD : Colors::COLOR_CASH,
                                             Helpers::GetStringWithCommas(price)));
}

// The purchase form without a duration or amount, so the time sprite is hidden. The leading :: on
// the types is needed because the members PopupType and CoinType hide the enums of the same name
// inside the class.
void PopupWindow::ShowPopupConfirmPurchase(::PopupType kind, bool unlocking, ::CoinType coin,
                                           std::shared_ptr<BaseItem> item, int price, engine::Transform* anchor) {
  PopupType = kind;
  SetParent(gameObject());
  ShowCoinAndPrice(true);
  ShowTimeSprite(false);
  // For other kinds only the kind, the buttons and the visible parts change; the stored purchase
  // stays as it was.
  if (kind != ::PopupType::CONFIRM_BUY) return;
  BuyTranform = anchor;
  BuyPrice = price;
  CurrentItem = std::move(item);
  IsBuyingAmmo = false;
  IsUnlockingItem = unlocking;
  CoinType = coin;
  // Reads CurrentItem rather than item, which was moved from above. A missing item gives an empty
  // name instead of a null access.
  SetTexts(Formatted("UI_MSG_CONFIRM_BUY", LocMan::SetIfHasKey(CurrentItem ? CurrentItem->Name : "")),
           LocMan::Get("UI_TITLE_CONF_BUY"));
  ShowPrice(coin, price);
}

// The purchase form for things sold by time or by count. An amount of zero or less selects the
// duration display, a positive one the count display; both use the same label and sprite, so each
// branch sets colour and icon again.
void PopupWindow::ShowPopupConfirmPurchase(::PopupType kind, ::CoinType coin, engine::Transform* anchor,
                                           std::shared_ptr<BaseItem> item, int price, engine::TimeSpan span,
                                           int amount, bool isAmmo) {
  PopupType = kind;
  SetParent(gameObject());
  ShowCoinAndPrice(true);
  if (kind != ::PopupType::CONFIRM_BUY) return;
  ShowTimeSprite(true);
  IsUnlockingItem = false;
  IsBuyingAmmo = isAmmo;
  BuySpan = span;
  BuyTranform = anchor;
  BuyAmount = amount;
  BuyPrice = price;
  CurrentItem = std::move(item);
  CoinType = coin;
  ui::UILabel* time = lblTime.Get();
  ui::UISprite* timeSprite = sprTime.Get();
  if (amount <= 0) {
    if (time) time->SetColor(Colors::COLOR_TEAM_BLUE);
    if (timeSprite) timeSprite->SetSpriteName(std::string(Sizes::SPRITE_TIME));
    engine::Log::Warning("Span days: " + std::to_string(span.Days()));
    engine::Log::Warning("Span hours: " + std::to_string(span.Hours()));
    if (time && span.Hours() > 0) time->SetText(Formatted("UI_HOURS_LONG", std::to_string(span.Hours())));
    // Runs after the hours line so that days win: when both Hours() and Days() are above zero, the
    // hours text is replaced and only the days remain.
    if (time && span.Days() > 0) time->SetText(Formatted("UI_DAYS_LONG", std::to_string(span.Days())));
  } else {
    if (time) time->SetColor(Colors::COLOR_WHITE);
    engine::Log::Warning("amount : " + std::to_string(amount));
    if (timeSprite) timeSprite->SetSpriteName(std::string(Sizes::SPRITE_AMNT));
    // An amount of 50 is shown as "x50".
    if (time) time->SetText("x" + std::to_string(amount));
  }
  const std::string name = LocMan::SetIfHasKey(CurrentItem ? CurrentItem->Name : "");
  SetTexts(Formatted(isAmmo ? "UI_MSG_CONFIRM_BUY_AMMO" : "UI_MSG_CONFIRM_BUY", name), LocMan::Get("UI_TITLE_CONF_BUY"));
  ShowPrice(coin, price);
}

void PopupWindow::ShowPopupConfirmUpgrade(::PopupType kind, ::CoinType coin, std::shared_ptr<BaseItem> item,
                                          engine::Transform* anchor) {
  PopupType = kind;
  SetParent(gameObject());
  ShowCoinAndPrice(true);
  ShowTimeSprite(false);
  if (kind != ::PopupType::CONFIRM_UPGRADE) return;
  BuyTranform = anchor;
  CurrentItem = std::move(item);
  CoinType = coin;
  SetTexts(Formatted("UI_MSG_CONFIRM_UPGRADE", LocMan::SetIfHasKey(CurrentItem ? CurrentItem->Name : "")),
           LocMan::Get("UI_TITLE_CONF_UPGRADE"));
  MenuServices& services = MenuServices::Current();
  // The price is asked for with the coin passed in and stays 0 when there is no item or no price
  // callback.
  const int price = CurrentItem && services.upgradePrice ? services.upgradePrice(*CurrentItem, coin) : 0;
  // The upgrade confirmation always shows the cash look.
  ShowPrice(::CoinType::CASH, price);
}

void PopupWindow::ShowPopupUnlock(::PopupType kind, const std::string& title, const std::string& message,
                                  std::shared_ptr<PlayerCharacter> character) {
  PopupType = kind;
  SetParent(gameObject());
  ShowCoinAndPrice(true);
  if (kind != ::PopupType::CONFIRM_UNLOCK) return;
  CurrentCharacter = std::move(character);
  // Character unlocks are priced in gold only, so the coin is set here instead of being passed in.
  // Without a character the price shown is 0.
  CoinType = ::CoinType::GOLD;
  SetTexts(message, title);
  ShowPrice(::CoinType::GOLD, CurrentCharacter ? CurrentCharacter->UnlockPriceGold : 0);
}

void PopupWindow::ShowPopupConfirmExit(::PopupType kind, bool fromPause) {
  PopupType = kind;
  SetParent(gameObject());
  if (kind != ::PopupType::CONFIRM_EXIT) return;
  SetTexts(LocMan::Get("UI_MSG_EXIT"), LocMan::Get("UI_TITLE_EXIT"));
  ShowCoinAndPrice(false);
  ShowTimeSprite(false);
  ExitFromPause = fromPause;
}

// Switches between the weapons and the items sub-view, of which one is active at a time, and fills
// the active one through PopulateCollection.
void PopupWindow::ShowPopupEquip(::PopupType kind) {
  PopupType = kind;
  // Cleared here because PopulateCollection only appends. This comes before the kind check, so an
  // unsupported kind leaves the list empty.
  SlotItems.clear();
  engine::GameObject* view = nullptr;
  const bool items = kind == ::PopupType::EQUIP_PANEL_ITEMS;
  if (!items && kind != ::PopupType::EQUIP_PANEL_WEAPONS) return;
  SetParent(gameObject());
  if (ui::UILabel* title = lblTitle.Get()) title->SetText(LocMan::Get(items ? "UI_TITLE_EQUIP_ITEMS" : "UI_TITLE_EQUIP_WEAP"));
  if (engine::GameObject* weapons = WeaponsWindow.Get()) weapons->SetActive(!items);
  if (engine::GameObject* itemView = ItemWindow.Get()) itemView->SetActive(items);
  view = items ? ItemWindow.Get() : WeaponsWindow.Get();
  if (view) StartCoroutine(PopulateCollection(*view));
}

engine::Routine PopupWindow::PopulateCollection(engine::Ref<engine::GameObject> view) {
  const std::shared_ptr<UserInfo> player = MenuPlayer();
  co_await engine::ToWorker();
  const ItemList inventory = Snapshot(player);
  co_await engine::ToMain();
  // The view is resolved only after the hops, because it may have gone away in the meantime.
  engine::GameObject* subView = view.Get();
  if (!subView) co_return;
  for (PopupSlotItem* cell : subView->GetComponentsInChildren<PopupSlotItem>(false)) {
    SlotItems.emplace_back(cell);
    ItemPtr equipped;
    for (const ItemPtr& item : inventory)
      if (item && item->EquipSlot == cell->SlotType && item->IsEquipped) {
        equipped = item;
        break;
      }
    cell->SetLocked(false);
    if (equipped) {
      cell->SetSlot(equipped->Name, equipped->ID, equipped->Icon, equipped->SpriteSizeX, equipped->SpriteSizeY);
    } else {
      cell->SetEmpty();
    }
  }
}

void PopupWindow::ShowPopupNotice(::PopupType kind, const std::string& message, const std::string& title,
                                  bool showOK) {
  PopupType = kind;
  // The OK rule of the buttons reads it.
  ShowBtnOK = showOK;
  SetParent(gameObject());
  // Other kinds get their buttons set up but keep the texts they had.
  if (kind == ::PopupType::LVL_REQUIRED || kind == ::PopupType::NOTICE || kind == ::PopupType::OUTDATED_VERSION)
    SetTexts(message, title);
}

void PopupWindow::ShowPopupConnectionNotice(::PopupType kind, const std::string& message, const std::string& title,
                                            bool exitGame, std::function<void()> retry) {
  PopupType = kind;
  SetTexts(message, title);
  // The retry data is in place before the buttons are set up. The callback is moved into the
  // window, which keeps it until the next connection notice replaces it.
  ExitGameFromRetry = exitGame;
  RetryAction = std::move(retry);
  SetParent(gameObject());
}

void PopupWindow::ShowPopupLvlReached(::PopupType kind, int level, std::deque<Reward> rewards) {
  PopupType = kind;
  SetParent(gameObject());
  if (kind != ::PopupType::LVL_REACHED) return;
  if (ui::UILabel* title = lblTitle.Get()) title->SetText(Formatted("UI_TITLE_LVL_REACHED", std::to_string(level)));
  if (engine::GameObject* effect = UIParticleEffect.Get())
    if (engine::ParticleSystem* particles = effect->GetComponent<engine::ParticleSystem>())
      particles->emission().enabled = true;
  SoundManagerWrapper::PlaySound("LevelUp", 1.0f);
  // Copied before the queue is moved into the coroutine; the other way round ShownRewards would be
  // filled from a moved-from queue.
  ShownRewards.assign(rewards.begin(), rewards.end());
  StartCoroutine(AddRewardItems(std::move(rewards)));
  // An early layout pass that doesn't wait for the cards; AddRewardItems starts another one once
  // its cards exist.
  StartCoroutine(RecenterAfter(0.2f));
}

void PopupWindow::ShowPopupDailyRewards(::PopupType kind, std::vector<Reward> rewards, engine::DateTime date) {
  PopupType = kind;
  SetParent(gameObject());
  if (kind != ::PopupType::DAILY_REWARDS) return;
  if (ui::UILabel* title = lblTitle.Get()) title->SetText(LocMan::Get("UI_DAILY_REWARDS"));
  // The countdown ends one second short of a full day after date: a date of 10:00:00 gives
  // 09:59:59 on the next day.
  if (UIDateCountdown* next = lblNextReward.Get())
    next->StartCountdown(date + engine::TimeSpan(23, 59, 59), "UI_NEXT_REWARD");
  ShownRewards = rewards;
  StartCoroutine(AddDailyRewardItems(std::move(rewards), false));
}

void PopupWindow::ShowPopupConfirmRewards(::PopupType kind, std::vector<Reward> rewards, bool is2x) {
  PopupType = kind;
  SetParent(gameObject());
  if (kind != ::PopupType::CONFIRM_REWARD) return;
  std::string title = LocMan::Get("UI_YOU_RECEIVE");
  if (is2x) title += " " + LocMan::Get("UI_CLAIM_REWARDS_2X");
  if (ui::UILabel* label = lblTitle.Get()) label->SetText(title);
  SoundManagerWrapper::PlaySound("0012_ui_transaction", 1.0f);
  // Keeps the amounts as passed in; is2x affects only the title and the figures that
  // AddDailyRewardItems puts on the cards.
  ShownRewards = rewards;
  StartCoroutine(AddDailyRewardItems(std::move(rewards), is2x));
}

// Has no kind check, so it suits any plain question without a price; the caller supplies both
// texts.
void PopupWindow::ShowPopupConfirm(::PopupType kind, const std::string& title, const std::string& message) {
  PopupType = kind;
  SetParent(gameObject());
  ShowCoinAndPrice(false);
  ShowTimeSprite(false);
  SetTexts(message, title);
}

void PopupWindow::ShowPopupHint(const std::string& hintKey) {
  PopupType = ::PopupType::HINT;
  SetParent(gameObject());
  for (PopupButton* button : GetComponentsInChildren<PopupButton>(false)) {
    // Only the first button found gets the hint, hence the break. It receives the key, while the
    // label below gets the localized text.
    button->IsHint = true;
    button->Hint = hintKey;
    break;
  }
  if (ui::UILabel* label = lblMessage.Get()) label->SetText(LocMan::Get(hintKey));
}

void PopupWindow::ShowPopupRegion() {
  PopupType = ::PopupType::REGION;
  SetParent(gameObject());
  if (UITabManager* bar = GetComponentInChildren<UITabManager>(true)) bar->ActivateRegion();
}

// Only writes the revive price and caption; PopupType and the buttons stay untouched.
void PopupWindow::ShowGameFailed() {
  if (ui::UILabel* label = lblRevive.Get())
    label->SetText(std::to_string(SaveManager::DefaultValues::REVIVE_PRICE.value()) + " " + LocMan::Get("UI_REVIVE"));
}

void PopupWindow::Close() {
  SoundManagerWrapper::PlayClickSound();
  // The window is switched off, not destroyed, so it can be shown again, and OnEnable then replays
  // the fade.
  gameObject().SetActive(false);
}

void PopupWindow::Recenter() {
  if (engine::GameObject* view = scrollView.Get())
    if (ui::UIGrid* grid = view->GetComponentInChildren<ui::UIGrid>(true)) grid->Reposition();
}

engine::Routine PopupWindow::RecenterAfter(float seconds) {
  co_await engine::WaitForSeconds(seconds);
  Recenter();
}

engine::Routine PopupWindow::CenterAfter() {
  // Longer than the 0.3 seconds before the layout pass that AddDailyRewardItems starts just before
  // this one, so the cards are in their grid places by the time the view centres on one.
  co_await engine::WaitForSeconds(0.6f);
  ui::UICenterOnChild* center = centerOn.Get();
  engine::GameObject* item = centerOnItem.Get();
  if (center && item) center->CenterOn(item->transform());
}

// Returns plain pointers valid at the time of the call; entries that no longer resolve are left
// out.
std::vector<engine::GameObject*> PopupWindow::Cards() const {
  std::vector<engine::GameObject*> cards;
  for (const engine::Ref<engine::GameObject>& ref : cards_)
    if (engine::GameObject* card = ref.Get()) cards.push_back(card);
  return cards;
}

void PopupWindow::ClearCards() {
  // Each fill shows its own rewards only: the cards of an earlier fill go.
  for (const engine::Ref<engine::GameObject>& ref : cards_)
    if (engine::GameObject* card = ref.Get()) {
      // Hidden first, so the old card is off the screen whether or not Destroy takes effect at
      // once.
      card->SetActive(false);
      engine::Destroy(*card);
    }
  cards_.clear();
}

// Clones the prototype next to itself, under the same grid. The clone is recorded in cards_ but
// the prototype isn't, so ClearCards leaves it for the next fill. Null means the prototype, its
// parent or the clone is missing, and the fills skip that card.
engine::GameObject* PopupWindow::NewCard() {
  engine::GameObject* prototype = baseItem.Get();
  engine::Transform* grid = prototype ? prototype->transform().parent() : nullptr;
  if (!prototype || !grid) return nullptr;
  engine::GameObject* card = ui::UITools::AddChild(grid->gameObject(), *prototype);
  if (!card) return nullptr;
  // The fills switch the prototype off when they finish, so a later clone can't be counted on to
  // start active.
  card->SetActive(true);
  if (!card->GetComponent<UIStoreItem>()) card->AddComponent<UIStoreItem>();
  cards_.emplace_back(card);
  return card;
}

engine::Routine PopupWindow::AddRewardItems(std::deque<Reward> rewards) {
  // Takes a number for this fill. If another fill starts while this one waits for the inventory,
  // fill_ moves on, say from 1 to 2, and the check after the hop ends this one before it adds
  // cards to the newer set.
  const int fill = ++fill_;
  ClearCards();
  Helpers::DebugLog("AddrewardItems count: " + std::to_string(rewards.size()));
  const std::shared_ptr<UserInfo> player = MenuPlayer();
  co_await engine::ToWorker();
  const ItemList inventory = Snapshot(player);
  co_await engine::ToMain();
  if (fill != fill_) co_return;
  while (!rewards.empty()) {
    const Reward reward = std::move(rewards.front());
    rewards.pop_front();
    // A reward with an item list shows only those items; the continue at the end skips any cash,
    // gold or XP it also carries.
    if (reward.GetItems() && !reward.GetItems()->empty()) {
      // One card per listed item; the items were granted when the level was reached.
      for (const std::string& id : *reward.GetItems()) {
        engine::GameObject* object = NewCard();
        UIStoreItem* card = object ? object->GetComponent<UIStoreItem>() : nullptr;
        if (!card) continue;
        card->Init(id);
        // The raw pointer outlives the temporary because inventory still holds the item. An id
        // that isn't a pickup in the inventory keeps the card as Init left it.
        const auto* pickup = dynamic_cast<const PickupInfo*>(FindItem(inventory, id).get());
        if (!pickup) continue;
        card->SetItemName(LocMan::SetIfHasKey(pickup->Name));
        card->SetIcon(pickup->Icon, pickup->SpriteSizeX, pickup->SpriteSizeY);
        if (pickup->IsExpirable) {
          card->SetTimeIcon(true);
          card->SetTime(Formatted("UI_HOURS", "1"));
        } else {
          card->SetTimeIcon(false);
          card->SetAmount(1);
        }
      }
      continue;
    }
    engine::GameObject* object = NewCard();
    UIStoreItem* card = object ? object->GetComponent<UIStoreItem>() : nullptr;
    if (!card) continue;
    std::string name;
    std::string icon;
    SaveManager::SpriteSize size;
    // One card shows one thing, tested in the order cash, gold, XP, item: a reward with 500 cash
    // and 5 gold shows only the cash.
    if (reward.Cash != 0) {
      card->Init("cash");
      name = LocMan::Get("UI_CASH");
      icon = "cash";
      size = Sizes::CASH;
      card->SetRewardLabel(Helpers::GetStringWithCommas(reward.Cash), Colors::COLOR_CASH);
    } else if (reward.Gold != 0) {
      card->Init("gold");
      name = LocMan::Get("UI_GOLD");
      icon = "gold_bar";
      size = Sizes::GOLD;
      card->SetRewardLabel(Helpers::GetStringWithCommas(reward.Gold), Colors::COLOR_GOLD);
    } else if (reward.XP != 0) {
      card->Init("xp");
      name = LocMan::Get("UI_XP");
      icon = "star";
      size = Sizes::XP;
      card->SetRewardLabel(Helpers::GetStringWithCommas(reward.XP));
    } else if (!reward.RewardItem.empty()) {
      card->Init(reward.RewardItem);
      if (const ItemPtr item = FindItem(inventory, reward.RewardItem)) {
        name = LocMan::SetIfHasKey(item->Name);
        icon = item->Icon;
        size = SaveManager::SpriteSize(item->SpriteSizeX - 10, item->SpriteSizeY);
        card->Unlock();
        card->SetRibbon(LocMan::Get("UI_UNLOCKED"), true);
        const std::string id = reward.RewardItem;
        co_await engine::ToWorker();
        // The flag is set before SaveStats is called, so the save comes after the change. The menu
        // is looked up again because it may be gone after the hops.
        if (player) player->UpdateItem(id, ItemOperation(ItemOperationType::SET_RECENTLY_UNLOCKED, true));
        co_await engine::ToMain();
        if (MenuManager* live = engine::FindObjectOfType<MenuManager>()) live->SaveStats();
      }
    }
    if (!name.empty()) card->SetItemName(name);
    if (!icon.empty()) card->SetIcon(icon, size.X, size.Y);
  }
  // The prototype is a template, not a reward, so it must not stay visible among the cards.
  if (engine::GameObject* prototype = baseItem.Get()) prototype->SetActive(false);
  StartCoroutine(RecenterAfter(0.4f));
}

engine::Routine PopupWindow::AddDailyRewardItems(std::vector<Reward> rewards, bool doubled) {
  const int fill = ++fill_;
  ClearCards();
  Helpers::DebugLog("AddrewardItems count: " + std::to_string(rewards.size()));
  const std::shared_ptr<UserInfo> player = MenuPlayer();
  co_await engine::ToWorker();
  const ItemList inventory = Snapshot(player);
  co_await engine::ToMain();
  if (fill != fill_) co_return;
  // Multiplies cash, gold and XP on the cards: 5 gold is shown as 10 when doubled.
  const int factor = doubled ? 2 : 1;
  for (const Reward& reward : rewards) {
    engine::GameObject* object = NewCard();
    UIStoreItem* card = object ? object->GetComponent<UIStoreItem>() : nullptr;
    if (!card) continue;
    // The card gets its own copy, since the rewards vector ends with this routine.
    card->Reward = std::make_shared<const Reward>(reward);
    card->Init(reward.ID);
    const std::string name = LocMan::Get("UI_DAY") + DayOf(reward.ID);
    engine::Log::Warning("AddDailyRewardItems: rew " + reward.ID + " is " + (reward.IsCollected ? "True" : "False"));
    // The card's equipped mark serves here to show that the day's reward has been collected.
    card->SetEquipped(reward.IsCollected);
    std::string icon;
    SaveManager::SpriteSize size;
    if (reward.Cash > 0) {
      card->SetAmount(reward.Cash * factor);
      icon = "cash";
      size = Sizes::CASH;
    } else if (reward.Gold > 0) {
      card->SetAmount(reward.Gold * factor);
      icon = "gold_bar";
      size = Sizes::GOLD;
    } else if (reward.XP > 0) {
      card->SetAmount(reward.XP * factor);
      icon = "star";
      size = Sizes::XP;
    } else if (!reward.RewardItem.empty()) {
      const auto* pickup = dynamic_cast<const PickupInfo*>(FindItem(inventory, reward.RewardItem).get());
      if (!pickup) {
        engine::Log::Error("Pi is null: " + reward.RewardItem);
      } else {
        icon = pickup->Icon;
        size = SaveManager::SpriteSize(pickup->SpriteSizeX, pickup->SpriteSizeY);
        // An amount of zero or less counts as 1. For an expirable pickup the number is shown as
        // hours, so 24 fills the hours text with 24; otherwise it is a count.
        const int amount = reward.AmountItem > 0 ? reward.AmountItem : 1;
        if (pickup->IsExpirable) {
          card->SetTimeIcon(true);
          card->SetTime(Formatted("UI_HOURS", std::to_string(amount)));
        } else {
          card->SetTimeIcon(false);
          card->SetAmount(amount);
        }
      }
    }
    // With no target set yet, the first uncollected reward becomes the one to centre on: if the
    // first two of three are collected, it is the third. Later uncollected cards find the target
    // taken.
    if (!reward.IsCollected && !centerOnItem) centerOnItem = object;
    if (!name.empty()) card->SetItemName(name);
    // Daily cards draw the icon 25 narrower than its stored width, so 100 becomes 75; the height
    // is unchanged.
    if (!icon.empty()) card->SetIcon(icon, size.X - 25, size.Y);
  }
  if (engine::GameObject* prototype = baseItem.Get()) prototype->SetActive(false);
  StartCoroutine(RecenterAfter(0.3f));
  StartCoroutine(CenterAfter());
}

// Restarts the fade each time the window is switched on. The reset is needed because the tween may
// still stand at its end from the previous showing.
void PopupWindow::OnEnable() {
  if (!tweenAlpha) tweenAlpha = GetComponent<ui::TweenAlpha>();
  if (ui::TweenAlpha* tween = tweenAlpha.Get()) {
    tween->ResetToBeginning();
    tween->PlayForward();
  }
}
