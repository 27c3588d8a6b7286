/*
 * Plays whole store visits on the main menu: open the store, select an item, press a detail
 * button, confirm, then check the purse, the inventory, the saved data and the messages. The
 * fixture fills the title data with a shop before the menu starts and wires the store to hooks
 * that record notices and spending. OpenStore has to come before Select and Buy, since it sets the
 * store pointer they use. Some tests skip the popup and call the store's completion methods
 * directly, to check that the rules hold there and not just in the buttons. Time moves when a test
 * assigns now.
 */
#include "tests/frontend/MenuFixture.h"
#include "tests/store/StoreTestItems.h"

#include "core/GameHooks.h"
#include "core/Helpers.h"
#include "core/items/CustomizationInfo.h"
#include "core/items/ItemOperation.h"
#include "core/widgets/StoreButton.h"
#include "core/items/VirtualItem.h"
#include "core/widgets/UIStoreItem.h"
#include "engine/audio/AudioManager.h"
#include "engine/particles/ParticleSystem.h"
#include "frontend/UITab.h"
#include "frontend/UITabManager.h"
#include "services/ads/AdsService.h"
#include "store/AchievementManager.h"
#include "store/AdsManager.h"
#include "store/RewardManager.h"
#include "store/StoreHooks.h"
#include "store/StoreStartup.h"
#include "store/StoreText.h"
#include "store/UIStore.h"
#include "store/UIVIPUpdate.h"

namespace menu_test {
namespace {

// One spending report as the store hands it over: coin, amount, kind of goods and item. The
// defaulted comparison goes field by field, which lets a test compare a whole list of reports at
// once.
struct Resource {
  std::string currency;
  int amount;
  std::string type;
  std::string id;
  bool operator==(const Resource&) const = default;
};

// The main menu with the store's screens, hooks and a shop of every kind of item.
class StoreScenarioTest : public MenuFixture {
 protected:
  StoreScenarioTest() {
    TutorialDone();
    services::ads::AdsService::Reset();
    auto rifle = std::make_shared<WeaponInfo>();
    rifle->ID = "AS_VAL";
    rifle->Name = "AS VAL";
    rifle->IsLocked = true;
    // The two prices sit on either side of the starting purse of 8,000 cash and 100 gold: the cash
    // unlock goes through, while the gold one falls 200 short.
    rifle->UnlockPriceCash = 5000;
    rifle->UnlockPriceGold = 300;
    rifle->IsUpgradable = true;
    rifle->MaxUpgradeRank = 3;
    rifle->UpgradePrice = 2000;
    auto pistol = std::make_shared<WeaponInfo>();
    pistol->ID = "Baretta92";
    pistol->Name = "Baretta";
    pistol->IsPistol = true;
    // At 900 rounds there is still room for one pack of 50, and after it the next one is refused.
    pistol->Ammo = 900;
    pistol->AmmoBuyAmount = 50;
    pistol->AmmoBuyPrice = 100;
    pistol->IsUpgradable = true;
    pistol->MaxUpgradeRank = 3;
    pistol->UpgradePrice = 2000;
    auto ak = std::make_shared<WeaponInfo>();
    ak->ID = "ak47";
    ak->Name = "AK-47";
    ak->Ammo = 900;
    ak->AmmoBuyAmount = 50;
    ak->AmmoBuyPrice = 100;
    auto medkit = std::make_shared<PickupInfo>();
    medkit->ID = "medkit";
    medkit->Name = "Medkit";
    medkit->Type = PickupType::HEALTH;
    // This is the base price. A single unit costs half of it, so one medkit takes 100 from the
    // purse.
    medkit->PriceCash = 200;
    auto grenade = store_test::GrenadePack();
    auto boost = store_test::DayBoost();
    auto vip = store_test::VipPass();
    auto pack = std::make_shared<PickupInfo>();
    pack->ID = "starter_pack";
    pack->Name = "Starter";
    pack->IsOneTimePurchase = true;
    pack->PriceCash = 100;
    TitleData::Set("inventory_new", *EncryptedList::Serialize({rifle, pistol, ak, medkit, grenade, boost, vip, pack}));
    auto boonie = std::make_shared<CustomizationInfo>();
    boonie->ID = "Boonie";
    boonie->Name = "Boonie";
    boonie->IsLocked = true;
    boonie->UnlockPriceGold = 30;
    // The two customisation pieces differ in coin and in kind, so buying both covers gold and cash
    // as well as the head and face slots.
    boonie->ItemType = CustomizationInfo::CustomItem::HEADGEAR;
    auto shades = std::make_shared<CustomizationInfo>();
    shades->ID = "Shades";
    shades->Name = "Shades";
    shades->IsLocked = true;
    shades->UnlockPriceCash = 700;
    shades->ItemType = CustomizationInfo::CustomItem::EYEWEAR;
    // Weapons and pickups travel in one list and customisation in another, which is why Item and
    // Custom search different collections.
    TitleData::Set("customization", *EncryptedList::Serialize({boonie, shades}));

    RecordHooks::Hooks hooks;
    hooks.pushChangedKeys = [this] { ++pushes; };
    hooks.isMainMenu = [] { return true; };
    // The menu does not exist yet, so the store is looked up at the time of the call and may be
    // null.
    StoreHooks::Fill(hooks, [this] { return menu ? menu->MainStore.Get() : nullptr; });
    RecordHooks::Set(std::move(hooks));
    GameHooks::Current().showPopupNotice = [this](int type, const std::string& message, const std::string& title,
                                                  bool ok) {
      // The message is recorded before the popup is looked for, so it can be checked even when
      // there is no popup manager. Tests read either this list or the label on screen.
      notices.push_back(message);
      if (PopupManager* p = PopupManager::Instance()) p->ShowPopupNotice(static_cast<PopupType>(type), message, title, ok);
    };
    StoreStartup::Install();
    // These actions stand between the store and the menu: save the stats, redraw them and report
    // spending. The menu is fetched on each call and not captured, so the actions keep working
    // after a scene reload has replaced it.
    UIStore::SetMenuActions({
        [](UserInfo&) {
          if (MenuManager* m = MenuManager::Instance()) m->SaveStats();
        },
        [] {
          if (MenuManager* m = MenuManager::Instance()) m->RefreshStats();
        },
        [this](const std::string& c, int a, const std::string& t, const std::string& id) {
          resources.push_back({c, a, t, id});
        },
    });
  }
  ~StoreScenarioTest() override {
    // The spending action and the notice hook capture this and are held in static state. They must
    // be dropped here, or a later call would reach a destroyed fixture.
    UIStore::SetMenuActions({});
    GameHooks::Current().showPopupNotice = {};
    GameHooks::Current().storeButtonClicked = {};
    MenuServices::Current() = MenuServices{};
    services::ads::AdsService::Reset();
  }

