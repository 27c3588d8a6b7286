/*
 * Builds the main menu over a small made-up shop and drives its store screen through clicks,
 * frames and seconds, then checks what a player would see. The fixture writes the shop to title
 * data before the menu starts. A test then opens the store, switches tabs and picks cards through
 * the helpers, and reads back the selected item, preview models, stat rows and labels. The helpers
 * work on the store pointer, so they need the store to have been fetched first. Frames must run
 * between a change and its check wherever the screen updates itself in the frame loop.
 */
#include "tests/frontend/MenuFixture.h"
#include "tests/store/StoreTestItems.h"

#include "core/GameHooks.h"
#include "core/items/CustomizationInfo.h"
#include "core/items/ItemOperation.h"
#include "core/items/VirtualItem.h"
#include "core/widgets/RotateWeapon.h"
#include "core/widgets/StoreButton.h"
#include "core/widgets/UIRankStars.h"
#include "core/widgets/UIStatItem.h"
#include "core/widgets/UIStats.h"
#include "core/widgets/UIStoreItem.h"
#include "engine/Log.h"
#include "engine/audio/AudioManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "store/StoreStartup.h"
#include "store/UIStore.h"
#include "ui/TweenAlpha.h"
#include "ui/UICenterOnChild.h"
#include "ui/UIPanel.h"
#include "ui/UISprite.h"
#include "ui/UIWidget.h"

namespace menu_test {
namespace {

// The main menu's store screen as the game builds it, over a shop of weapons, pickups, a boost,
// the VIP item and a hat.
class StoreScreenTest : public MenuFixture {
 protected:
  // The prices, ranks and levels set here are the inputs behind the numbers the tests expect, so a
  // change to one means working out those numbers again. Everything is in title data before a test
  // can call StartMenu.
  StoreScreenTest() {
    TutorialDone();
    auto pistol = std::make_shared<WeaponInfo>();
    pistol->ID = "Baretta92";
    pistol->Name = "Baretta";
    pistol->IsPistol = true;
    auto rifle = std::make_shared<WeaponInfo>();
    rifle->ID = "AS_VAL";
    rifle->Name = "AS VAL";
    rifle->IsLocked = true;
    rifle->UnlockLVLRequired = 12;
    rifle->UnlockPriceCash = 8000;
    rifle->UnlockPriceGold = 40;
    auto ak = std::make_shared<WeaponInfo>();
    ak->ID = "ak47";
    ak->Name = "AK-47";
    ak->Ammo = 120;
    ak->Damage = 100;
    ak->ReloadTime = 50;
    ak->FireRate = 20;
    ak->Accuracy = 60;
    ak->Recoil = 30;
    ak->Range = 80;
    ak->IsUpgradable = true;
    ak->CurrentUpgradeRank = 2;
    ak->MaxUpgradeRank = 5;
    ak->UpgradeMultiplier = 1.5;
    ak->UpgradePrice = 1000;
    auto medkit = std::make_shared<PickupInfo>();
    medkit->ID = "medkit";
    medkit->Name = "Medkit";
    medkit->Type = PickupType::HEALTH;
    medkit->Value = 20;
    medkit->IsUpgradable = true;
    medkit->CurrentUpgradeRank = 2;
    medkit->MaxUpgradeRank = 4;
    medkit->UpgradeMultiplier = 1.5;
    medkit->PriceCash = 200;
    // The first number is the pack size, which ends up in the card's object name: this pack
    // becomes medkit_x1, and the grenades' pack of 5 becomes frag_grenade_x5. Tests look cards up
    // by that name but compare the selection by the plain ID.
    medkit->VirtualItems = std::vector<VirtualItem>{{1, 200, {}}};
    auto grenade = store_test::GrenadePack();
    auto boost = store_test::DayBoost();
    boost->Icon = "boost_ammo";
    boost->SpriteSizeX = 60;
    boost->SpriteSizeY = 40;
    auto vip = store_test::VipPass();
    vip->Icon = "vip";
    // The order of this list carries over to the cards: the grid check expects the medkit ahead of
    // the grenades because it comes first here.
    TitleData::Set("inventory_new", *EncryptedList::Serialize({pistol, rifle, ak, medkit, grenade, boost, vip}));
    auto boonie = std::make_shared<CustomizationInfo>();
    boonie->ID = "Boonie";
    boonie->Name = "Boonie";
    boonie->IsLocked = true;
    boonie->UnlockPriceGold = 30;
    TitleData::Set("customization", *EncryptedList::Serialize({boonie}));
    StoreStartup::Install();
  }
  // The time scale, the hooks and the menu services are global and outlive the fixture, so they
  // are put back here. Without that, the test that runs at half speed would slow down the tests
  // after it.
  ~StoreScreenTest() override {
    engine::Time::SetTimeScale(1.0f);
    GameHooks::Current().storeButtonClicked = {};
    MenuServices::Current() = MenuServices{};
  }

