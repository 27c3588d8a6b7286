/*
 * Covers the shop's cards, buttons, labels and list panel, from single setters up to clicks and
 * drags that reach a store. A shared fixture builds cards with the child names the card component
 * searches for, and two derived fixtures add a wired button and a panel with a scroll view and
 * grid. Clicks are sent as engine messages and observed at the far end: in a recording store, in
 * the audio records or in a game hook. List cases also move time forward, because the grid is
 * rearranged with a delay after filling.
 */
#include "core/items/CoinType.h"
#include "core/GameHooks.h"
#include "core/text/LocMan.h"
#include "core/save/SaveManager.h"
#include "core/widgets/StoreButton.h"
#include "core/widgets/StoreLabel.h"
#include "core/widgets/StoreView.h"
#include "core/widgets/UIBaseStore.h"
#include "core/widgets/UIStoreItem.h"
#include "engine/Culture.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/TestDriver.h"
#include "engine/Transform.h"
#include "engine/audio/AudioManager.h"
#include "ui/UIDragScrollView.h"
#include "ui/UIGrid.h"
#include "ui/UILabel.h"
#include "ui/UIPanel.h"
#include "ui/UIScrollView.h"
#include "ui/UISprite.h"
#include "ui/UITools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::GameObject;
using Colors = SaveManager::Colors;

// Notes what a card asks of its store and does nothing else. Selections are kept in order with
// repeats, so a click handled twice would show up as two entries. The pointers are not owned and
// must not be followed once a card is destroyed.
class RecordingStore : public StoreView {
 public:
  std::vector<UIStoreItem*> selected;
  int movingSounds = 0;
  void SetSelected(UIStoreItem* card) override { selected.push_back(card); }
  void PlayMovingSound() override { ++movingSounds; }
};

class StoreWidgetsTest : public ::testing::Test {
 protected:
  engine::TestDriver driver;

  StoreWidgetsTest() {
    engine::Culture::SetCurrent(engine::Culture::EnUS());
    LocMan::RegisterResource();
    // The click case looks for this group name in the audio records.
    engine::AudioManager::RegisterGroup({"ShotgunUIClick", {{"click", 0.1f}}});
  }

  static GameObject& Child(GameObject& parent, const std::string& name) {
    return GameObject::Create(name, &parent.transform());
  }
  template <class W>
  static W& Widget(GameObject& parent, const std::string& name) {
    return Child(parent, name).AddComponent<W>();
  }

  // A card with the children the card template has; the time icon sits one level deeper, where
  // only the search by name finds it.
  UIStoreItem& MakeCard(bool withAmount = true) {
    GameObject& card = GameObject::Create("Card");
    // The label has to sit below the lock sprite, because the card takes the label's parent as its
    // lock icon.
    Widget<ui::UILabel>(Widget<ui::UISprite>(card, "lock").gameObject(), "lblRequiredLVL");
    Widget<ui::UILabel>(card, "lblItemName");
    if (withAmount) Widget<ui::UILabel>(card, "lblAmount");
    Widget<ui::UISprite>(Child(card, "frame"), "sprTime");
    Widget<ui::UISprite>(card, "sprEquipped");
    Widget<ui::UISprite>(card, "sprHighlight");
    Widget<ui::UISprite>(card, "icon");
    Widget<ui::UILabel>(Widget<ui::UISprite>(card, "sprRibbon").gameObject(), "lblNew");
    // The component is added last, so the children exist by the time it looks them up.
    return card.AddComponent<UIStoreItem>();
  }
  // A widget that was not found counts as not shown. Just the object's own flag is read, so a
  // hidden parent makes no difference.
  static bool Shown(const engine::Component* widget) { return widget && widget->gameObject().activeSelf(); }
};