  void OpenStore() {
    // Title data and saved values have to be set before this call if the menu is to start with
    // them. A failed assertion below leaves only this helper, and the calling test goes on.
    StartMenu(3.0f);
    store = menu->MainStore.Get();
    ASSERT_NE(store, nullptr);
    menu->ShowHideStore();
    // The opening tab's view counts as shown once the list is centred.
    driver.Seconds(1.0f);
  }

  // Selects the card of an item (a variant card when one is given).
  void Select(const std::string& id, std::optional<VirtualItem> variant = std::nullopt) {
    // Builds a card of its own and does not search the open tab, so an item can be selected
    // whatever tab is showing. It is also the way to the medkit and the starter pack, which the
    // items tab does not list.
    engine::GameObject& object = engine::GameObject::Create("card_" + id);
    UIStoreItem& card = object.AddComponent<UIStoreItem>();
    ItemPtr item = Item(id);
    // Customisation pieces are not in the inventory, so a miss there leads to the second
    // collection.
    if (!item) item = menu->CurrentPlayer->Customization.Find([&](const BaseItem& i) { return i.ID == id; });
    card.Init(*store, item);
    card.ID = id;
    if (variant) {
      // The variant carries the amount or span and its price. Without one the card stands for the
      // plain item, which for a pickup means a single unit.
      card.IsVirtualItem = true;
      card.VirtualItem = *variant;
    }
    store->SetSelected(&card);
    // The panel reads the item cache, rebuilt on a worker after every item change.
    driver.Frames(3);
  }

  ItemPtr Item(const std::string& id) {
    // Searches again on each call, so a check after a purchase reads what the inventory holds by
    // then.
    return menu->CurrentPlayer->Inventory.Find([&](const BaseItem& i) { return i.ID == id; });
  }
  ItemPtr Custom(const std::string& id) {
    return menu->CurrentPlayer->Customization.Find([&](const BaseItem& i) { return i.ID == id; });
  }
  template <class T>
  std::shared_ptr<T> As(const std::string& id) {
    // Gives null when the item is missing or of another type, so callers name the type the shop
    // was filled with.
    return std::dynamic_pointer_cast<T>(Item(id));
  }

  // Clicks a detail button, then the confirmation's BUY.
  void Buy(const std::string& button) {
    // Suits purchases that are expected to reach the confirmation. Tests of a refusal press the
    // button themselves, because there the popup must stay closed.
    ASSERT_TRUE(ui.Click("StoreWindow/buttons/" + button));
    ASSERT_TRUE(ui.IsShown("PopupConfirm")) << "a confirmation for " << button;
    ASSERT_TRUE(ui.Click("PopupConfirm/btnPositive"));
  }

  std::vector<std::string> floats() {
    std::vector<std::string> texts;
    // Text and icon are joined by a space, so a payment of 5000 cash reads "-5000 cash".
    for (const auto& f : ui.FloatingTexts()) texts.push_back(f.text + " " + f.iconName);
    return texts;
  }

