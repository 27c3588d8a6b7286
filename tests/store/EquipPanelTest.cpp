/*
 * Drives the equipment panel inside a running menu: character browsing, item lists, slot cells,
 * item details and worn head wear. The fixture writes an inventory and a customisation list into
 * the title data before the menu starts, and a test that needs other data replaces it before
 * opening the panel. Clicks go through the interface, frames or seconds are run so that the panel
 * can react, and the results are read from labels, objects and player data. View changes take
 * time, so a list, its highlight and its selection are checked only after enough of it has passed.
 * Expiry times depend on the fixture's own clock, which tests move by hand.
 */
#include "tests/frontend/MenuFixture.h"

#include "core/GameHooks.h"
#include "core/Helpers.h"
#include "core/items/CustomizationInfo.h"
#include "core/items/CustomizationPart.h"
#include "core/items/HUDSlot.h"
#include "core/player/PlayerCharacter.h"
#include "core/save/SaveManagerConstants.h"
#include "core/widgets/UIRankStars.h"
#include "core/widgets/UIStats.h"
#include "core/widgets/UIStoreItem.h"
#include "frontend/PopupSlotItem.h"
#include "store/StoreStartup.h"
#include "store/StoreText.h"
#include "store/UIStore.h"
#include "ui/UILabel.h"
#include "ui/UIPanel.h"

#include <algorithm>

namespace menu_test {
namespace {

using CharType = PlayerCharacter::CharacterType;

// The main menu with the equipment panel over an inventory of every kind of item: a pistol
// equipped in the second weapon slot, a rifle, a locked rifle, a knife, pickups owned and not,
// boosts with time left and without, the VIP item, and two worn customisation items.
class EquipPanelTest : public MenuFixture {
 protected:
  // Sets up the data before any menu exists, because the menu reads it when it starts. The item
  // flags are chosen so that each filter of the panel has something to show and something to leave
  // out.
  EquipPanelTest() {
    TutorialDone();
    auto pistol = Weapon("Baretta92", "Beretta");
    pistol->IsPistol = true;
    pistol->IsEquipped = true;
    pistol->EquipSlot = HUDSlot::WEAPON_SECOND;
    pistol->IsUpgradable = true;
    // Rank 2 with a multiplier of 1.5 scales the base values by 1.5 x 1.5 = 2.25, which makes the
    // damage of 100 show as 225 and the range of 40 as 90.
    pistol->CurrentUpgradeRank = 2;
    pistol->MaxUpgradeRank = 5;
    pistol->UpgradeMultiplier = 1.5;
    pistol->Damage = 100;
    pistol->Range = 40;
    auto ak = Weapon("ak47", "AK-47");
    ak->IsRecentlyUnlocked = true;
    auto locked = Weapon("AS_VAL", "AS VAL");
    locked->IsLocked = true;
    auto knife = Weapon("Kabar", "Ka-Bar");
    knife->IsMelee = true;
    auto medkit = Pickup("medkit");
    medkit->Type = PickupType::HEALTH;
    medkit->OwnedAmount = 2;
    auto grenade = Pickup("frag_grenade");
    auto ammo = Boost("infinite_ammo", now + engine::TimeSpan::FromHours(2));
    auto gone = Boost("headshot", now - engine::TimeSpan::FromHours(1));
    // This boost has a full day left, so when the boost list leaves it out, the reason cannot be
    // its expiry.
    auto vip = Boost("double_money", now + engine::TimeSpan::FromHours(24));
    TitleData::Set("inventory_new", *EncryptedList::Serialize({pistol, ak, locked, knife, medkit, grenade, ammo, gone, vip}));
    auto boonie = Custom("Boonie", CustomizationInfo::CustomItem::HEADGEAR);
    boonie->IsEquipped = true;
    boonie->EquipSlot = HUDSlot::CUSTOMIZATION_HEAD;
    auto aviator = Custom("Aviator", CustomizationInfo::CustomItem::EYEWEAR);
    aviator->IsRecentlyUnlocked = true;
    auto shut = Custom("RedCap", CustomizationInfo::CustomItem::HEADGEAR);
    shut->IsLocked = true;
    TitleData::Set("customization", *EncryptedList::Serialize({boonie, aviator, shut}));
    StoreStartup::Install();
  }
  // The store hook and the menu services are global, so they are emptied here to keep them from
  // reaching into the next test.
  ~EquipPanelTest() override {
    GameHooks::Current().storeButtonClicked = {};
    MenuServices::Current() = MenuServices{};
  }