TEST_F(StoreWidgetsTest, TheAmountShowsAsTimesTheNumberOrEmptyAndAlwaysHidesTheTimeIcon) {
  UIStoreItem& card = MakeCard();
  struct Case {
    int amount;
    const char* text;
  };
  for (const Case c : {Case{5, "x5"}, Case{1234, "x1234"}, Case{0, ""}, Case{-3, ""}}) {
    SCOPED_TRACE(c.amount);
    // The card is first put into the time state, with blue text and a visible icon. SetAmount has
    // to hide the icon in each case, but turns the text white just for 5 and 1234; for 0 and -3
    // the blue remains.
    card.SetTime("1h 0m 0s");
    card.SetTimeIcon(true);
    card.SetAmount(c.amount);
    EXPECT_EQ(card.lblAmount->text(), c.text);
    EXPECT_FALSE(Shown(card.sprTime.Get()));
    EXPECT_EQ(card.lblAmount->color(), c.amount > 0 ? Colors::COLOR_WHITE : Colors::COLOR_TEAM_BLUE)
        << "an empty amount leaves the colour";
  }
  // Unlike SetAmount(0), which empties the text, this writes a visible "x0" in white.
  card.SetAmountEmpty();
  EXPECT_EQ(card.lblAmount->text(), "x0");
  EXPECT_EQ(card.lblAmount->color(), Colors::COLOR_WHITE);
}

TEST_F(StoreWidgetsTest, EveryLookUpHidesTheEquippedMarkSoItIsSetLast) {
  UIStoreItem& card = MakeCard();
  // The mark is set before the name here and after it below. The name setter looks the widgets up
  // again and clears the mark, so callers that fill a card must call SetEquipped after the other
  // setters.
  card.SetEquipped(true);
  card.SetItemName("AS VAL");
  EXPECT_FALSE(Shown(card.sprEquipped.Get()));
  card.SetItemName("AS VAL");
  card.SetEquipped(true);
  EXPECT_TRUE(Shown(card.sprEquipped.Get()));
  card.SetHighlight(true);
  EXPECT_TRUE(Shown(card.sprEquipped.Get())) << "the highlight looks nothing up";
  EXPECT_TRUE(Shown(card.sprHighlight.Get()));
}

TEST_F(StoreWidgetsTest, TheLockShowsTheRequiredLevelAndTheCardWidgetsAreFoundByPathOrName) {
  UIStoreItem& card = MakeCard();
  card.Lock(12);
  ASSERT_TRUE(card.lockIcon);
  EXPECT_EQ(card.lockIcon->name(), "lock") << "the lock icon is the required-level label's parent";
  EXPECT_TRUE(Shown(card.lockIcon.Get()));
  EXPECT_EQ(card.lblReqLVL->text(), "12");
  // A required level of 0 means no lock, so the icon goes away without a call to Unlock.
  card.Lock(0);
  EXPECT_FALSE(Shown(card.lockIcon.Get()));
  // The card is locked again first, so that Unlock has a visible icon to hide.
  card.Lock(3);
  card.Unlock();
  EXPECT_FALSE(Shown(card.lockIcon.Get()));

  ASSERT_TRUE(card.sprTime) << "found below another child by its name";
  card.SetItemType(true);
  EXPECT_EQ(card.sprTime->spriteName(), "167");
  EXPECT_EQ(card.lblAmount->color(), Colors::COLOR_TEAM_BLUE);
  card.SetAmmoType();
  EXPECT_EQ(card.sprTime->spriteName(), "ammo_ui");
  EXPECT_TRUE(Shown(card.sprTime.Get()));
  card.SetIcon("AS_VAL", 200, 90);
  EXPECT_EQ(card.itemIcon->spriteName(), "AS_VAL");
  EXPECT_EQ(card.itemIcon->width(), 200);
  card.SetRibbon("NEW", true);
  EXPECT_TRUE(Shown(card.sprRibbon.Get()));
  EXPECT_EQ(card.lblRibbon->text(), "NEW");
  card.SetRewardLabel("+500", Colors::COLOR_CASH);
  EXPECT_EQ(card.lblItemName->color(), Colors::COLOR_CASH);
}

TEST_F(StoreWidgetsTest, ACardWithoutAnAmountLabelIgnoresTheAmountSetters) {
  UIStoreItem& card = MakeCard(false);
  // The icon is switched on before the setters run, so that the check at the end can tell it was
  // left alone.
  card.SetTimeIcon(true);
  card.SetAmount(4);
  card.SetAmountEmpty();
  card.SetTime("5m");
  card.SetRewardLabel("x2");
  // The gold given here must not reach the item name either, which is still white below.
  card.SetRewardLabel("x2", Colors::COLOR_GOLD);
  EXPECT_TRUE(Shown(card.sprTime.Get()));
  EXPECT_FALSE(card.lblAmount);
  EXPECT_EQ(card.lblItemName->color(), Colors::COLOR_WHITE);
}