  // Stores the screen in the store member and opens it from the footer. The 1.5 s outlast the 0.9
  // s view change and the fade after it, so a test starts with the default card selected and the
  // list fully visible.
  void OpenStore() {
    StartMenu(3.0f);
    store = menu->MainStore.Get();
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(ui.Click("footerButtons/btnStore"));
    driver.Seconds(1.5f);
  }

  // The default second covers the 0.9 s view change only at normal time scale; a test that slows
  // time has to wait longer.
  void Tab(const std::string& tab, float seconds = 1.0f) {
    ASSERT_TRUE(ui.Click("StoreWindow/tabsStore/" + tab)) << tab;
    driver.Seconds(seconds);
  }

  // Searches the store's whole card list, so it also finds cards hidden by the current tab.
  // Returns null if no live card has the name.
  UIStoreItem* Card(const std::string& objectName) const {
    for (const auto& ref : store->scrollViewItems)
      if (UIStoreItem* card = ref.Get(); card && card->gameObject().name() == objectName) return card;
    return nullptr;
  }

  // Calls the card's own click handler instead of sending a click through the UI, then gives the
  // screen three frames to redraw for the new selection.
  void Pick(const std::string& objectName) {
    UIStoreItem* card = Card(objectName);
    ASSERT_NE(card, nullptr) << objectName;
    card->OnClick();
    driver.Frames(3);
  }

  // The id must name a child of the weapon anchor, since the result of the lookup is dereferenced
  // directly.
  engine::GameObject& Model(const std::string& id) const {
    return store->WeaponAnchor->transform().Find(id)->gameObject();
  }

  // Names the active children of the anchor in child order. The transform of the Rotate object is
  // left out because it is not a model, so an empty result means that no preview is shown.
  std::vector<std::string> ShownModels() const {
    std::vector<std::string> shown;
    for (engine::Transform* child : store->WeaponAnchor->transform().children())
      if (child->gameObject().activeSelf() && child != &store->Rotate->transform())
        shown.push_back(child->gameObject().name());
    return shown;
  }

  // The index must lie within the stat rows, 0 to 5 for the six rows this screen has. The row may
  // be inactive; its labels can still be read.
  UIStatItem& Row(int index) const {
    return *store->stats->items[static_cast<std::size_t>(index)]->GetComponent<UIStatItem>();
  }

  // Gives an empty string when nothing is selected, so a comparison fails cleanly instead of
  // dereferencing null.
  std::string SelectedId() const { return store->SelectedItem() ? store->SelectedItem()->ID : std::string(); }