  static std::shared_ptr<WeaponInfo> Weapon(const char* id, const char* name) {
    auto weapon = std::make_shared<WeaponInfo>();
    weapon->ID = id;
    weapon->Name = name;
    weapon->Icon = id;
    return weapon;
  }
  static std::shared_ptr<PickupInfo> Pickup(const char* id) {
    auto pickup = std::make_shared<PickupInfo>();
    pickup->ID = id;
    pickup->Name = id;
    pickup->PriceCash = 100;
    return pickup;
  }
  // A boost is a pickup with an expiry, so it keeps the pickup's name and price. The expiry is an
  // absolute time taken from the fixture's clock.
  static std::shared_ptr<PickupInfo> Boost(const char* id, engine::DateTime expiry) {
    auto boost = Pickup(id);
    boost->IsBoost = true;
    boost->IsExpirable = true;
    boost->ExpireDate = expiry;
    return boost;
  }
  static std::shared_ptr<CustomizationInfo> Custom(const char* id, CustomizationInfo::CustomItem kind) {
    auto item = std::make_shared<CustomizationInfo>();
    item->ID = id;
    item->Name = id;
    item->ItemType = kind;
    return item;
  }

  // Opens the panel and lets its first view settle.
  void Open() {
    StartMenu(3.0f);
    menu->ShowHideCharacter();
    equip = menu->EquipCharacter.Get();
    ASSERT_NE(equip, nullptr);
    driver.Seconds(1.5f);
  }
  // The wait covers the whole change of view, including the fade back in, so callers find the new
  // view recorded and its default card selected.
  void Show(StoreScreenView view) {
    equip->ShowEquipView(view);
    driver.Seconds(1.5f);
  }

  // Names the cards in list order, so comparing the result checks the order as well as the
  // content. Empty entries are skipped.
  std::vector<std::string> Cards() const {
    std::vector<std::string> names;
    for (const auto& card : equip->scrollViewItems)
      if (card) names.push_back(card->gameObject().name());
    return names;
  }
  UIStoreItem* Card(const std::string& id) const {
    for (const auto& card : equip->scrollViewItems)
      if (card && card->ID == id) return card.Get();
    return nullptr;
  }
  // Tells a card with an empty amount label, which gives "", from a missing card or label, which
  // gives "<no card>".
  std::string Amount(const std::string& id) const {
    UIStoreItem* card = Card(id);
    return card && card->lblAmount ? card->lblAmount->text() : "<no card>";
  }
  // Clicks the card as a player would. Its object carries the item's ID as its name, so the path
  // is built from the ID, and two frames let the details follow.
  void Select(const std::string& id) {
    ASSERT_TRUE(ui.Click("CharacterWindow/scrollView/grid/" + id)) << id;
    driver.Frames(2);
  }
  std::string Slot(const std::string& cell) const {
    return ui.LabelText("SlotItems/" + cell + "/EquipItem/lblItemName").value_or("<none>");
  }
  // Each pair holds active first and locked second, in the order of CHARACTERS(): Survivor,
  // Soldier, Survivalist. The loop takes one pair per character, so the list needs an entry for
  // each. Call it before the panel opens.
  static void SaveCharacters(std::initializer_list<std::pair<bool, bool>> activeLocked) {
    std::vector<PlayerCharacter> list = PlayerCharacter::CHARACTERS();
    auto flags = activeLocked.begin();
    for (PlayerCharacter& c : list) {
      c.IsActive = flags->first;
      c.IsLocked = flags->second;
      ++flags;
    }
    PlayerCharacter::SaveCharacters(list);
  }
  std::vector<std::string> ShownCharacters() const {
    std::vector<std::string> shown;
    // Tests activeInHierarchy, so a model also counts as hidden when one of its parents is
    // switched off.
    for (const auto& model : equip->characterModels)
      if (model && model->activeInHierarchy()) shown.push_back(model->name());
    return shown;
  }
  int Copies(const std::string& id) const {
    int count = 0;
    // The true includes inactive objects, so a copy that was hidden but never removed is counted
    // too.
    for (engine::Transform* t : menu->CharacterWindow->GetComponentsInChildren<engine::Transform>(true))
      if (t->gameObject().name() == id + "(Clone)") ++count;
    return count;
  }