TEST_F(StoreWidgetsTest, AClickSelectsTheCardInItsStoreAndAListDragPlaysTheStoresSound) {
  UIStoreItem& lone = MakeCard();
  driver.logs().Clear();
  // This card was never given a store through Init, so the click ends in a warning and plays no
  // sound.
  lone.gameObject().SendMessage("OnClick");
  EXPECT_TRUE(driver.logs().Contains(engine::LogLevel::Warning, "Store is null!"));
  EXPECT_TRUE(engine::AudioManager::Records().empty());

  GameObject& list = GameObject::Create("ScrollView");
  list.AddComponent<ui::UIPanel>();
  ui::UIScrollView& scroll = list.AddComponent<ui::UIScrollView>();
  RecordingStore& store = GameObject::Create("Store").AddComponent<RecordingStore>();
  UIStoreItem& card = MakeCard();
  // The card goes below the scroll view before Init, since its drag handler belongs on the list
  // that holds it.
  card.transform().SetParent(&list.transform());
  card.gameObject().AddComponent<ui::UIDragScrollView>();
  card.Init(store, nullptr);
  driver.Frames(1);

  card.gameObject().SendMessage("OnClick");
  ASSERT_EQ(store.selected.size(), 1u);
  EXPECT_EQ(store.selected.front(), &card);
  const auto records = engine::AudioManager::Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records.front().group, "ShotgunUIClick");
  EXPECT_FLOAT_EQ(records.front().volume, 0.9f);

  // Raising the list's event directly takes the place of a real drag; the card's handler passes it
  // on to the store.
  scroll.onDragStarted.Invoke();
  EXPECT_EQ(store.movingSounds, 1);
  // Immediate destruction finishes before the next line, so the second event already runs without
  // the card. A handler left behind would be called for a card that no longer exists.
  engine::DestroyImmediate(card.gameObject());
  scroll.onDragStarted.Invoke();
  EXPECT_EQ(store.movingSounds, 1) << "a removed card takes its handler along";
  EXPECT_TRUE(scroll.onDragStarted.empty());
}

class StoreButtonTest : public StoreWidgetsTest {
 protected:
  // MakeButton runs while the members are being initialised. That works because the base fixture,
  // with its driver, is complete by then and the function uses no member of this class.
  StoreButton& button = MakeButton();

  StoreButton& MakeButton() {
    GameObject& b = GameObject::Create("btnBuy");
    StoreButton& sb = b.AddComponent<StoreButton>();
    sb.LblAmount = &Widget<ui::UILabel>(b, "lblAmount");
    sb.LblPrice = &Widget<ui::UILabel>(b, "lblPrice");
    sb.LblEquip = &Widget<ui::UILabel>(b, "lblEquip");
    sb.LblReqLvl = &Widget<ui::UILabel>(b, "lblReqLvl");
    sb.LblUpgradeTimer = &Widget<ui::UILabel>(b, "lblUpgradeTimer");
    sb.sprCoin = &Widget<ui::UISprite>(b, "sprCoin");
    sb.sprItemIcon = &Widget<ui::UISprite>(b, "sprItemIcon");
    sb.cashLockedObject = &Child(b, "cashLocked");
    sb.uprgadeTimerObj = &Child(b, "upgradeTimer");
    return sb;
  }
};

TEST_F(StoreButtonTest, PricesAndAmountsShowWithTheCulturesGroupSeparator) {
  button.SetPriceLabel(1234567);
  button.SetAmountLabel(1234567);
  EXPECT_EQ(button.LblPrice->text(), "1,234,567");
  EXPECT_EQ(button.LblAmount->text(), "1,234,567");
  button.SetAmountLabel("x", 1500);
  EXPECT_EQ(button.LblAmount->text(), "x1,500");
  // The switch affects the next call: the same number now gets dots, so the separator is not
  // remembered from the first price.
  engine::Culture::SetCurrent(*engine::Culture::Find("de-DE"));
  button.SetPriceLabel(1234567);
  EXPECT_EQ(button.LblPrice->text(), "1.234.567");
  button.SetPriceLabel(0);
  EXPECT_EQ(button.LblPrice->text(), "0");
}