  // Null until a test or OpenStore takes it from the running menu; the fixture does not own it.
  UIStore* store = nullptr;
};

// Fetches the store without OpenStore, because this test must reach it through the VIP button and
// not through the footer.
TEST_F(StoreScreenTest, TheVipButtonOpensTheVipViewAndANormalOpeningTheDefaultTab) {
  StartMenu(3.0f);
  store = menu->MainStore.Get();
  ASSERT_TRUE(ui.Click("btnBuyVip"));
  driver.Seconds(1.0f);
  EXPECT_EQ(store->CurrentView(), StoreScreenView::VIP);
  std::vector<std::string> shown;
  for (UIStoreItem* card : store->VisibleCards()) shown.push_back(card->gameObject().name());
  EXPECT_EQ(shown, std::vector<std::string>{"double_money_d30"});
  EXPECT_EQ(SelectedId(), "double_money");
  EXPECT_TRUE(ui.IsShown("StoreWindow/weaponIconBig"));
  EXPECT_EQ(store->weaponIconBig->spriteName(), "vip");

  // Closing forgets the VIP request; the store button opens on the weapons.
  menu->ShowHideStore();
  // InitialView is static, so a request left in it would steer the next opening too. One frame
  // after closing, both it and the current view must be empty.
  driver.Frames(1);
  EXPECT_FALSE(UIStore::InitialView.has_value());
  EXPECT_FALSE(store->CurrentView().has_value());
  ASSERT_TRUE(ui.Click("footerButtons/btnStore"));
  driver.Seconds(1.0f);
  EXPECT_EQ(store->CurrentView(), StoreScreenView::WEAPONS);
  EXPECT_EQ(SelectedId(), "Baretta92");
  EXPECT_FALSE(ui.IsShown("StoreWindow/weaponIconBig"));
}

TEST_F(StoreScreenTest, AViewCountsAsShownAfterTheCentringWaitOnGameTime) {
  OpenStore();
  ui::UIPanel& list = *store->panel;
  EXPECT_FLOAT_EQ(list.alpha(), 1.0f) << "the list faded in";
  // Half speed: the 0.9 s of the view change take 1.8 s.
  engine::Time::SetTimeScale(0.5f);
  ASSERT_TRUE(ui.Click("StoreWindow/tabsStore/btnTabItems"));
  // No frame has run since the click, so the hiding and the new selection must happen in the click
  // itself and not in a later step.
  EXPECT_FLOAT_EQ(list.alpha(), 0.0f) << "the list hides while it changes";
  EXPECT_EQ(SelectedId(), "frag_grenade") << "the default card is selected at once";
  // The driver counts real seconds: 1.7 s at half speed are 0.85 s of game time, just short of 0.9
  // s.
  driver.Seconds(1.7f);
  EXPECT_EQ(store->CurrentView(), StoreScreenView::WEAPONS) << "not before the centring wait";
  // Now 1.9 s have passed, or 0.95 s of game time, which is just past the wait.
  driver.Seconds(0.2f);
  EXPECT_EQ(store->CurrentView(), StoreScreenView::ITEMS);
  ASSERT_NE(store->centerChild->centeredObject(), nullptr);
  // The grenades are centred although the medkit stands first in the grid, so the default card of
  // a tab need not be its first one.
  EXPECT_EQ(store->centerChild->centeredObject()->name(), "frag_grenade_x5");
  driver.Seconds(1.0f);
  EXPECT_FLOAT_EQ(list.alpha(), 1.0f);

  // Hidden cards leave the grid; the shown ones sit in it in list order.
  std::vector<std::string> inGrid;
  for (engine::Transform* child : store->grid->transform().children()) inGrid.push_back(child->gameObject().name());
  EXPECT_EQ(inGrid, (std::vector<std::string>{"medkit_x1", "frag_grenade_x5"}));
  // Leaving the grid does not drop a card from the store's list, which is why Card can still find
  // this one.
  EXPECT_FALSE(Card("ak47")->gameObject().activeSelf());
}

TEST_F(StoreScreenTest, AskingForTheViewOnShowDoesNothing) {
  OpenStore();
  // The default card is Baretta92, so picking another one makes an unwanted second selection
  // visible.
  Pick("ak47");
  ASSERT_EQ(SelectedId(), "ak47");
  store->StartCoroutine(store->ShowView(StoreScreenView::WEAPONS));
  EXPECT_FLOAT_EQ(store->panel->alpha(), 1.0f) << "the list does not fade out";
  driver.Seconds(1.0f);
  EXPECT_EQ(SelectedId(), "ak47") << "the default card is not chosen again";
  EXPECT_TRUE(Card("ak47")->gameObject().activeSelf());
}

// Follows the preview through the cases that change it: another weapon, a popup on top, a boost
// with an icon in place of a model, a hat, and closing the store.
TEST_F(StoreScreenTest, AWeaponShowsItsModelHiddenWhileAPopupIsOpen) {
  OpenStore();
  EXPECT_EQ(ShownModels(), std::vector<std::string>{"Baretta92"});
  RotateWeapon* rotation = Model("Baretta92").GetComponent<RotateWeapon>();
  ASSERT_NE(rotation, nullptr) << "the preview gets its rotation";
  EXPECT_TRUE(rotation->enabled());
  EXPECT_EQ(store->currentWeaponModel.Get(), &Model("Baretta92"));

  Pick("ak47");
  EXPECT_EQ(ShownModels(), std::vector<std::string>{"ak47"});

  // The selection stays the same while the popup is open, so closing it must bring back the same
  // model without another pick.
  popups->ShowPopupNotice(PopupType::NOTICE, "message", "title", true);
  driver.Frames(1);
  EXPECT_TRUE(ShownModels().empty()) << "the popup covers the screen";
  ASSERT_TRUE(ui.Click("PopupNotice/btnPositive"));
  driver.Frames(1);
  EXPECT_EQ(ShownModels(), std::vector<std::string>{"ak47"});

  // A boost shows its big icon, at twice its card size, and no model.
  Tab("btnTabBoosts");
  EXPECT_EQ(SelectedId(), "infinite_ammo");
  EXPECT_TRUE(ShownModels().empty());
  ASSERT_TRUE(ui.IsShown("StoreWindow/weaponIconBig"));
  EXPECT_EQ(store->weaponIconBig->spriteName(), "boost_ammo");
  EXPECT_EQ(store->weaponIconBig->width(), 120);
  EXPECT_EQ(store->weaponIconBig->height(), 80);

  Tab("btnTabCustomization");
  // Hats are previewed under the same anchor as weapons, so ShownModels covers both.
  EXPECT_EQ(ShownModels(), std::vector<std::string>{"Boonie"});
  EXPECT_FALSE(ui.IsShown("StoreWindow/weaponIconBig"));
  menu->ShowHideStore();
  driver.Frames(1);
  EXPECT_TRUE(ShownModels().empty()) << "closing the store hides the models";
}

// The flag is raised and lowered again before the store gets a frame, so the store never sees it
// raised. The rebuild must therefore not depend on the flag alone.
TEST_F(StoreScreenTest, ACopyGoesStaleWhicheverScreenLowersTheFlag) {
  OpenStore();
  Pick("ak47");
  // Holding the old list keeps it alive, so a new list cannot be given the same address and the
  // pointer comparison below really shows a rebuild.
  const std::shared_ptr<const ItemList> before = store->itemsCache;
  ASSERT_NE(before, nullptr);
  menu->CurrentPlayer->UpdateItem("ak47", ItemOperation(ItemOperationType::INCREMENT_AMMO, 30));
  // The equipment panel's copy lowers the flag the two screens share.
  menu->CurrentPlayer->SetWasInventoryModified(false);
  // After these frames the copy must hold the 120 rounds from the constructor plus 30, so 150.
  driver.Frames(4);
  EXPECT_NE(store->itemsCache, before);
  const auto cached = std::dynamic_pointer_cast<const WeaponInfo>(store->FindCached("ak47"));
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(cached->Ammo, 150);
  EXPECT_EQ(ui.LabelText("StoreWindow/lblOwned"), "150");
}

TEST_F(StoreScreenTest, TheCacheIsRebuiltAfterAnItemOperation) {
  OpenStore();
  Pick("ak47");
  const std::shared_ptr<const ItemList> before = store->itemsCache;
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(ui.LabelText("StoreWindow/lblOwned"), "120");
  // Capturing starts only now, so messages logged while the store was opening cannot satisfy the
  // check below.
  engine::LogCapture log;
  menu->CurrentPlayer->UpdateItem("ak47", ItemOperation(ItemOperationType::INCREMENT_AMMO, 30));
  ASSERT_TRUE(menu->CurrentPlayer->WasInventoryModified());
  driver.Frames(4);
  EXPECT_NE(store->itemsCache, before);
  EXPECT_FALSE(menu->CurrentPlayer->WasInventoryModified());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "OpCacheRefresh WasInventoryModified: False"));
  const auto cached = std::dynamic_pointer_cast<const WeaponInfo>(store->FindCached("ak47"));
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(cached->Ammo, 150);
  EXPECT_EQ(ui.LabelText("StoreWindow/lblOwned"), "150");
  EXPECT_NE(store->FindCached("Boonie"), nullptr) << "the customisation list follows the inventory";