  UIStore* store = nullptr;
  std::vector<std::string> notices;
  std::vector<Resource> resources;
};

TEST_F(StoreScenarioTest, EveryTabListsItsCardsInOrder) {
  OpenStore();
  const auto names = [this] {
    std::vector<std::string> out;
    // Card names are the item IDs, and a variant adds its size: _x5 for five pieces, _d1 for one
    // day and _d30 for thirty.
    for (UIStoreItem* card : store->VisibleCards()) out.push_back(card->gameObject().name());
    return out;
  };
  EXPECT_EQ(store->CurrentView(), StoreScreenView::WEAPONS);
  EXPECT_EQ(names(), (std::vector<std::string>{"AS_VAL", "Baretta92", "ak47"}));
  // The default is not simply the first card: AS_VAL leads the list but is still locked.
  EXPECT_EQ(store->SelectedItem()->ID, "Baretta92") << "the tab's default card";
  for (UIStoreItem* card : store->VisibleCards())
    EXPECT_EQ(card->lblAmount.Get()->text(), "") << "a weapon card has no amount: " << card->ID;
  // The expected order is the store's own. Shades comes before Boonie although the title data
  // holds them the other way round.
  const struct {
    const char* tab;
    StoreScreenView view;
    std::vector<std::string> cards;
  } tabs[] = {
      {"btnTabItems", StoreScreenView::ITEMS, {"frag_grenade_x5"}},
      {"btnTabBoosts", StoreScreenView::BOOSTS, {"infinite_ammo_d1"}},
      {"btnTabCustomization", StoreScreenView::CUSTOMIZATION, {"Shades", "Boonie"}},
      {"btnTabVIP", StoreScreenView::VIP, {"double_money_d30"}},
  };
  for (const auto& t : tabs) {
    ASSERT_TRUE(ui.Click(std::string("StoreWindow/tabsStore/") + t.tab)) << t.tab;
    driver.Seconds(1.0f);
    EXPECT_EQ(store->CurrentView(), t.view) << t.tab;
    EXPECT_EQ(names(), t.cards) << t.tab;
  }
}

TEST_F(StoreScenarioTest, UnlockingAWeaponForCashPaysOnceEquipsAndPushes) {
  OpenStore();
  Select("AS_VAL");
  ASSERT_TRUE(ui.Click("StoreWindow/buttons/btnBuyCash"));
  ASSERT_TRUE(ui.IsShown("PopupConfirm"));
  EXPECT_EQ(ui.LabelText("PopupConfirm/lblPrice"), "5,000");
  // Starting the menu may already have pushed, so the count is taken right before the confirmation
  // and compared with the one after it.
  const int pushesBefore = pushes;
  ASSERT_TRUE(ui.Click("PopupConfirm/btnPositive"));
  driver.Seconds(0.5f);

  EXPECT_EQ(menu->CurrentPlayer->Cash, 3000);
  EXPECT_FALSE(Item("AS_VAL")->IsLocked);
  EXPECT_EQ(UserInfo::GetEquippedBySlot(menu->CurrentPlayer->Inventory, HUDSlot::WEAPON_FIRST)->ID, "AS_VAL");
  EXPECT_EQ(floats(), (std::vector<std::string>{"-5000 cash"}));
  // The report carries the amount spent as a positive number, unlike the floating text with its
  // minus sign.
  EXPECT_EQ(resources, (std::vector<Resource>{{"Cash", 5000, "Weapons", "AS_VAL"}}));
  EXPECT_GT(pushes, pushesBefore);
  EXPECT_EQ(SaveManager::GetString(Keys::CASH, ""), "3000") << "the push carries the purse";
  // The saved inventory is read back through the same encrypted format, so this checks what a
  // later start would load and not the objects in memory.
  const auto saved = EncryptedList::Deserialize(SaveManager::GetString(Keys::INVENTORY, ""));
  ASSERT_TRUE(saved);
  const auto it = std::find_if(saved->begin(), saved->end(), [](const ItemPtr& i) { return i->ID == "AS_VAL"; });
  ASSERT_NE(it, saved->end());
  EXPECT_FALSE((*it)->IsLocked) << "and the inventory";

  // An unlocked weapon offers no buy button any more.
  Select("AS_VAL");
  EXPECT_FALSE(ui.Click("StoreWindow/buttons/btnBuyCash"));
  EXPECT_FALSE(ui.IsShown("PopupConfirm"));
  EXPECT_EQ(menu->CurrentPlayer->Cash, 3000);
}

TEST_F(StoreScenarioTest, TheDetailPanelFollowsLevelAndPurse) {
  OpenStore();
  menu->CurrentPlayer->UpdateItem(menu->CurrentPlayer->Inventory, "AS_VAL", ItemOperation(ItemOperationType::LOCK));
  auto rifle = As<WeaponInfo>("AS_VAL");
  rifle->UnlockLVLRequired = 12;
  // The changed rifle is put back into the inventory before it is selected, so that the panel is
  // built from the new level requirement.
  menu->CurrentPlayer->Inventory.ReplaceItem(rifle);
  menu->CurrentPlayer->LVL = 10;
  Select("AS_VAL");
  EXPECT_EQ(ui.LabelText("StoreWindow/buttons/btnBuyCash/lblPrice"), "5,000");
  EXPECT_EQ(ui.LabelText("StoreWindow/buttons/btnBuyGold/lblPrice"), "300");
  EXPECT_TRUE(ui.IsShown("StoreWindow/buttons/btnBuyCash/cashLocked"));
  EXPECT_EQ(ui.LabelText("StoreWindow/buttons/btnBuyCash/cashLocked/lblReqLvl"), "12");
  // The level lock does not disable the button. The click is accepted and answered with the
  // reason, even though the purse of 8,000 would cover the price.
  ASSERT_TRUE(ui.Click("StoreWindow/buttons/btnBuyCash"));
  EXPECT_FALSE(ui.IsShown("PopupConfirm"));
  EXPECT_EQ(ui.LabelText("PopupNotice/lblMessage"), "You need level 12 to unlock this.");
  // The notice is closed so that it does not lie over the panel in the steps that follow.
  ASSERT_TRUE(ui.Click("PopupNotice/btnPositive"));

  menu->CurrentPlayer->LVL = 12;
  // Nothing is selected again here: the open panel has to notice the new level by itself.
  driver.Frames(1);
  EXPECT_FALSE(ui.IsShown("StoreWindow/buttons/btnBuyCash/cashLocked")) << "the lock lifts on the next frame";

  Select("double_money", VirtualItem{0, 120, engine::TimeSpan(30, 0, 0, 0)});
  // The expected caption is put together from the localised texts, so a change of wording does not
  // break the check, while the 30 days must still come from the variant's span.
  EXPECT_EQ(ui.LabelText("StoreWindow/buttons/btnBuyGold/lblBuy"), LocMan::Get("UI_BUY") + " " +
                                                               StoreText::Format(LocMan::Get("UI_DAYS"), {"30"}));
  EXPECT_EQ(ui.LabelText("StoreWindow/buttons/btnBuyGold/lblPrice"), "120");
  EXPECT_FALSE(ui.IsShown("StoreWindow/buttons/btnBuyCash")) << "no cash price";
}

TEST_F(StoreScenarioTest, ASecondCompletionOrAShrunkPurseNeverDelivers) {
  OpenStore();
  Select("AS_VAL");
  ASSERT_TRUE(ui.Click("StoreWindow/buttons/btnBuyCash"));
  PopupWindow& window = *popups->PopupConfirm;
  // The purchase is copied from the open confirmation and BUY is never pressed. That makes it
  // possible to complete it late, or twice, without going through the popup's own checks.
  PendingPurchase purchase;
  purchase.Coin = window.CoinType;
  purchase.Item = window.CurrentItem;
  purchase.Price = window.BuyPrice;
  purchase.IsUnlockingItem = window.IsUnlockingItem;

  // Spent elsewhere between the click and the BUY: the purse is checked again.
  menu->CurrentPlayer->Cash = 4000;
  // 5,000 are due and 4,000 are left, so the notice must name the missing 1,000, and neither the
  // weapon nor the purse may change.
  store->CompletePurchase(purchase);
  EXPECT_TRUE(Item("AS_VAL")->IsLocked);
  EXPECT_EQ(menu->CurrentPlayer->Cash, 4000) << "no clamp to 0 with the weapon delivered";
  ASSERT_FALSE(notices.empty());
  EXPECT_NE(notices.back().find("1,000"), std::string::npos);

  menu->CurrentPlayer->Cash = 12000;
  store->CompletePurchase(purchase);
  store->CompletePurchase(purchase);
  // 12,000 less one payment of 5,000 leaves 7,000; a second payment would leave 2,000.
  EXPECT_EQ(menu->CurrentPlayer->Cash, 7000) << "two quick clicks buy once";

  // Medkits: two completions of one confirmation deliver one.
  Select("medkit");
  ASSERT_TRUE(ui.Click("StoreWindow/buttons/btnBuyCash"));
  // Starting from an empty purchase clears the unlock flag taken over from the weapon. A medkit
  // has no lock that the first completion could lift, so here the second one has to be refused on
  // other grounds.
  purchase = PendingPurchase{};
  purchase.Coin = CoinType::CASH;
  purchase.Item = window.CurrentItem;
  purchase.Price = window.BuyPrice;
  purchase.Amount = window.BuyAmount;
  store->CompletePurchase(purchase);
  store->CompletePurchase(purchase);
  EXPECT_EQ(As<PickupInfo>("medkit")->OwnedAmount, 1);
  EXPECT_EQ(menu->CurrentPlayer->Cash, 6900) << "one medkit costs half the base price";
}

TEST_F(StoreScenarioTest, AShortfallShowsTheMissingAmount) {
  OpenStore();
  Select("AS_VAL");
  ASSERT_TRUE(ui.Click("StoreWindow/buttons/btnBuyGold"));
  EXPECT_FALSE(ui.IsShown("PopupConfirm"));
  ASSERT_TRUE(ui.IsShown("PopupNotice"));
  // The price of 300 less the 100 in the purse gives the 200 in the message.
  EXPECT_EQ(ui.LabelText("PopupNotice/lblMessage"), "You need 200 gold more.");
  EXPECT_EQ(menu->CurrentPlayer->Geld, 100);

  menu->CurrentPlayer->Cash = 1000;
  ASSERT_TRUE(ui.Click("PopupNotice/btnPositive"));
  ASSERT_TRUE(ui.Click("StoreWindow/buttons/btnBuyCash"));
  // The message follows the purse at the time of the click: 5,000 less the 1,000 set above.
  EXPECT_EQ(ui.LabelText("PopupNotice/lblMessage"), "You need 4,000 cash more.");
}

TEST_F(StoreScenarioTest, PickupsByAmountAndBySpanAndOneTimePurchases) {
  OpenStore();
  Select("frag_grenade", VirtualItem{5, 1200, {}});
  Buy("btnBuyCash");
  EXPECT_EQ(As<PickupInfo>("frag_grenade")->OwnedAmount, 5);
  // The variant's price is taken as it is: 8,000 - 1,200 = 6,800. The amount of five goes to the
  // stock and does not multiply the price.
  EXPECT_EQ(menu->CurrentPlayer->Cash, 6800) << "the five-pack's own price";
  EXPECT_EQ(UserInfo::GetEquippedBySlot(menu->CurrentPlayer->Inventory, HUDSlot::ITEM_SECONDARY)->ID, "frag_grenade");

  Select("medkit");
  Buy("btnBuyCash");
  // The medkit has a slot of its own, apart from the grenades, so neither purchase pushes the
  // other out.
  EXPECT_EQ(UserInfo::GetEquippedBySlot(menu->CurrentPlayer->Inventory, HUDSlot::ITEM_PRIMARY)->ID, "medkit");

  Select("infinite_ammo", VirtualItem{0, 25, engine::TimeSpan(24, 0, 0)});
  Buy("btnBuyGold");
  EXPECT_EQ(As<PickupInfo>("infinite_ammo")->ExpireDate, now + engine::TimeSpan(24, 0, 0)) << "an expired boost starts now";
  now = now + engine::TimeSpan(21, 0, 0);
  Select("infinite_ammo", VirtualItem{0, 25, engine::TimeSpan(24, 0, 0)});
  Buy("btnBuyGold");
  // 21 hours later, 3 of the first 24 hours remain. The new 24 are added to them, which makes 27
  // hours from now; starting afresh would have lost the rest.
  EXPECT_EQ(As<PickupInfo>("infinite_ammo")->ExpireDate, now + engine::TimeSpan(27, 0, 0)) << "a running one is extended";
  // Two days at 25 gold each, out of the starting 100.
  EXPECT_EQ(menu->CurrentPlayer->Geld, 50);
  EXPECT_EQ(resources.back(), (Resource{"Gold", 25, "Boosts", "infinite_ammo"}));

  Select("starter_pack");
  Buy("btnBuyCash");
  const int cash = menu->CurrentPlayer->Cash;
  ASSERT_TRUE(ui.Click("StoreWindow/buttons/btnBuyCash"));
  EXPECT_FALSE(ui.IsShown("PopupConfirm")) << "an owned one-time purchase is not offered";
  // Completing by hand goes round the button that has just refused. The store itself must turn
  // down a second copy and leave both the stock and the purse as they were.
  PendingPurchase again;
  again.Coin = CoinType::CASH;
  again.Item = Item("starter_pack");
  again.Price = 100;
  again.Amount = 1;
  store->CompletePurchase(again);
  EXPECT_EQ(As<PickupInfo>("starter_pack")->OwnedAmount, 1) << "nor sold a second time";
  EXPECT_EQ(menu->CurrentPlayer->Cash, cash);
}

TEST_F(StoreScenarioTest, AmmunitionUpToTheCap) {
  OpenStore();
  Select("Baretta92");
  EXPECT_FALSE(ui.IsShown("StoreWindow/buttons/btnBuyAmmo")) << "pistols shoot without end";
  Select("ak47");
  EXPECT_EQ(ui.LabelText("StoreWindow/buttons/btnBuyAmmo/lblPrice"), "100");
  Buy(std::string(StoreButton::BTN_BUY_AMMO));
  // The limit decides whether a pack may be bought and does not cut the pack short: 900 + 50 gives
  // 950.
  EXPECT_EQ(As<WeaponInfo>("ak47")->Ammo, 950) << "at 900 the whole pack is added";
  EXPECT_EQ(menu->CurrentPlayer->Cash, 7900);
  Select("ak47");
  ASSERT_TRUE(ui.Click("StoreWindow/buttons/btnBuyAmmo"));
  // With 950 rounds the refusal comes before any confirmation, so no money is at stake.
  EXPECT_FALSE(ui.IsShown("PopupConfirm"));
  EXPECT_EQ(notices.back(), LocMan::Get("UI_MAX_AMMO"));

  // The infinite-ammunition button goes to the boosts through the tab bar, which then shows that tab.
  ASSERT_TRUE(ui.Click("StoreWindow/buttons/btnBuyInfinite"));
  driver.Seconds(1.0f);
  EXPECT_EQ(store->CurrentView(), StoreScreenView::BOOSTS);
  ASSERT_NE(store->Tabs()->GetTabByID("btnTabBoosts"), nullptr);
  // The view alone would not show whether the tab bar followed, so the new tab must be marked
  // active and the old one no longer.
  EXPECT_TRUE(store->Tabs()->GetTabByID("btnTabBoosts")->IsActive);
  EXPECT_FALSE(store->Tabs()->GetTabByID("btnTabWeapons")->IsActive);
}

TEST_F(StoreScenarioTest, CustomisationGoesToTheSlotOfItsKind) {
  OpenStore();
  menu->CurrentPlayer->Geld = 100;
  Select("Boonie");
  Buy("btnBuyGold");
  EXPECT_FALSE(Custom("Boonie")->IsLocked);
  EXPECT_EQ(Custom("Boonie")->EquipSlot, HUDSlot::CUSTOMIZATION_HEAD) << "a hat is not worn on the face";
  EXPECT_EQ(menu->CurrentPlayer->Geld, 70);
  Select("Shades");
  Buy("btnBuyCash");
  // Eyewear shares the face slot with masks. The hat sits in the head slot, so putting on the
  // glasses does not take it off.
  EXPECT_EQ(Custom("Shades")->EquipSlot, HUDSlot::CUSTOMIZATION_FACE);
  EXPECT_TRUE(Custom("Boonie")->IsEquipped) << "the hat stays on";

  Select("Baretta92");
  // Equip acts on the current selection, which is why the pistol is selected first. Its slot is
  // the second weapon slot, and passing false takes it off again.
  store->Equip(true);
  EXPECT_EQ(UserInfo::GetEquippedBySlot(menu->CurrentPlayer->Inventory, HUDSlot::WEAPON_SECOND)->ID, "Baretta92");
  store->Equip(false);
  EXPECT_FALSE(Item("Baretta92")->IsEquipped);
}

TEST_F(StoreScenarioTest, BrowsingOntoALockedCharacterOffersItForGold) {
  OpenStore();
  menu->CurrentPlayer->Geld = 1000;
  menu->ShowHideCharacter();
  driver.Frames(2);
  // The character window has a UIStore of its own, reached through the menu. The store pointer of
  // the fixture belongs to the shop and does not follow the browsing.
  UIStore& equip = *menu->EquipCharacter;
  ASSERT_TRUE(equip.currentCharacter);
  // The type is copied before the next click, because currentCharacter then moves on to another
  // character.
  const auto firstType = equip.currentCharacter->Type;
  EXPECT_FALSE(ui.IsShown("CharacterWindow/lockedCharacter"));
  ASSERT_TRUE(ui.Click("CharacterWindow/btnNextCharacter"));
  ASSERT_TRUE(equip.currentCharacter->IsLocked) << "the next one is locked in a fresh account";
  EXPECT_TRUE(ui.IsShown("CharacterWindow/lockedCharacter"));
  EXPECT_EQ(ui.LabelText("CharacterWindow/lockedCharacter/lblCharUnlockPrice"),
            Helpers::GetStringWithCommas(equip.currentCharacter->UnlockPriceGold));
  // The character on display and the one in use are kept apart: browsing changes the first, and
  // the second changes after the unlock below.
  EXPECT_EQ(PlayerCharacter::GetActiveCharacterObject()->Type, firstType) << "a locked one is not put on";
  ASSERT_TRUE(ui.Click("CharacterWindow/lockedCharacter/btnUnlockCharacter"));
  ASSERT_TRUE(ui.IsShown("PopupUnlockSlot"));
  ASSERT_TRUE(ui.Click("PopupUnlockSlot/btnPositive"));
  EXPECT_FALSE(ui.IsShown("CharacterWindow/lockedCharacter"));
  // The window still shows the character just bought, so its own price tells what must have left
  // the 1,000 gold.
  EXPECT_EQ(menu->CurrentPlayer->Geld, 1000 - equip.currentCharacter->UnlockPriceGold);
  EXPECT_EQ(PlayerCharacter::GetActiveCharacterObject()->Type, equip.currentCharacter->Type);
}

TEST_F(StoreScenarioTest, CharactersUnlockForGold) {
  OpenStore();
  menu->CurrentPlayer->Geld = 1000;
  // This is a copy taken before the unlock, and its entry goes on saying locked. The second
  // attempt passes that same old entry, so it can be refused only by looking at the current state.
  std::vector<PlayerCharacter> list = PlayerCharacter::GetAllCharacters();
  const auto locked = std::find_if(list.begin(), list.end(), [](const PlayerCharacter& c) { return c.IsLocked; });
  ASSERT_NE(locked, list.end());
  UIStore& equip = *menu->EquipCharacter;
  EXPECT_TRUE(equip.CompleteCharacterUnlock(*locked));
  EXPECT_FALSE(equip.CompleteCharacterUnlock(*locked)) << "an unlocked character is not sold again";
  EXPECT_EQ(menu->CurrentPlayer->Geld, 1000 - locked->UnlockPriceGold);
  // The list is read again to see the stored result. Unlocking also makes the character the active
  // one.
  const std::vector<PlayerCharacter> saved = PlayerCharacter::GetAllCharacters();
  const auto after = std::find_if(saved.begin(), saved.end(), [&](const PlayerCharacter& c) { return c.Type == locked->Type; });
  ASSERT_NE(after, saved.end());
  EXPECT_FALSE(after->IsLocked);
  EXPECT_TRUE(after->IsActive);
}

TEST_F(StoreScenarioTest, UpgradesRunOnTheGameClock) {
  OpenStore();
  menu->CurrentPlayer->Cash = 10000;
  Select("Baretta92");
  ASSERT_TRUE(ui.Click("StoreWindow/buttons/btnUpgrade"));
  ASSERT_TRUE(ui.IsShown("PopupConfirm"));
  PopupWindow& window = *popups->PopupConfirm;
  // The item is kept from before the confirmation so that the same upgrade can be requested once
  // more afterwards.
  const auto item = window.CurrentItem;
  ASSERT_TRUE(ui.Click("PopupConfirm/btnPositive"));
  ASSERT_FALSE(ui.FloatingTexts().empty());
  EXPECT_EQ(ui.FloatingTexts().back().widget, "btnUpgrade") << "the price rises from the pressed button";
  store->BeginUpgradeTimer(CoinType::CASH, *item, nullptr);  // a second quick confirmation
  EXPECT_EQ(menu->CurrentPlayer->Cash, 8000) << "rank 0 costs 2000 once";
  EXPECT_TRUE(As<WeaponInfo>("Baretta92")->IsUpgrading(now));
  // The first rank takes twelve hours, counted from the fixture's clock. The repeated request must
  // neither charge again nor move this end.
  EXPECT_EQ(As<WeaponInfo>("Baretta92")->UpgradeEnd, now + engine::TimeSpan(12, 0, 0));

  // Finished at once for gold (2000 / 1000 = 2, raised to 50).
  menu->CurrentPlayer->Geld = 60;
  Select("Baretta92");
  ASSERT_TRUE(ui.Click("StoreWindow/buttons/btnCompleteUpgrade"));
  EXPECT_EQ(As<WeaponInfo>("Baretta92")->CurrentUpgradeRank, 1);
  // Finishing early costs the minimum of 50 gold here, since the computed 2 lies below it: 60 - 50
  // = 10.
  EXPECT_EQ(menu->CurrentPlayer->Geld, 10);
  ASSERT_NE(store->UpgradeParticle.Get(), nullptr);
  EXPECT_TRUE(store->UpgradeParticle->isPlaying()) << "the store marks the finished rank";

  // The next one is due while the game is closed and completes on the next menu.
  menu->CurrentPlayer->LVL = 5;
  Select("Baretta92");
  ASSERT_TRUE(ui.Click("StoreWindow/buttons/btnUpgrade"));
  ASSERT_TRUE(ui.Click("PopupConfirm/btnPositive"));
  // The price grows with the rank: the base of 2000 counts twice at rank 1, so 8,000 - 4,000
  // remains.
  EXPECT_EQ(menu->CurrentPlayer->Cash, 4000) << "rank 1 costs 4000";
  driver.Seconds(4.0f);
  // 25 hours take the clock past the end of the running upgrade before the menu is loaded again.
  now = now + engine::TimeSpan(25, 0, 0);
  ASSERT_TRUE(driver.LoadScene("MainMenu"));
  // The reload replaces the menu, so the pointer has to be fetched anew. The store pointer still
  // refers to the old scene and is not used from here on.
  menu = MenuManager::Instance();
  driver.Seconds(5.0f);
  menu->SaveStats();
  driver.Seconds(4.0f);
  EXPECT_EQ(As<WeaponInfo>("Baretta92")->CurrentUpgradeRank, 2);
  EXPECT_EQ(menu->CurrentPlayer->Cash, 4000) << "no payment at completion";
  ASSERT_FALSE(notices.empty());
  // The completion is announced with the weapon's name, as the player was not there when the time
  // ran out.
  EXPECT_NE(notices.back().find("Baretta"), std::string::npos);
}

TEST_F(StoreScenarioTest, RewardedVideoDoublesTheDailyClaimOnlyWhenCompleted) {
  SaveManager::SetString(Keys::DAILY_LAST_DATE, "");
  TitleData::Set("daily_rew", *SaveManager::Serialize(std::vector<Reward>{Reward("d1", 0, 100, 0, ""),
                                                                          Reward("d2", 0, 200, 0, "")}));
  // The two buses start in opposite states on purpose. Code that silenced both for the video and
  // then switched both on would pass with equal states but fail here on SFX.
  engine::AudioManager::SetBusMute("MUSIC", false);
  engine::AudioManager::SetBusMute("SFX", true);
  services::ads::AdsService::SetOutcome(services::ads::ShowOutcome::SKIPPED);
  StartMenu(3.0f);
  ASSERT_TRUE(ui.IsShown("PopupDailyReward"));
  const auto touch = ui.Click("PopupDailyReward/btnTwoX");
  ASSERT_TRUE(touch) << touch.reason;
  EXPECT_EQ(menu->CurrentPlayer->Cash, 8000) << "a skipped video claims nothing";
  EXPECT_FALSE(engine::AudioManager::IsBusMuted("MUSIC")) << "the sound is as it was";
  EXPECT_TRUE(engine::AudioManager::IsBusMuted("SFX"));

  services::ads::AdsService::SetOutcome(services::ads::ShowOutcome::COMPLETED);
  // The skipped video left the first day open, so the same calendar can be shown again with the
  // outcome changed.
  popups->ShowPopupDailyReward(PopupType::DAILY_REWARDS, *RewardManager::GetCurrentRewards(), now);
  driver.Seconds(1.0f);
  ASSERT_TRUE(ui.Click("PopupDailyReward/btnTwoX"));
  // The first day is worth 100 and counts twice: 8,000 + 200.
  EXPECT_EQ(menu->CurrentPlayer->Cash, 8200) << "the first day, doubled";
  EXPECT_FALSE(engine::AudioManager::IsBusMuted("MUSIC"));
}

TEST_F(StoreScenarioTest, InterstitialsArePacedByIntervalAndChance) {
  OpenStore();
  AdsManager* ads = AdsManager::Instance();
  ASSERT_NE(ads, nullptr);
  const std::string key(Keys::START_AD_SHOWN_VANTOR);
  EXPECT_TRUE(AdsManager::ShouldShowAd(key, 5, false)) << "no date stored";
  // Only the difference counts, so an ad shown earlier in the test does not matter.
  const int shown = services::ads::AdsService::ShowCount();
  // Showing the ad also starts the waiting time for this key, which the two checks below measure
  // on the game clock.
  ads->ShowVantorAd(key);
  EXPECT_EQ(services::ads::AdsService::ShowCount(), shown + 1);
  now = now + engine::TimeSpan(0, 4, 0);
  EXPECT_FALSE(AdsManager::ShouldShowAd(key, 5, false));
  now = now + engine::TimeSpan(0, 1, 0);
  // The interval is inclusive: four minutes are too few, and exactly five are enough.
  EXPECT_TRUE(AdsManager::ShouldShowAd(key, 5, false));
  // The second number is the roll and passes up to and including the chance. 30 passes at 30 and
  // 31 does not, and a chance of 0 fails even on a roll of 1.
  EXPECT_TRUE(AdsManager::PassesChance(30, 30));
  EXPECT_FALSE(AdsManager::PassesChance(30, 31));
  EXPECT_FALSE(AdsManager::PassesChance(0, 1));

  menu->CurrentPlayer->Geld = 0;
  services::ads::AdsService::SetOutcome(services::ads::ShowOutcome::COMPLETED);
  ads->ShowRewardedAdMenu();
  EXPECT_EQ(menu->CurrentPlayer->Geld, 3) << "no action_rew pays 3 gold";
}

TEST_F(StoreScenarioTest, AchievementRewardsAreCollectedOnceFromThePanel) {
  Achievements::Achievement kills("kills", Achievements::AchievementRequiredProperty::KILL_ZOMBIES, 1, 3, 100, "ERASER",
                                  "Kill {0} zombies");
  kills.BaseRequiredValue = 100;
  // The cash reward is set to a sum that is easy to tell apart from the gold paid along with it.
  kills.RewardCash = 3000;
  Achievements::Achievement::RegisterType();
  TitleData::Set("achivs", *SaveManager::Serialize(std::vector<Achievements::Achievement>{kills}));
  Achievements::AchievementManager::SetSources({});
  StartMenu(3.0f);
  auto& manager = *menu->CurrentPlayer->AchievementMan;
  // A mission's kills: tier 1 is reached, the next event completes it and queues its reward.
  manager.IncrementProgress(::GameType::LOCAL, Achievements::AchievementRequiredProperty::KILL_ZOMBIES, 2);
  manager.IncrementProgress(::GameType::LOCAL, Achievements::AchievementRequiredProperty::KILL_ZOMBIES, 1);
  // Two kills at 50 make the 100 of the first tier, but nothing is queued until the further event
  // arrives. Sending the three kills in one call would not show that step.
  ASSERT_EQ(manager.GetUncollectedCount(), 1);
  EXPECT_EQ(manager.CurrentList[0].CurrentTier, 2);

  menu->ShowHideAchievemntPanel();
  driver.Frames(2);
  // The achievement has moved on to tier 2, and the claim button is there for the finished tier 1.
  ASSERT_TRUE(ui.IsShown("AchievementWindow/scrollView/grid/kills/btnClaimReward"));
  EXPECT_EQ(ui.LabelText("AchievementWindow/scrollView/grid/kills/lblAchievTitle"), "ERASER [100/600]")
      << "debug builds count 50 a kill";
  const int cash = menu->CurrentPlayer->Cash;
  const int gold = menu->CurrentPlayer->Geld;
  ASSERT_TRUE(ui.Click("AchievementWindow/scrollView/grid/kills/btnClaimReward"));
  EXPECT_EQ(menu->CurrentPlayer->Cash, cash + 3000);
  EXPECT_EQ(menu->CurrentPlayer->Geld, gold + 2);
  // The queue is empty after the claim, so the button disappears and a second payment has nothing
  // to draw on.
  EXPECT_EQ(manager.GetUncollectedCount(), 0);
  EXPECT_FALSE(ui.IsShown("AchievementWindow/scrollView/grid/kills/btnClaimReward")) << "nothing left to collect";
  // The save must hold the new tier as well, or the next start would begin at tier 1 again.
  EXPECT_NE(SaveManager::GetString(Keys::ACHIEVEMENTS, "").find("\"CurrentTier\":2"), std::string::npos);
}

TEST_F(StoreScenarioTest, VipTimeShowsAndDoublesClaims) {
  OpenStore();
  UIVIPUpdate* vip = UIVIPUpdate::Instance();
  ASSERT_NE(vip, nullptr);
  EXPECT_FALSE(vip->IsActive());
  // The expiry is first set to the current time and then moved on by 11 seconds, so the remaining
  // time is known exactly whatever the pass held before.
  menu->CurrentPlayer->UpdateItem("double_money", ItemOperation(ItemOperationType::SET_TIME_EXPIRABLE, now));
  menu->CurrentPlayer->UpdateItem("double_money", ItemOperation(ItemOperationType::ADD_TIME_EXPIRABLE,
                                                                engine::TimeSpan(0, 0, 11)));
  menu->SaveStats();
  driver.Seconds(1.0f);
  EXPECT_TRUE(vip->IsActive());
  EXPECT_TRUE(ui.IsShown("lblVipExpiration"));
  EXPECT_FALSE(ui.IsShown("btnBuyVip"));
  // Other screens learn about the VIP state through this service, so it has to agree with the
  // widget.
  EXPECT_TRUE(MenuServices::Current().vipActive());
  now = now + engine::TimeSpan(0, 0, 1);
  driver.Seconds(1.0f);
  // One second less decides it: 11 seconds left count as active and 10 do not, so the state ends
  // before the pass itself runs out. The buy button then takes the place of the remaining time.
  EXPECT_FALSE(vip->IsActive()) << "at 10 s left";
  EXPECT_TRUE(ui.IsShown("btnBuyVip"));
}

}  // namespace
}  // namespace menu_test