TEST_F(StoreButtonTest, TheCurrencyPicksCoinAndPriceColourAndAnyOtherValueChangesNothing) {
  button.SetCurrencyType(CoinType::GOLD);
  EXPECT_EQ(button.sprCoin->spriteName(), "gold_bar");
  EXPECT_EQ(button.LblPrice->color(), Colors::COLOR_GOLD);
  // The value is neither GOLD nor CASH. Gold was set just before, so a fallback to cash or to an
  // empty sprite would be visible.
  button.SetCurrencyType(static_cast<CoinType>(7));
  EXPECT_EQ(button.sprCoin->spriteName(), "gold_bar");
  EXPECT_EQ(button.LblPrice->color(), Colors::COLOR_GOLD);
  button.SetCurrencyType(CoinType::CASH);
  EXPECT_EQ(button.sprCoin->spriteName(), "cash");
  EXPECT_EQ(button.LblPrice->color(), Colors::COLOR_CASH);

  button.SetButtonType(true);
  EXPECT_EQ(button.sprItemIcon->spriteName(), "167");
  EXPECT_EQ(button.LblAmount->color(), Colors::COLOR_TEAM_BLUE);
  button.SetButtonType(false);
  EXPECT_EQ(button.sprItemIcon->spriteName(), "158");
  EXPECT_EQ(button.LblAmount->color(), Colors::COLOR_WHITE);
}

TEST_F(StoreButtonTest, LevelLockUpgradeCountdownAndEquipText) {
  // The countdown is shown first so that the level lock has something to hide: a button locked by
  // level does not show its upgrade time as well.
  button.SetUpgradeTimeRemaining("0h 5m 0s");
  EXPECT_TRUE(button.uprgadeTimerObj->activeSelf());
  EXPECT_EQ(button.LblUpgradeTimer->text(), "0h 5m 0s");
  button.LevelLock(7);
  EXPECT_TRUE(button.LvlLocked);
  EXPECT_TRUE(button.cashLockedObject->activeSelf());
  EXPECT_FALSE(button.uprgadeTimerObj->activeSelf());
  EXPECT_EQ(button.LblReqLvl->text(), "7");
  button.LevelUnlock();
  EXPECT_FALSE(button.LvlLocked);
  EXPECT_FALSE(button.cashLockedObject->activeSelf());

  button.SetEquipped(true);
  EXPECT_EQ(button.LblEquip->text(), "") << "only an equip button names its state";
  // The same call as above now writes text, because the type is checked at the time SetEquipped
  // runs.
  button.ButtonType = TransactionType::EQUIP;
  button.SetEquipped(true);
  EXPECT_EQ(button.LblEquip->text(), LocMan::Get("UI_EQUIPPED"));
  button.SetEquipped(false);
  EXPECT_EQ(button.LblEquip->text(), LocMan::Get("UI_EQUIP"));
}

TEST_F(StoreButtonTest, AClickGoesToTheStoresTransactionWithTheButtonOnItsCard) {
  UIStoreItem& card = MakeCard();
  // The button must be below the card for Parent() to find it. The hook receives the button
  // itself, and the transaction can reach the item from there.
  button.transform().SetParent(&card.transform());
  StoreButton* clicked = nullptr;
  GameHooks::Current().storeButtonClicked = [&](StoreButton& b) { clicked = &b; };
  button.gameObject().SendMessage("OnClick");
  ASSERT_EQ(clicked, &button);
  EXPECT_EQ(clicked->Parent(), &card);
}

TEST_F(StoreWidgetsTest, AStoreLabelFindsItsLabelAndShowsWhatItIsGiven) {
  GameObject& holder = GameObject::Create("lblOwned");
  GameObject& inner = Child(holder, "text");
  ui::UILabel& label = inner.AddComponent<ui::UILabel>();
  // Added after the inner label exists, and with no frame in between: the label below the holder
  // is found as soon as the component is added.
  StoreLabel& owned = holder.AddComponent<StoreLabel>();
  EXPECT_EQ(owned.label.Get(), &label);
  owned.Deaktivierung();
  // The number is written without a group separator, unlike on the store button. The holder was
  // hidden just before, which separates the two overloads: a number leaves it hidden, while a
  // string shows it again.
  owned.SetLabelText(1500);
  EXPECT_EQ(label.text(), "1500");
  EXPECT_FALSE(holder.activeSelf()) << "a number leaves the visibility";
  owned.SetLabelText(std::string("x3"));
  EXPECT_TRUE(holder.activeSelf());
  owned.SetColor(Colors::COLOR_RED);
  EXPECT_EQ(label.color(), Colors::COLOR_RED);
}

