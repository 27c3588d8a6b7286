/*
 * Opens the menu's popups through PopupManager, presses their buttons and checks both the texts
 * shown and the operation that follows. The fixture replaces the services behind the popups with
 * handlers that append a word to one list. A test can then compare which operations ran, with what
 * arguments and in what order, and a cancelled popup shows by its absence. The handlers are
 * installed in the constructor, before a test starts the menu.
 */
#include "tests/frontend/MenuFixture.h"

#include "core/player/PlayerCharacter.h"
#include "missions/MissionMenuHooks.h"
#include "engine/Time.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace menu_test {
namespace {

class PopupKindsTest : public MenuFixture {
 protected:
  PopupKindsTest() {
    TutorialDone();
    MenuServices& s = services();
    // The screen's numeric value is the index, so each store view has its own entry in the overlay
    // array.
    s.setStoreOverlay = [this](StoreScreen screen, bool covered) { overlay[static_cast<int>(screen)] = covered; };
    s.completePurchase = [this](const PendingPurchase& p) { calls.push_back("buy " + p.Item->ID + " " + std::to_string(p.Price)); };
    s.beginUpgradeTimer = [this](CoinType, const BaseItem& item, engine::Transform*) { calls.push_back("upgrade " + item.ID); };
    // One fixed price for whatever item and coin are asked for, so a popup showing 1,500 must have
    // taken it from this service.
    s.upgradePrice = [](const BaseItem&, CoinType) { return 1500; };
    s.completeCharacterUnlock = [this](const PlayerCharacter&) { calls.push_back("unlock"); };
    s.rejoinLastRoom = [this] { calls.push_back("rejoin"); };
    s.exitToMainMenu = [this] { calls.push_back("menu"); };
    // The flag picks the word, so a failed mission can be told from one that simply ended.
    s.invokeMissionEnd = [this](bool failed) { calls.push_back(failed ? "failed" : "ended"); };
    s.selectNoWeapon = [this] { calls.push_back("unarmed"); };
  }

  // Reads the inventory of the menu's player, so it can be used only after StartMenu has run long
  // enough for the record to exist.
  std::shared_ptr<BaseItem> Item(const std::string& id) {
    return menu->CurrentPlayer->Inventory.Find([&](const BaseItem& i) { return i.ID == id; });
  }

