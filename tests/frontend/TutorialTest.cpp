/*
 * Walks the guided tutorial from the first menu start through a mission and the store to its end,
 * then checks its restart, swipe detection, saved steps and widget lifting one by one. Each step
 * is awaited by its ID, the highlighted button is clicked as a player would, and the saved step is
 * compared at the points where the scene changes. While a step is active its button may sit in the
 * tutorial's own layer, so several checks confirm that it returned to its old parent. The mission
 * itself is not played: its start is recorded and its progress is reported by hand.
 */
#include "tests/frontend/MenuFixture.h"

#include "content/TitleDataBuilder.h"
#include "content/scenes/UiKit.h"
#include "store/StoreHooks.h"
#include "store/StoreStartup.h"
#include "store/UIStore.h"
#include "engine/Transform.h"
#include "frontend/PopupSlotItem.h"
#include "missions/MissionMenuHooks.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

namespace menu_test {
namespace {

using Tazmir::Tutorial::TUTORIAL_MESSAGES;

// Booked by hand before the store steps, because the test never plays the mission that would pay
// it.
constexpr int kFirstMissionCash = 1360;

class TutorialTest : public MenuFixture {
 protected:
  TutorialTest() {
    // The shipped catalogue and starting purse, and the store's own hooks as the game's start-up
    // installs them: the tutorial's store steps run through the real store screen.
    std::string error;
    const auto title = TitleDataBuilder::Assemble(TitleDataBuilder::DefaultFolder(), error);
    EXPECT_TRUE(title) << error;
    if (title)
      for (const auto& [key, value] : *title) TitleData::Set(key, value);
    // Starting from the hooks already set keeps those that the store does not fill in.
    RecordHooks::Hooks hooks = RecordHooks::Get();
    // The store is looked up at each call rather than once, because the menu pointer changes with
    // every scene load and is null before the first.
    StoreHooks::Fill(hooks, [this] { return menu ? menu->MainStore.Get() : nullptr; });
    RecordHooks::Set(std::move(hooks));
    StoreStartup::Install();
  }

  // Gives null when the item is not in the inventory or is not a weapon.
  std::shared_ptr<const WeaponInfo> Weapon(const std::string& id) const {
    return std::dynamic_pointer_cast<const WeaponInfo>(
        menu->CurrentPlayer->Inventory.Find([&](const BaseItem& i) { return i.ID == id; }));
  }

  // Waits for the step to be presented.
  void Presented(TutorialID id) {
    // On a timeout the message names both the awaited step and the one the tutorial stopped at.
    // The assertion ends only this helper, so the test goes on to its next line.
    ASSERT_TRUE(driver.RunUntil([&] { return tutorial->CurrentStep() && tutorial->CurrentStep()->ID == id; }, 6.0f))
        << "waiting for " << ToName(id) << ", at "
        << (tutorial->CurrentStep() ? ToName(tutorial->CurrentStep()->ID) : "none");
  }

  void Click(const std::string& name) { ASSERT_TRUE(ui.Click(name)) << name; }

  // The store's purchase confirmation, as the player answers it.
  void Confirm() {
    ASSERT_TRUE(ui.IsShown("PopupConfirm"));
    Click("PopupConfirm/btnPositive");
    driver.Frames(3);
    EXPECT_FALSE(ui.IsShown("PopupConfirm"));
  }