// A list panel over a scroll view and a vertical grid; its template row comes from a registered
// template so that rows can be copied from it.
class TestPanel : public UIBaseStore {
 public:
  // Runs a whole fill in the order the panel needs: BeforeAdd, one AddItem per row, then AfterAdd.
  // A row that AddItem fails to make is skipped, so the result can be shorter than count. The
  // returned pointers are not owned.
  std::vector<GameObject*> Fill(int count) {
    std::vector<GameObject*> rows;
    BeforeAdd();
    for (int i = 0; i < count; ++i)
      if (GameObject* row = AddItem()) {
        row->SetName("row" + std::to_string(i));
        rows.push_back(row);
      }
    AfterAdd();
    return rows;
  }
};

class ListPanelTest : public StoreWidgetsTest {
 protected:
  TestPanel* panel = nullptr;
  ui::UIGrid* grid = nullptr;
  int repositions = 0;

  ListPanelTest() {
    engine::Resources::RegisterTemplate("TestListRow", [](GameObject& row) {
      row.AddComponent<ui::UISprite>().SetDimensions(100, 40);
      row.AddComponent<ui::UIDragScrollView>();
    });
    // The tree is panel, scroll view, grid. It has to be complete before the panel component is
    // added, because the panel looks for its grid when it is enabled.
    GameObject& p = GameObject::Create("FriendsPanel");
    GameObject& scroll = Child(p, "ScrollView");
    scroll.AddComponent<ui::UIPanel>();
    scroll.AddComponent<ui::UIScrollView>();
    grid = &Widget<ui::UIGrid>(scroll, "Grid");
    grid->arrangement = ui::UIGrid::Arrangement::Vertical;
    grid->cellHeight = 50;
    GameObject* row = ui::UITools::AddChild(p, "TestListRow");
    row->SetActive(false);
    panel = &p.AddComponent<TestPanel>();
    panel->baseItem = row;
    driver.Frames(1);
    // The counter is attached after the first frame, so that a rearrangement during start-up is
    // not counted.
    grid->onReposition.Add([this] { ++repositions; });
  }
};

TEST_F(ListPanelTest, FillingPutsRowsInTheGridInOrderAndRecentresAfterTheDelay) {
  EXPECT_TRUE(panel->IsActive);
  EXPECT_EQ(panel->grid.Get(), grid) << "found on enable";
  const std::vector<GameObject*> rows = panel->Fill(3);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(grid->transform().childCount(), 3) << "the template left the grid";
  EXPECT_EQ(panel->baseItem->transform().parent(), nullptr);
  EXPECT_FALSE(panel->baseItem->activeSelf());

  // The grid must be untouched after 0.3 s and rearranged once by 0.45 s, which leaves the delay
  // somewhere between the two.
  driver.Seconds(0.3f);
  EXPECT_EQ(repositions, 0);
  driver.Seconds(0.15f);
  EXPECT_EQ(repositions, 1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(grid->transform().GetChild(i)->gameObject().name(), "row" + std::to_string(i));
    // With a cell height of 50 the three rows stand at 0, -50 and -100.
    EXPECT_FLOAT_EQ(rows[static_cast<std::size_t>(i)]->transform().localPosition().y, -50.0f * i);
  }

  panel->Fill(0);
  EXPECT_FALSE(panel->baseItem->activeSelf()) << "an empty list hides the template";
  driver.Seconds(0.45f);
  EXPECT_EQ(repositions, 2) << "and still recentres";
}

TEST_F(ListPanelTest, AnInactivePanelDoesNotRecentreAndAPanelWithoutFadeSaysSo) {
  panel->gameObject().SetActive(false);
  EXPECT_FALSE(panel->IsActive);
  // The wait below is five times the delay asked for, so a recentring that had been started would
  // have happened by then.
  panel->RecenterGrid(0.1f);
  driver.Seconds(0.5f);
  EXPECT_EQ(repositions, 0);

  driver.logs().Clear();
  // The panel was built without a fade, and the error names the object so that it can be found in
  // the scene.
  panel->AlphaTweenPanel();
  EXPECT_TRUE(driver.logs().Contains(engine::LogLevel::Error, "FriendsPanel panel not found!"));
}

}  // namespace