  std::vector<std::string> calls;
  bool overlay[2] = {false, false};
};

TEST_F(PopupKindsTest, StoreConfirmationsCarryOutTheirOperation) {
  StartMenu(3.0f);
  popups->ShowPopupConfirmBuy(PopupType::CONFIRM_BUY, CoinType::GOLD, true, Item("AS_VAL"), 1200, nullptr);
  EXPECT_TRUE(overlay[0] && overlay[1]) << "a popup in the menu covers both store views";
  EXPECT_EQ(ui.LabelText("PopupConfirm/lblTitle"), LocMan::Get("UI_TITLE_CONF_BUY"));
  EXPECT_EQ(ui.LabelText("PopupConfirm/lblMessage"), "Do you want to buy AS VAL?");
  EXPECT_EQ(ui.LabelText("PopupConfirm/lblPrice"), "1,200");
  EXPECT_EQ(ui.LabelText("PopupConfirm/btnPositive/Label"), LocMan::Get("UI_BUY"));
  EXPECT_EQ(ui.LabelText("PopupConfirm/btnNegative/Label"), LocMan::Get("UI_CANCEL"));
  ASSERT_TRUE(ui.Click("PopupConfirm/btnPositive"));
  EXPECT_FALSE(ui.IsShown("PopupConfirm"));
  // Closing the popup uncovers both store views again.
  EXPECT_FALSE(overlay[0] || overlay[1]);

  // An amount of 10 with no duration puts "x10" in the place where a limited item shows its time.
  popups->ShowPopupConfirmBuy(PopupType::CONFIRM_BUY, CoinType::CASH, nullptr, Item("medkit"), 300,
                              engine::TimeSpan::Zero(), 10, false);
  EXPECT_EQ(ui.LabelText("PopupConfirm/lblTime"), "x10");
  EXPECT_EQ(driver.Find("PopupConfirm/sprTime")->GetComponent<ui::UISprite>()->spriteName(), "158");
  ASSERT_TRUE(ui.Click("PopupConfirm/btnPositive"));
  // The reverse case: a duration of two days and an amount of 0 give "2 days".
  popups->ShowPopupConfirmBuy(PopupType::CONFIRM_BUY, CoinType::CASH, nullptr, Item("goggles"), 300,
                              engine::TimeSpan(2, 0, 0, 0), 0, false);
  EXPECT_EQ(ui.LabelText("PopupConfirm/lblTime"), "2 days");
  // This purchase is cancelled, so the goggles must be missing from the list at the end.
  ASSERT_TRUE(ui.Click("PopupConfirm/btnNegative")) << "cancel";

  // No price is passed in; the popup asks the service for it.
  popups->ShowPopupConfirmUpgrade(PopupType::CONFIRM_UPGRADE, CoinType::GOLD, Item("AS_VAL"), nullptr);
  EXPECT_EQ(ui.LabelText("PopupConfirm/lblPrice"), "1,500");
  EXPECT_EQ(driver.Find("PopupConfirm/sprCoin")->GetComponent<ui::UISprite>()->spriteName(), "cash");
  ASSERT_TRUE(ui.Click("PopupConfirm/btnPositive"));

  auto character = std::make_shared<PlayerCharacter>();
  character->UnlockPriceGold = 40;
  // The price shown is the character's own gold price, 40, and does not come from an argument.
  popups->ShowPopupUnlock(PopupType::CONFIRM_UNLOCK, "Unlock", "Unlock the survivalist?", character);
  EXPECT_EQ(ui.LabelText("PopupUnlockSlot/lblPrice"), "40");
  EXPECT_EQ(ui.LabelText("PopupUnlockSlot/btnPositive/Label"), LocMan::Get("UI_CONFIRM_UNLOCK"));
  ASSERT_TRUE(ui.Click("PopupUnlockSlot/btnPositive"));

  // Four confirmations in the order they were pressed. Comparing the whole list also proves that
  // none of them ran twice.
  EXPECT_EQ(calls, (std::vector<std::string>{"buy AS_VAL 1200", "buy medkit 300", "upgrade AS_VAL", "unlock"}));
}

TEST_F(PopupKindsTest, LeavingAGameGoesWhereItWasLeftFrom) {
  StartMenu(3.0f);
  popups->ShowPopupConfirmExit(PopupType::CONFIRM_EXIT, true);
  EXPECT_EQ(ui.LabelText("PopupExit/lblMessage"), LocMan::Get("UI_MSG_EXIT"));
  ASSERT_TRUE(ui.Click("PopupExit/btnPositive")) << "the positive button cancels";
  EXPECT_TRUE(calls.empty());
  // The popup is opened again because the press above closed it, and the list is still empty at
  // this point.
  popups->ShowPopupConfirmExit(PopupType::CONFIRM_EXIT, true);
  ASSERT_TRUE(ui.Click("PopupExit/btnNegative"));
  // The flag tells where the game is left from. With true the negative button gives "menu"; with
  // false it puts the weapon away and then ends the mission as failed, in that order.
  popups->ShowPopupConfirmExit(PopupType::CONFIRM_EXIT, false);
  ASSERT_TRUE(ui.Click("PopupExit/btnNegative"));
  EXPECT_EQ(calls, (std::vector<std::string>{"menu", "unarmed", "failed"}));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
}

TEST_F(PopupKindsTest, ConnectionNoticesRetryAndReconnect) {
  StartMenu(3.0f);
  int retries = 0;
  // The last argument is run when the positive button is pressed.
  popups->ShowPopupConnectionNotice(PopupType::NOTICE_CONNECTION_ERROR, "lost", "Error", false, [&] { ++retries; });
  EXPECT_EQ(ui.LabelText("ConnectionNotice/btnNegative/Label"), LocMan::Get("UI_BTN_EXIT_TO_MAIN_MENU"));
  ASSERT_TRUE(ui.Click("ConnectionNotice/btnPositive"));
  EXPECT_EQ(retries, 1);
  // Here there is no callback, and the exit flag before it is false, so the negative button must
  // not ask the application to quit.
  popups->ShowPopupConnectionNotice(PopupType::NOTICE_CONNECTION_ERROR, "lost", "Error", false, nullptr);
  ASSERT_TRUE(ui.Click("ConnectionNotice/btnNegative")) << "in the menu without the exit flag it only closes";
  EXPECT_FALSE(engine::Application::quitRequested());
  // The reconnect kind needs no callback: its positive button goes to the rejoin service. The list
  // below holds that one entry, so neither notice before it reached a recorded service.
  popups->ShowPopupConnectionNotice(PopupType::RECONNECT_POPUP, "rejoin?", "DISCONNECTED", false, nullptr);
  EXPECT_EQ(ui.LabelText("ConnectionNotice/btnPositive/Label"), LocMan::Get("UI_BTN_RETRY"));
  ASSERT_TRUE(ui.Click("ConnectionNotice/btnPositive"));
  EXPECT_EQ(calls, std::vector<std::string>{"rejoin"});
}

TEST_F(PopupKindsTest, NoticesHintsAndLevelRequirements) {
  StartMenu(3.0f);
  // The level replaces the {0} in the message.
  popups->ShowPopupLevelReq(PopupType::LVL_REQUIRED, "Reach level {0} first", 12);
  EXPECT_EQ(ui.LabelText("PopupNotice/lblMessage"), "Reach level 12 first");
  EXPECT_EQ(ui.LabelText("PopupNotice/lblTitle"), LocMan::Get("UI_TITLE_LVL_REQ"));
  popups->ShowPopupHint("MSG_TUT_EQUIP");
  EXPECT_EQ(ui.LabelText("PopupHint/lblMessage"), LocMan::Get("MSG_TUT_EQUIP"));
  ASSERT_TRUE(ui.Click("PopupHint/btnPositive"));
  // The text key also identifies the hint. The second check shows that remembering one hint does
  // not mark another.
  EXPECT_TRUE(UITutorialManager::WasHintShown("MSG_TUT_EQUIP"));
  EXPECT_FALSE(UITutorialManager::WasHintShown("MSG_TUT_MULTI"));
  // The window is taken away on purpose. A hint that was already shown is dropped before the
  // window is needed, so no error is logged.
  popups->PopupHint.Reset();
  popups->ShowPopupHint("MSG_TUT_EQUIP");
  EXPECT_FALSE(driver.logs().Contains(engine::LogLevel::Error, "PopupHint"));
  // The hook that missions use for a failed save ends in the same notice window, with the error
  // title.
  MissionMenuHooks::Current().showSaveFailed();
  EXPECT_EQ(ui.LabelText("PopupNotice/lblMessage"), LocMan::Get("UI_MSG_SAVE_FAILED"));
  EXPECT_EQ(ui.LabelText("PopupNotice/lblTitle"), LocMan::Get("UI_TITLE_ERROR"));
  // The same removal for a popup that does have to open: it logs an error naming the empty
  // reference instead of crashing.
  popups->PopupExit.Reset();
  popups->ShowPopupConfirmExit(PopupType::CONFIRM_EXIT, true);
  EXPECT_TRUE(driver.logs().Contains(engine::LogLevel::Error, "PopupExit is null"));
}

TEST_F(PopupKindsTest, TheEquipWindowShowsTheSlotsAndEquipsIntoThem) {
  StartMenu(3.0f);
  StoreScreenView view = StoreScreenView::ITEMS;
  std::string selected = "knife";
  // The handlers hold the local variables by reference, so the popup sees a new view or selection
  // as soon as the test or a click changes it.
  services().storeView = [&](StoreScreen) { return std::optional<StoreScreenView>(view); };
  services().showStoreView = [&](StoreScreen, StoreScreenView shown) { view = shown; };
  services().selectedEquipItem = [&](StoreScreen) { return Item(selected); };
  popups->ShowPopupEquip(PopupType::EQUIP_PANEL_WEAPONS);
  driver.Frames(3);
  EXPECT_TRUE(ui.IsShown("PopupEquip/WeaponsWindow"));
  EXPECT_FALSE(ui.IsShown("PopupEquip/ItemWindow"));
  EXPECT_EQ(ui.LabelText("slotWeapon2/EquipItem/lblItemName"), LocMan::Get("UI_EMPTY"));

  ASSERT_TRUE(ui.Click("slotWeapon2/btnSlot"));
  driver.Frames(3);
  EXPECT_EQ(view, StoreScreenView::WEAPONS) << "a weapon slot switches the view and equips nothing";
  EXPECT_FALSE(ui.IsShown("PopupNotice"));
  // The view now matches the slot, so this second click tries to equip. The knife is a melee
  // weapon and a firearm slot refuses it with a notice.
  ASSERT_TRUE(ui.Click("slotWeapon2/btnSlot"));
  driver.Frames(3);
  EXPECT_TRUE(ui.IsShown("PopupNotice"));
  EXPECT_EQ(ui.LabelText("PopupNotice/lblMessage"), LocMan::Get("UI_CANNOT_INTO_FIREARM"));
  // The notice is closed before the test goes on to use the slots below it.
  ASSERT_TRUE(ui.Click("PopupNotice/btnPositive"));

  selected = "AS_VAL";
  ASSERT_TRUE(ui.Click("slotWeapon2/btnSlot"));
  driver.Frames(3);
  EXPECT_EQ(ui.LabelText("slotWeapon2/EquipItem/lblItemName"), "AS VAL");
  // Checked in the inventory as well as on the label, since the label alone would not show that
  // the item was really equipped.
  EXPECT_EQ(UserInfo::GetEquippedBySlot(menu->CurrentPlayer->Inventory, HUDSlot::WEAPON_SECOND)->ID, "AS_VAL");
  // The melee slot also takes two clicks here before it answers. The rifle is still selected, so
  // the slot refuses it with its own message.
  ASSERT_TRUE(ui.Click("slotMelee/btnSlot"));
  driver.Frames(3);
  ASSERT_TRUE(ui.Click("slotMelee/btnSlot"));
  driver.Frames(3);
  EXPECT_EQ(ui.LabelText("PopupNotice/lblMessage"), LocMan::Get("UI_CANNOT_INTO_MELEE"));
}

}  // namespace
}  // namespace menu_test