  // The menu's start-up can run again and replace the record; its flag starts lowered.
  {
    // This second record is saved to disk and dropped, so that the UserInfo created next has
    // different ammunition to load.
    UserInfo stored;
    stored.UpdateItem("ak47", ItemOperation(ItemOperationType::INCREMENT_AMMO, 50));
    stored.SaveInstanceToDisk(false);
  }
  // A fresh record has its flag lowered, so only the change of record itself can tell the store
  // that its copy is old.
  menu->CurrentPlayer = std::make_shared<UserInfo>();
  ASSERT_FALSE(menu->CurrentPlayer->WasInventoryModified());
  const auto replaced = std::dynamic_pointer_cast<WeaponInfo>(
      menu->CurrentPlayer->Inventory.Find([](const BaseItem& i) { return i.ID == "ak47"; }));
  ASSERT_NE(replaced, nullptr);
  // If the new amount were also 150, the label check would pass with a stale cache. The expected
  // text is read from the record for the same reason: it must match whatever was loaded.
  ASSERT_NE(replaced->Ammo, 150);
  driver.Frames(4);
  EXPECT_EQ(ui.LabelText("StoreWindow/lblOwned"), std::to_string(replaced->Ammo)) << "the cache follows the new record";
}

TEST_F(StoreScreenTest, StatRowsAndRankStarsOfWeaponsAndPickups) {
  OpenStore();
  Pick("ak47");
  ASSERT_EQ(store->stats->items.size(), 6u);
  ASSERT_EQ(store->rank->items.size(), 10u);
  // Rank 2 of 5, multiplier 1.5: damage 100 grows to 225, the next rank adds 50.
  EXPECT_EQ(Row(0).lblWeapStat->text(), LocMan::Get("UI_DAMAGE"));
  // Two ranks at 1.5 each: 100 * 1.5 * 1.5 = 225.
  EXPECT_EQ(Row(0).lblStatDesc->text(), "225");
  EXPECT_FLOAT_EQ(Row(0).sprPrg->fillAmount(), 0.1f);
  EXPECT_TRUE(Row(0).lblStatUpg->gameObject().activeSelf());
  EXPECT_EQ(Row(0).lblStatUpg->text(), "+50");
  EXPECT_EQ(Row(5).lblWeapStat->text(), LocMan::Get("UI_RANGE"));
  // Range is 80 and fills 0.8 of the bar, so the rank's multiplier does not touch it as it does
  // damage.
  EXPECT_FLOAT_EQ(Row(5).sprPrg->fillAmount(), 0.8f);
  std::vector<int> stars;
  for (const auto& star : store->rank->items) stars.push_back(star->activeSelf() ? 1 : 0);
  // Five stars are active because the highest rank is 5; the current rank of 2 does not set how
  // many are shown.
  EXPECT_EQ(stars, (std::vector<int>{1, 1, 1, 1, 1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(ui.LabelText("StoreWindow/buttons/btnUpgrade/lblPrice"), "3,000");
  EXPECT_TRUE(ui.IsShown("StoreWindow/sprAmmo"));
  EXPECT_EQ(store->sprAmmo->spriteName(), "ammo_ui");
  EXPECT_FALSE(ui.IsShown("StoreWindow/buttons/btnBuyCash")) << "an owned weapon is not sold again";

  // A locked weapon shows its stats but no rank, and its card and buttons carry the level.
  menu->CurrentPlayer->LVL = 10;
  // Level 10 is below the 12 this rifle asks for, so the lock must show on the card and on the
  // cash button.
  Pick("AS_VAL");
  EXPECT_TRUE(store->stats->items[0]->activeSelf());
  for (const auto& star : store->rank->items) EXPECT_FALSE(star->activeSelf());
  EXPECT_TRUE(ui.IsShown("StoreWindow/buttons/btnBuyCash/cashLocked"));
  EXPECT_EQ(ui.LabelText("StoreWindow/buttons/btnBuyGold/lblPrice"), "40");
  EXPECT_FALSE(ui.IsShown("StoreWindow/sprAmmo"));
  engine::GameObject& lock = Card("AS_VAL")->transform().Find("lock")->gameObject();
  EXPECT_TRUE(lock.activeSelf());
  menu->CurrentPlayer->LVL = 12;
  // Nothing is clicked after the level changes; the card and the button must notice it by
  // themselves within this frame.
  driver.Frames(1);
  EXPECT_FALSE(lock.activeSelf()) << "the card's lock lifts on the next frame";
  EXPECT_FALSE(ui.IsShown("StoreWindow/buttons/btnBuyCash/cashLocked"));

  // A medkit at rank 2, value 20, multiplier 1.5 restores 45 HP.
  Tab("btnTabItems");
  Pick("medkit_x1");
  EXPECT_EQ(Row(0).lblStatDesc->text(), "45");
  EXPECT_FLOAT_EQ(Row(0).sprPrg->fillAmount(), 0.45f);
  EXPECT_NE(Row(0).lblWeapStat->text().find(LocMan::Get("UI_STAT_HP")), std::string::npos);
  // A medkit fills only the first row. The other five must be switched off, or they would still
  // show the weapon picked before.
  for (int row = 1; row < 6; ++row) EXPECT_FALSE(store->stats->items[static_cast<std::size_t>(row)]->activeSelf());
  EXPECT_EQ(store->sprAmmo->spriteName(), "158");
  EXPECT_EQ(store->btnBuyWithGold->transform().localPosition().y, 75.0f) << "a pickup's gold button sits higher";
}

}  // namespace
}  // namespace menu_test

namespace menu_test {
namespace {

TEST_F(StoreScreenTest, DraggingTheListPlaysTheMovingSoundOnce) {
  engine::AudioManager::RegisterGroup({"ClickZiip", {engine::AudioClip{"click_ziip", 0.3f}}});
  OpenStore();
  // Opening the store involves a click of its own, so the records are emptied to leave only what
  // the drag plays.
  engine::AudioManager::ClearRecords();
  ASSERT_TRUE(ui.Drag("StoreWindow/scrollView/grid/ak47", {-80, 0}));
  driver.Frames(1);
  int plays = 0;
  for (const engine::AudioRecord& record : engine::AudioManager::Records())
    if (record.kind == engine::AudioRecordKind::Play && record.group == "ClickZiip") ++plays;
  EXPECT_EQ(plays, 1);
}

}  // namespace
}  // namespace menu_test