  // Null until Open or the test itself sets it. The helpers that read cards, models and views use
  // it without a check.
  UIStore* equip = nullptr;
};

TEST_F(EquipPanelTest, OpensOnTheActiveUnlockedCharacterAndBrowsingKeepsALockedOneOff) {
  // Survivor locked yet marked active, Soldier unlocked, Survivalist active and unlocked.
  SaveCharacters({{true, true}, {false, false}, {true, false}});
  Open();
  ASSERT_TRUE(equip->currentCharacter);
  // Being marked active is not enough: Survivor comes first in the list but is locked, so the
  // search goes on to Survivalist.
  EXPECT_EQ(equip->currentCharacter->Type, CharType::Survivalist);
  EXPECT_EQ(ShownCharacters(), std::vector<std::string>{"survivalist"});
  EXPECT_EQ(ui.LabelText("CharacterWindow/lblCharacterName"), LocMan::Get("CHAR_SURVIVALIST"));
  EXPECT_FALSE(ui.IsShown("CharacterWindow/lockedCharacter"));

  // Browsing goes on from the character shown: after the last comes the locked first one.
  ASSERT_TRUE(ui.Click("CharacterWindow/btnNextCharacter"));
  driver.Frames(1);
  EXPECT_EQ(equip->currentCharacter->Type, CharType::Survivor);
  EXPECT_TRUE(ui.IsShown("CharacterWindow/lockedCharacter"));
  EXPECT_EQ(ui.LabelText("CharacterWindow/lockedCharacter/lblCharUnlockPrice"), "100");
  EXPECT_EQ(ShownCharacters(), std::vector<std::string>{"survivor"});
  EXPECT_EQ(PlayerCharacter::GetActiveCharacterObject()->Type, CharType::Survivalist) << "a locked one is not put on";

  ASSERT_TRUE(ui.Click("CharacterWindow/btnNextCharacter"));
  driver.Frames(1);
  EXPECT_FALSE(ui.IsShown("CharacterWindow/lockedCharacter"));
  // An unlocked character becomes the active one merely by being browsed to, without a further
  // click.
  EXPECT_EQ(PlayerCharacter::GetActiveCharacterObject()->Type, CharType::Soldier);
  // Two steps back from Soldier pass over the locked Survivor and end on Survivalist, which
  // becomes active again.
  ASSERT_TRUE(ui.Click("CharacterWindow/btnPreviousCharacter"));
  ASSERT_TRUE(ui.Click("CharacterWindow/btnPreviousCharacter"));
  driver.Frames(1);
  EXPECT_EQ(equip->currentCharacter->Type, CharType::Survivalist) << "back past the first to the last";
  EXPECT_EQ(PlayerCharacter::GetActiveCharacterObject()->Type, CharType::Survivalist);

  // Under a popup or another panel the models hide, and come back with the panel.
  equip->hasOverlay = true;
  driver.Frames(1);
  EXPECT_TRUE(ShownCharacters().empty());
  equip->hasOverlay = false;
  driver.Frames(1);
  EXPECT_EQ(ShownCharacters(), std::vector<std::string>{"survivalist"});
}

TEST_F(EquipPanelTest, AListWithNoneUnlockedOpensOnItsFirstCharacterForSale) {
  // Soldier is marked active here but is locked like the others, so the first character is shown
  // and not the active one.
  SaveCharacters({{false, true}, {true, true}, {false, true}});
  Open();
  ASSERT_TRUE(equip->currentCharacter);
  EXPECT_EQ(equip->currentCharacter->Type, CharType::Survivor);
  EXPECT_EQ(ShownCharacters(), std::vector<std::string>{"survivor"});
  EXPECT_TRUE(ui.IsShown("CharacterWindow/lockedCharacter"));
  // The boonie is equipped in the player's data, so only the locked character keeps it from being
  // put on the model.
  EXPECT_EQ(equip->currentEquipObj.Get(), nullptr) << "nothing is worn by a character not owned";
}

TEST_F(EquipPanelTest, EachViewListsItsItemsAndIsRebuiltOnEveryRequest) {
  Open();
  EXPECT_EQ(equip->CurrentView(), StoreScreenView::WEAPONS);
  EXPECT_EQ(Cards(), (std::vector<std::string>{"Baretta92", "ak47"})) << "unlocked firearms only";
  // The default card is not simply the first one. Here it is the equipped pistol, while the ITEMS
  // view further down selects its second card, frag_grenade.
  EXPECT_EQ(equip->SelectedItem(), Card("Baretta92")) << "the view's default card";
  EXPECT_TRUE(Card("Baretta92")->sprEquipped->gameObject().activeSelf());
  EXPECT_FALSE(Card("ak47")->sprEquipped->gameObject().activeSelf());
  // The empty text shows that the card exists and has a label, but that a weapon carries no
  // amount.
  EXPECT_EQ(Amount("ak47"), "");

  Show(StoreScreenView::MELEE);
  EXPECT_EQ(Cards(), std::vector<std::string>{"Kabar"});
  Show(StoreScreenView::ITEMS);
  EXPECT_EQ(Cards(), (std::vector<std::string>{"medkit", "frag_grenade"}));
  EXPECT_EQ(Amount("medkit"), "x2");
  EXPECT_EQ(Amount("frag_grenade"), "x0") << "a pickup not owned is listed with none";
  Show(StoreScreenView::CUSTOMIZATION);
  EXPECT_EQ(Cards(), (std::vector<std::string>{"Boonie", "Aviator"})) << "the locked cap is not listed";

  Show(StoreScreenView::BOOSTS);
  EXPECT_EQ(Cards(), std::vector<std::string>{"infinite_ammo"}) << "neither the expired boost nor the VIP item";
  // Three hours on, the boost with two hours left has run out. The view asked for is the one
  // already on show, so the list gets empty only if the request is not skipped as unchanged.
  now = now + engine::TimeSpan::FromHours(3);
  Show(StoreScreenView::BOOSTS);
  EXPECT_TRUE(Cards().empty()) << "asked again for the view on show, the panel refills";
  // With no card left the selection must be cleared too, or the details would go on showing the
  // item that was removed.
  EXPECT_EQ(equip->SelectedItem(), nullptr);
  EXPECT_EQ(ui.LabelText("Details/lblWeapon"), "");
}

TEST_F(EquipPanelTest, TheViewIsRecordedAndTheSlotsLitOnlyOnceTheListIsCentred) {
  Open();
  // Calls the panel directly and not through Show, whose wait would run past the stages checked
  // here.
  equip->ShowEquipView(StoreScreenView::ITEMS);
  // At 0.6 seconds the cards are already the new ones, while the recorded view and the lit slots
  // still belong to the old one. By 1.1 seconds the view has changed, and one more frame updates
  // the highlights.
  driver.Seconds(0.6f);
  EXPECT_EQ(equip->CurrentView(), StoreScreenView::WEAPONS);
  EXPECT_EQ(Cards(), (std::vector<std::string>{"medkit", "frag_grenade"})) << "the cards change at once";
  EXPECT_TRUE(ui.IsShown("SlotItems/cellWeapon1/sprHighlight"));
  driver.Seconds(0.5f);
  EXPECT_EQ(equip->CurrentView(), StoreScreenView::ITEMS);
  driver.Frames(1);
  for (const char* cell : {"cellItem1", "cellItem2"}) EXPECT_TRUE(ui.IsShown(std::string("SlotItems/") + cell + "/sprHighlight"));
  for (const char* cell : {"cellWeapon1", "cellWeapon2", "cellMelee", "cellHead", "cellFace"})
    EXPECT_FALSE(ui.IsShown(std::string("SlotItems/") + cell + "/sprHighlight")) << cell;
  // The new view's default card is selected by the time the view is recorded.
  EXPECT_EQ(equip->SelectedItem(), Card("frag_grenade"));
  driver.Seconds(0.5f);
  EXPECT_FLOAT_EQ(equip->panel->alpha(), 1.0f) << "the list fades back in once centred";

  equip->ShowEquipView(StoreScreenView::WEAPONS);
  driver.Frames(1);
  EXPECT_FLOAT_EQ(equip->panel->alpha(), 0.0f) << "and out while a view changes";
  driver.Seconds(1.5f);
  EXPECT_FLOAT_EQ(equip->panel->alpha(), 1.0f);

  menu->CharacterWindow->SetActive(false);
  // No frame runs after the window is switched off, so the models must go off in that same call.
  // activeSelf shows that each model was switched off itself and is not just hidden by its parent.
  for (const auto& model : equip->characterModels) EXPECT_FALSE(model->activeSelf()) << model->name();
}

TEST_F(EquipPanelTest, SlotCellsShowWhatTheirSlotHoldsAndEquipTheSelectedCard) {
  StartMenu(3.0f);
  // A cell left locked by the scene is shown unlocked.
  engine::GameObject& lock = menu->CharacterWindow->transform().Find("SlotItems/cellItem1/LockedSlot")->gameObject();
  lock.SetActive(true);
  menu->ShowHideCharacter();
  equip = menu->EquipCharacter.Get();
  driver.Seconds(1.5f);
  // Slot cells show the name in capitals, whereas the details panel shows the same pistol as
  // "Beretta".
  EXPECT_EQ(Slot("cellWeapon2"), "BERETTA");
  EXPECT_TRUE(ui.IsShown("SlotItems/cellWeapon2/EquipItem/sprIcon"));
  // The pistol sits in the second weapon slot, so the first one is empty: it shows the empty text
  // and hides its icon.
  EXPECT_EQ(Slot("cellWeapon1"), LocMan::Get("UI_EMPTY"));
  EXPECT_FALSE(ui.IsShown("SlotItems/cellWeapon1/EquipItem/sprIcon"));
  EXPECT_EQ(Slot("cellHead"), "BOONIE");
  for (const char* cell : {"cellWeapon1", "cellWeapon2", "cellMelee", "cellItem1", "cellItem2", "cellHead", "cellFace"}) {
    EXPECT_FALSE(ui.IsShown(std::string("SlotItems/") + cell + "/LockedSlot")) << cell;
    EXPECT_TRUE(ui.IsShown(std::string("SlotItems/") + cell + "/EquipItem")) << cell;
  }

  // A slot takes whichever card is selected, so the rifle has to be selected before the cell is
  // clicked.
  Select("ak47");
  ASSERT_TRUE(ui.Click("SlotItems/cellWeapon1/btnSlot"));
  driver.Seconds(0.5f);
  EXPECT_EQ(UserInfo::GetEquippedBySlot(menu->CurrentPlayer->Inventory, HUDSlot::WEAPON_FIRST)->ID, "ak47");
  EXPECT_EQ(Slot("cellWeapon1"), "AK-47");
  // Equipping updates the mark on the card that is already there, without a new request for the
  // view.
  EXPECT_TRUE(Card("ak47")->sprEquipped->gameObject().activeSelf()) << "the card's mark follows";

  // A cell of another kind first switches the list to its view.
  ASSERT_TRUE(ui.Click("SlotItems/cellMelee/btnSlot"));
  driver.Seconds(1.5f);
  EXPECT_EQ(equip->CurrentView(), StoreScreenView::MELEE);
  EXPECT_EQ(Cards(), std::vector<std::string>{"Kabar"});
  // A click on a cell of another kind only changes the list. The knife is on show now, but it
  // takes a second click to equip it.
  EXPECT_EQ(UserInfo::GetEquippedBySlot(menu->CurrentPlayer->Inventory, HUDSlot::MELEE_FIRST), nullptr);
}

TEST_F(EquipPanelTest, TheSelectedItemsDetails) {
  Open();
  // A weapon: its name as it stands, six rows with the values its ranks give, stars up to its top.
  ASSERT_EQ(equip->SelectedItem(), Card("Baretta92"));
  EXPECT_EQ(ui.LabelText("Details/lblWeapon"), "Beretta");
  EXPECT_FALSE(ui.IsShown("Details/lblDesc"));
  EXPECT_FALSE(ui.IsShown("Details/lblOwned"));
  UIStats& stats = *equip->stats;
  ASSERT_EQ(stats.items.size(), 6u);
  // Row 0 gives the damage after two ranks, 100 x 2.25 = 225, and row 5 the range, 40 x 2.25 = 90.
  // Base values would read 100 and 40.
  EXPECT_EQ(stats.items[0]->transform().Find("lblStatDesc")->gameObject().GetComponent<ui::UILabel>()->text(), "225");
  EXPECT_EQ(stats.items[5]->transform().Find("lblStatDesc")->gameObject().GetComponent<ui::UILabel>()->text(), "90");
  EXPECT_FALSE(stats.items[0]->transform().Find("lblStatUpg")->gameObject().activeSelf()) << "no increase texts here";
  // Counts the star objects that are switched on. For the pistol that is its top rank of 5, not
  // its current rank of 2.
  const auto lit = [&](const UIRankStars& stars) {
    return std::count_if(stars.items.begin(), stars.items.end(), [](const auto& s) { return s && s->activeSelf(); });
  };
  EXPECT_EQ(lit(*equip->rank), 5);

  // A weapon just unlocked loses its ribbon and its flag once looked at.
  ASSERT_TRUE(Card("ak47")->sprRibbon->gameObject().activeSelf());
  // The ribbon goes with the click, and the flag in the player's inventory must be cleared as
  // well, or the ribbon would return when the list is built again.
  Select("ak47");
  EXPECT_FALSE(Card("ak47")->sprRibbon->gameObject().activeSelf());
  driver.Frames(2);
  EXPECT_FALSE(menu->CurrentPlayer->Inventory.Find([](const BaseItem& i) { return i.ID == "ak47"; })->IsRecentlyUnlocked);
  EXPECT_EQ(lit(*equip->rank), 0) << "not upgradable";

  // A boost: its time left in team blue while more than ten seconds are left, then expired.
  Show(StoreScreenView::BOOSTS);
  ASSERT_EQ(equip->SelectedItem(), Card("infinite_ammo"));
  ui::UILabel& owned = *equip->lblOwned;
  EXPECT_TRUE(ui.IsShown("Details/lblOwned"));
  // The text is exactly two hours although several seconds of frames have run, because expiry is
  // measured on the fixture's clock, and that moves only when a test moves it.
  EXPECT_EQ(ui.LabelText("Details/lblOwned"), StoreText::Format(LocMan::Get("UI_EXPIRES_IN"), {"2h 0m 0s"}));
  EXPECT_EQ(owned.color(), engine::Color(SaveManager::Colors::COLOR_TEAM_BLUE));
  EXPECT_FALSE(stats.items[0]->activeSelf());
  // Moves the clock to the very moment of expiry. No time left already counts as expired, and the
  // jump passes over the last ten seconds, so the label is still blue.
  now = now + engine::TimeSpan::FromHours(2);
  driver.Frames(1);
  EXPECT_EQ(ui.LabelText("Details/lblOwned"), LocMan::Get("UI_EXPIRED_2"));
  EXPECT_EQ(owned.color(), engine::Color(SaveManager::Colors::COLOR_TEAM_BLUE));

  // A pickup: the health it restores in row 0 only.
  Show(StoreScreenView::ITEMS);
  Select("medkit");
  // The rows are switched on and off and not made anew, so the stats reference taken at the start
  // remains usable through the view changes.
  EXPECT_TRUE(stats.items[0]->activeSelf());
  for (std::size_t i = 1; i < 6; ++i) EXPECT_FALSE(stats.items[i]->activeSelf()) << i;
  // The player owns two medkits, yet this line stays hidden for a pickup. The amount is shown on
  // its card.
  EXPECT_FALSE(ui.IsShown("Details/lblOwned"));

  ASSERT_TRUE(ui.Click("CharacterWindow/btnHint"));
  EXPECT_TRUE(ui.IsShown("PopupHint"));
}

TEST_F(EquipPanelTest, HeadWearIsWornWhereTheCharactersPlacementSays) {
  // Soldier is both active and unlocked, so the panel opens on that model wearing the equipped
  // boonie.
  SaveCharacters({{false, true}, {true, false}, {false, false}});
  Open();
  // Fetches the object anew on each call, because the panel replaces it when the item or the
  // character changes.
  const auto worn = [&]() -> engine::GameObject* { return equip->currentEquipObj.Get(); };
  // Checks the worn object against the placement row for this character and item: the named parent
  // inside the shown model, the local position and the scale. Its ASSERTs leave only the lambda,
  // so the test goes on after a failure here.
  const auto placed = [&](CharType type, const char* id) {
    const auto row = PlayerCharacter::FindPlacement(type, id);
    ASSERT_TRUE(row);
    ASSERT_NE(worn(), nullptr);
    ASSERT_NE(worn()->transform().parent(), nullptr);
    EXPECT_EQ(worn()->transform().parent()->gameObject().name(), row->ParentTransform);
    EXPECT_TRUE(worn()->transform().IsChildOf(equip->GetActiveCharacterModel()->transform()));
    EXPECT_EQ(worn()->transform().localPosition(), row->Position);
    EXPECT_EQ(worn()->transform().localScale(), row->Scale);
    EXPECT_TRUE(worn()->activeInHierarchy());
    EXPECT_NE(worn()->GetComponent<CustomizationPart>(), nullptr);
  };
  placed(CharType::Soldier, "Boonie");
  EXPECT_EQ(Copies("Boonie"), 1);

  // Glasses put on the face are shown on whichever character is on show.
  Show(StoreScreenView::CUSTOMIZATION);
  // Selecting the card is enough to clear its flag as new. The glasses are not put on until the
  // face slot is clicked.
  Select("Aviator");
  EXPECT_FALSE(menu->CurrentPlayer->Customization.Find([](const BaseItem& i) { return i.ID == "Aviator"; })
                   ->IsRecentlyUnlocked)
      << "a customisation item looked at is no longer new either";
  ASSERT_TRUE(ui.Click("SlotItems/cellFace/btnSlot"));
  driver.Seconds(0.5f);
  placed(CharType::Soldier, "Aviator");
  ASSERT_TRUE(ui.Click("CharacterWindow/btnNextCharacter"));
  // The glasses must move to the new character's model and take the placement meant for that
  // character, not keep the one used on Soldier.
  driver.Frames(2);
  ASSERT_EQ(equip->currentCharacter->Type, CharType::Survivalist);
  placed(CharType::Survivalist, "Aviator");
  driver.Frames(3);
  EXPECT_EQ(Copies("Aviator"), 1) << "one copy, kept while nothing changes";
  // The panel holds one worn object at a time, so the boonie's copy has to be gone and not just
  // hidden.
  EXPECT_EQ(Copies("Boonie"), 0);
}

TEST_F(EquipPanelTest, HeadWearWithoutAPlacementIsNotWornAtAll) {
  auto halo = Custom("Halo", CustomizationInfo::CustomItem::EYEWEAR);
  halo->IsEquipped = true;
  halo->EquipSlot = HUDSlot::CUSTOMIZATION_FACE;
  // Replaces the list the fixture's constructor stored, so Halo is the only customisation item.
  // This has to come before the menu starts.
  TitleData::Set("customization", *EncryptedList::Serialize({halo}));
  StartMenu(3.0f);
  UIStore& panel = *menu->EquipCharacter;
  // Gives the panel a model with the item's name to copy from. It goes in between the start of the
  // menu and the opening of the panel, which is why Open is not used here.
  engine::GameObject& model = engine::GameObject::Create("Halo", &panel.WeaponAnchor->transform());
  model.SetActive(false);
  menu->ShowHideCharacter();
  equip = &panel;
  driver.Seconds(1.5f);
  engine::GameObject* worn = equip->currentEquipObj.Get();
  ASSERT_NE(worn, nullptr);
  // With no placement row there is nowhere to attach the copy, so it stays switched off under the
  // anchor, and a warning names the item.
  EXPECT_FALSE(worn->activeSelf()) << "not left floating beside the character";
  EXPECT_EQ(worn->transform().parent(), &equip->WeaponAnchor->transform());
  EXPECT_TRUE(driver.logs().Contains(engine::LogLevel::Warning, "no placement of Halo"));
  driver.Frames(3);
  // The hidden copy is kept as the current object. If the panel dropped it, each frame would make
  // another copy and log the warning again.
  EXPECT_EQ(equip->currentEquipObj.Get(), worn) << "nor made again every frame";
  EXPECT_EQ(Copies("Halo"), 1);
}

TEST_F(EquipPanelTest, FindsTheLockIconAndTheSelectedItemInAList) {
  Open();
  UIStoreItem* card = Card("Baretta92");
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(UIStore::FindLockIcon(card->gameObject()), card->lockIcon.Get());
  // The details area has no lock icon, and the search answers that with null.
  EXPECT_EQ(UIStore::FindLockIcon(menu->CharacterWindow->transform().Find("Details")->gameObject()), nullptr);
  ItemList items;
  // Returns the selected item from the given list and fills items with that whole list, here all
  // nine inventory entries, including the ones this view does not show.
  const ItemPtr item = equip->GetCurrentItem(menu->CurrentPlayer->Inventory, items);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->ID, "Baretta92");
  EXPECT_EQ(items.size(), 9u);
  // The selected pistol is not a customisation item, so the result is null, but items is filled
  // all the same. It holds 3 entries and not 12, so the earlier content is replaced and not added
  // to.
  EXPECT_EQ(equip->GetCurrentItem(menu->CurrentPlayer->Customization, items), nullptr);
  EXPECT_EQ(items.size(), 3u);
}

}  // namespace
}  // namespace menu_test