  // Tells whether a button can be used in its normal place: present, switched on, enabled and
  // under the named parent. The parent check matters because a button still lifted into the
  // tutorial's layer could be clickable and yet be in the wrong place.
  bool Usable(const std::string& path, const std::string& parent) {
    engine::GameObject* object = driver.Find(path);
    if (!object || !object->activeSelf()) return false;
    const engine::Transform* up = object->transform().parent();
    const ui::UIButton* button = object->GetComponent<ui::UIButton>();
    return up && up->gameObject().name() == parent && button && button->isEnabled();
  }

};

TEST_F(TutorialTest, TheGuidedTutorialRunsFromTheFirstStartToItsEnd) {
  StartMenu(2.4f);
  // The mission's own scene stays out of the menu's tutorial: its start is only recorded.
  std::vector<std::string> missions;
  MissionMenuHooks::Current().loadMission = [&](const std::string& scene, const std::string&, const std::string&) {
    missions.push_back(scene);
  };
  Presented(TutorialID::IN_MENU_INTRO_PLOT);
  EXPECT_TRUE(ui.IsShown("TutorialMsg"));
  EXPECT_EQ(ui.LabelText("TutorialMsg/lblMessage"), std::string(TUTORIAL_MESSAGES::PLOT_INTRO_MENU_1));
  driver.Seconds(3.3f);
  EXPECT_EQ(ui.LabelText("TutorialMsg/lblMessage"), std::string(TUTORIAL_MESSAGES::PLOT_INTRO_MENU_2));
  Presented(TutorialID::IN_MENU_BEGIN_MISSION);
  // The highlighted button is moved into the tutorial's layer while its step is active.
  EXPECT_EQ(driver.Find("btnMissionKill")->transform().parent()->gameObject().name(), "TutorialLayer");
  EXPECT_TRUE(ui.IsShown("sprArrow"));
  Click("btnMissionKill");
  driver.Frames(1);
  // Finishes the panel's animation at once, so that the check does not depend on how far it has
  // got.
  ui.SettleTweens();
  EXPECT_TRUE(ui.IsShown("PreBattlePanel"));
  Presented(TutorialID::IN_MENU_FIGHT);
  Click("btnFight");
  // The step to resume is saved on the click, before any mission scene runs, so that the mission
  // can pick up from it.
  EXPECT_EQ(SaveManager::GetString(Keys::CUR_TUTORIAL_STEP, ""), "IN_GAME_INTRO");
  EXPECT_EQ(missions, std::vector<std::string>{"Hospital_1"});

  // The mission's part, as the mission scene reports it.
  tutorial->ContinueTutorial();
  Presented(TutorialID::IN_GAME_INTRO);
  Presented(TutorialID::IN_GAME_SWIPE_SCREEN);
  // The swipe crosses the zero mark: from 5 to 350 is 15 degrees one way, and from 5 to 25 is 20
  // degrees the other way. Plain subtraction would make the first one 345.
  tutorial->SetInitialRotation(0, 5, 0);
  tutorial->currentRot = {0, 350, 0};
  tutorial->CheckRotationDifference();
  tutorial->currentRot = {0, 25, 0};
  tutorial->CheckRotationDifference();
  Presented(TutorialID::IN_GAME_SHOOT);
  UITutorialManager::Report(TutorialID::IN_GAME_RELOAD);
  EXPECT_EQ(tutorial->CurrentStep()->ID, TutorialID::IN_GAME_SHOOT) << "another step's report is ignored";
  UITutorialManager::Report(TutorialID::IN_GAME_SHOOT);
  Presented(TutorialID::IN_GAME_RELOAD);
  UITutorialManager::Report(TutorialID::IN_GAME_RELOAD);
  Presented(TutorialID::IN_GAME_BUY_AMMO);
  UITutorialManager::Report(TutorialID::IN_GAME_BUY_AMMO);
  Presented(TutorialID::IN_GAME_KILL_ALL_OUTRO);
  // Gives the closing message time to run out, after which the step saved is the first one of the
  // store part.
  driver.Seconds(2.2f);
  EXPECT_EQ(SaveManager::GetString(Keys::CUR_TUTORIAL_STEP, ""), "IN_MENU_CLICK_STORE_BTN");
  EXPECT_TRUE(UITutorialManager::CheckPartStore());

  // Back in the menu: the store part, on the store screen the menu ships.
  ASSERT_TRUE(driver.LoadScene("MainMenu"));
  // The scene load replaces the managers, so all three pointers are fetched again before the next
  // step is awaited.
  menu = MenuManager::Instance();
  popups = PopupManager::Instance();
  tutorial = UITutorialManager::Instance();
  engine::GameObject& store = *driver.Find("StoreWindow");
  Presented(TutorialID::IN_MENU_CLICK_STORE_BTN);
  // What the tutorial's mission paid, which the menu's part spends (the main job's road books
  // this much for it): the starting purse alone buys the rifle and nothing more.
  menu->CurrentPlayer->AddCoinToInstance(CoinType::CASH, kFirstMissionCash);
  menu->SaveStats();
  driver.Frames(2);
  // Read after the mission's pay has been saved, so the later difference is the price of the rifle
  // alone.
  const long long cashBefore = SaveManager::GetInt(Keys::CASH, 0);
  Click("btnStore");
  EXPECT_TRUE(ui.IsShown("StoreWindow"));
  Presented(TutorialID::IN_MENU_SCROLL_TO_WEAPON);
  EXPECT_TRUE(Usable("footerButtons/btnStore", "footerButtons")) << "the store button is back in its place";
  // The tutorial brings the rifle's card to the middle; the player picks it, and its details
  // showing end the step.
  driver.Seconds(1.0f);
  Click("StoreWindow/scrollView/grid/AS_VAL");
  Presented(TutorialID::IN_MENU_UNLOCK_BUY);
  ASSERT_EQ(menu->MainStore->GetCurrentItem()->ID, "AS_VAL");
  Click("btnBuyCash");
  Presented(TutorialID::IN_MENU_CONFIRM_BUY);
  // The confirmation's button is itself the highlighted target here, so it is found in the
  // tutorial's layer and not under its window.
  Click("TutorialLayer/btnPositive");
  Presented(TutorialID::IN_MENU_CLICK_EQUIP);
  // Keeps the rifle's record as it is before ammunition is bought, for the comparison further
  // down.
  const auto rifle = Weapon("AS_VAL");
  ASSERT_NE(rifle, nullptr);
  EXPECT_FALSE(rifle->IsLocked) << "the purchase went through the store";
  EXPECT_EQ(SaveManager::GetInt(Keys::CASH, 0), cashBefore - rifle->UnlockPriceCash);
  // Either the button is back under its window or the window has closed; both leave the next
  // confirmation usable.
  EXPECT_TRUE(Usable("PopupManager/PopupConfirm/btnPositive", "PopupConfirm") ||
              !driver.Find("PopupConfirm")->activeSelf());
  Click("btnEquip");
  Presented(TutorialID::IN_MENU_CLICK_SLOT);
  EXPECT_TRUE(ui.IsShown("PopupEquip"));
  Click("slotWeapon1/btnSlot");
  Presented(TutorialID::IN_MENU_CLICK_OK_EQUIP_WINDOW);
  EXPECT_EQ(driver.Find("slotWeapon1")->GetComponent<PopupSlotItem>()->CurrentItemID, "AS_VAL");
  Click("btnEquipPositive");
  Presented(TutorialID::IN_MENU_CLICK_BUY_AMMO);
  EXPECT_TRUE(Usable("StoreWindow/buttons/btnEquip", "buttons") || Usable("StoreWindow/btnEquip", "StoreWindow"))
      << "the equip button is back in its place";
  Click("btnBuyAmmo");
  Presented(TutorialID::IN_MENU_CLICK_SWITCH_TO_ITEMS);
  // Clicking the buy button has already moved the tutorial on, so this confirmation is not
  // highlighted and its button is found under its own window.
  Confirm();
  // The inventory is asked again for the current record, while the earlier pointer still shows the
  // ammunition from before the purchase.
  EXPECT_GT(Weapon("AS_VAL")->Ammo, rifle->Ammo) << "the ammunition was bought";
  Click("btnTabItems");
  // The items' own first card is the grenade's: the view opens on it, which ends the scroll.
  Presented(TutorialID::IN_MENU_UNLOCK_BUY);
  EXPECT_TRUE(driver.RunUntil([&] { return menu->MainStore->CurrentView() == StoreScreenView::ITEMS; }, 2.0f));
  ASSERT_EQ(menu->MainStore->GetCurrentItem()->ID, "frag_grenade");
  const int grenades = Owned("frag_grenade");
  Click("btnBuyGold");
  Presented(TutorialID::IN_MENU_CLICK_EQUIP);
  Confirm();
  EXPECT_GT(Owned("frag_grenade"), grenades) << "the grenades were bought";
  Click("btnEquip");
  Presented(TutorialID::IN_MENU_CLICK_SLOT);
  Click("slotItem2/btnSlot");
  Presented(TutorialID::IN_MENU_CLICK_OK_EQUIP_WINDOW);
  Click("btnEquipPositive");
  Presented(TutorialID::IN_MENU_CLICK_BACK);
  Click("btnCloseStore");
  EXPECT_FALSE(store.activeSelf());
  Presented(TutorialID::IN_MENU_BEGIN_MISSION);
  Click("btnMissionKill");
  Presented(TutorialID::IN_MENU_FIGHT);
  Click("btnFight");
  // Only the step is saved at this point; the finished mark stays unset until the tutorial's
  // quests are done.
  EXPECT_EQ(SaveManager::GetString(Keys::CUR_TUTORIAL_STEP, ""), "FINISH_TUTORIAL");
  EXPECT_FALSE(SaveManager::GetBool(Keys::TUT_FINISHED, false));
  EXPECT_TRUE(Usable("footerButtons/btnStore", "footerButtons"));
  EXPECT_TRUE(Usable("PopupManager/PopupConfirm/btnPositive", "PopupConfirm"));

  // After the second mission the finished tutorial quests end the tutorial at the next start.
  TutorialQuestsFinished();
  ASSERT_TRUE(driver.LoadScene("MainMenu"));
  tutorial = UITutorialManager::Instance();
  driver.Seconds(2.5f);
  EXPECT_TRUE(tutorial->tutFinished);
  EXPECT_TRUE(SaveManager::GetBool(Keys::TUT_FINISHED, false));
  EXPECT_FALSE(SaveManager::HasKey(Keys::CUR_TUTORIAL_STEP));
  EXPECT_NE(std::find(events.begin(), events.end(), "TutorialFinished"), events.end());
  EXPECT_EQ(tutorial->CurrentStep(), nullptr);
}

TEST_F(TutorialTest, ARestartFromTheSettingsResetsOnlyTheTutorial) {
  StartMenu(2.4f);
  Presented(TutorialID::IN_MENU_INTRO_PLOT);
  // Pretends that the player had got as far as the store part, so that the restart has both a
  // saved step and a part mark to remove.
  SaveManager::SetString(Keys::CUR_TUTORIAL_STEP, "IN_MENU_CLICK_STORE_BTN");
  SaveManager::SetBool(Keys::TUT_PART_STORE, true);
  const long long gold = SaveManager::GetInt(Keys::GOLD, 0);
  menu->CurrentPlayer->AddCoinToInstance(CoinType::GOLD, 50);
  menu->SaveStats();
  // Lets pushes caused by saving the stats go out first, so that the count taken next covers only
  // the reset.
  driver.Seconds(0.5f);
  const int before = pushes;
  Click("btnRestartTutorial");
  EXPECT_FALSE(SaveManager::HasKey(Keys::CUR_TUTORIAL_STEP));
  EXPECT_FALSE(UITutorialManager::CheckPartStore());
  EXPECT_EQ(SaveManager::GetInt(Keys::GOLD, 0), gold + 50) << "the player's own data stays";
  EXPECT_FALSE(SaveManager::HasKey(Keys::QUESTS)) << "the quest progress went with the tutorial";
  EXPECT_EQ(pushes, before) << "no record is pushed by the reset";
  EXPECT_EQ(tutorial->CurrentStep()->ID, TutorialID::IN_MENU_INTRO_PLOT);
  EXPECT_TRUE(ui.IsShown("TutorialMsg"));
}

TEST_F(TutorialTest, TheSwipeIsMatchedBothWaysWhereverItStarts) {
  struct Case {
    float start, first, second;
    bool matched;
  };
  // A match needs a turn to each side of the start, in either order. From 355, a turn to 10 is 15
  // degrees up across zero and 335 is 20 degrees down, so it counts. From 90, both 110 and 120 lie
  // on the same side, so the last case must stay unmatched.
  for (const Case& c : {Case{90, 110, 70, true}, Case{90, 70, 110, true}, Case{5, 350, 25, true},
                        Case{355, 10, 335, true}, Case{90, 110, 120, false}}) {
    UITutorialManager& t = engine::GameObject::Create("t").AddComponent<UITutorialManager>();
    Tazmir::Tutorial::TutorialItem swipe;
    swipe.ID = TutorialID::IN_GAME_SWIPE_SCREEN;
    // The step is set directly on a manager without a menu. A completed swipe ends it, which
    // leaves no current step, and that is what the comparison below reads.
    t.currentStep = swipe;
    t.SetInitialRotation(0, c.start, 0);
    t.currentRot = {0, c.first, 0};
    t.CheckRotationDifference();
    t.currentRot = {0, c.second, 0};
    t.CheckRotationDifference();
    EXPECT_EQ(t.CurrentStep() == nullptr, c.matched) << c.start << " -> " << c.first << ", " << c.second;
  }
}

TEST_F(TutorialTest, SavedStepsResumeCaseInsensitivelyOrAtTheirPart) {
  UITutorialManager& t = engine::GameObject::Create("t").AddComponent<UITutorialManager>();
  t.tutman = std::make_unique<Tazmir::Tutorial::TutorialManager>();
  SaveManager::SetString(Keys::CUR_TUTORIAL_STEP, "in_game_intro");
  EXPECT_EQ(t.GetLastStepIndex(), 4);
  // With an unknown step name the mark for the store part decides, and the tutorial resumes at
  // that part's first step.
  SaveManager::SetString(Keys::CUR_TUTORIAL_STEP, "garbage");
  SaveManager::SetBool(Keys::TUT_PART_STORE, true);
  t.ContinueTutorial();
  driver.Seconds(0.3f);
  ASSERT_NE(t.CurrentStep(), nullptr) << "an unreadable step does not stall the tutorial";
  EXPECT_EQ(t.CurrentStep()->ID, TutorialID::IN_MENU_CLICK_STORE_BTN);

  // While the tutorial is disabled, finishing it must not save the finished mark.
  t.DISABLE_TUT = true;
  t.FinishTutorial();
  EXPECT_FALSE(SaveManager::GetBool(Keys::TUT_FINISHED, false));
  // A hint name that is not known leaves nothing behind, so asking for it later still gives false.
  t.SetHintShown("NO_SUCH_HINT");
  EXPECT_FALSE(UITutorialManager::WasHintShown("NO_SUCH_HINT"));
  t.SetHintShown("MSG_TUT_EQUIP");
  EXPECT_TRUE(UITutorialManager::WasHintShown("MSG_TUT_EQUIP"));
}

// The lift starts at 300, which puts the target's own sprite at 299, the child sprite at 308 and
// the label at 309. The label thus stays above the sprite although it was created first, and both
// children lie above the target.
TEST(WidgetDepthTest, ALiftCountsDepthsFromItsStart) {
  engine::TestDriver driver;
  engine::GameObject& root = UiKit::Root();
  engine::GameObject& target = UiKit::Empty(root, "target");
  target.AddComponent<ui::UISprite>();
  UiKit::Label(target, "label");
  UiKit::Empty(target, "sprite").AddComponent<ui::UISprite>();
  engine::GameObject& layer = UiKit::Empty(root, "layer");
  Tazmir::Tutorial::WidgetDepth lift(target, 300);
  lift.SetDepth(layer.transform());
  EXPECT_EQ(target.GetComponent<ui::UISprite>()->depth(), 299);
  EXPECT_EQ(driver.Find("target/label")->GetComponent<ui::UILabel>()->depth(), 309);
  EXPECT_EQ(driver.Find("sprite")->GetComponent<ui::UISprite>()->depth(), 308);
  EXPECT_EQ(target.transform().parent(), &layer.transform());
  // Undoes both parts of the lift: the target returns to its old parent and its sprite to depth 0.
  lift.ResetChildren();
  EXPECT_EQ(target.transform().parent(), &root.transform());
  EXPECT_EQ(target.GetComponent<ui::UISprite>()->depth(), 0);
}

}  // namespace
}  // namespace menu_test
