/*
 * Builds single widgets by hand below a bare UI root and checks them without the menu scene: the
 * tab bar, the badges, the loading spinner, the back button's countdown and the locale label.
 * Widgets that read their set-up when they are enabled are put together on an inactive object and
 * switched on afterwards. The developer panel needs a player, so its test runs the whole menu
 * through MenuFixture. Which of its two tests is compiled depends on NDEBUG.
 */
#include "tests/frontend/MenuFixture.h"

#include "content/scenes/UiKit.h"
#include "engine/Transform.h"
#include "frontend/UILoadingCircle.h"
#include "frontend/UILoadingPanel.h"
#include "frontend/UILocaleWidget.h"
#include "frontend/UINotification.h"
#include "frontend/UINotificationRibbons.h"
#include "frontend/UITab.h"
#include "frontend/UITabManager.h"
#include "ui/UILabel.h"

namespace menu_test {
namespace {

// The driver is a member and is therefore made before the constructor body resets the application
// and fetches the root.
class MenuWidgetsTest : public ::testing::Test {
 protected:
  MenuWidgetsTest() {
    engine::Application::Reset();
    root = &UiKit::Root();
  }
  ~MenuWidgetsTest() override { engine::Application::Reset(); }

  // The caption is created before the UITab is added, so it is there whenever the tab looks for
  // its label.
  UITab& Tab(engine::GameObject& bar, const std::string& name) {
    engine::GameObject& object = UiKit::Button(bar, name, "");
    UiKit::Label(object, "lblTab", "Caption");
    return object.AddComponent<UITab>();
  }

  engine::TestDriver driver;
  ui::UiDriver ui{driver};
  engine::GameObject* root = nullptr;
};

TEST_F(MenuWidgetsTest, ATabBarManagesEachNameOnceAndAppendsToTheFirstCaption) {
  // Created inactive: the bar gathers its tabs when it is activated, and by then they must all be
  // in place.
  engine::GameObject& barObject = UiKit::Empty(*root, "bar", false);
  UITabManager& bar = barObject.AddComponent<UITabManager>();
  EXPECT_EQ(bar.GetTabByID("btnTabFriends"), nullptr) << "nothing before the tabs are gathered";
  UITab& first = Tab(barObject, "btnTabFriends");
  // A second tab under a name already used. The bar keeps the first one, so three tab objects give
  // two managed tabs.
  Tab(barObject, "btnTabFriends");
  UITab& pending = Tab(barObject, "btnTabPending");
  std::vector<int> views;
  MenuServices::Current().showFriendsList = [&](int view) { views.push_back(view); };
  barObject.SetActive(true);
  ASSERT_TRUE(bar.tabs);
  EXPECT_EQ(bar.tabs->size(), 2u);
  EXPECT_EQ(bar.GetTabByID("btnTabFriends"), &first);

  ASSERT_TRUE(ui.Click("bar/btnTabPending"));
  EXPECT_TRUE(pending.IsActive);
  EXPECT_FALSE(first.IsActive);
  EXPECT_EQ(pending.lbl->fontSize(), bar.PressedFontSize);
  // If the active tab reacted to this click, a second 1 would be added to the recorded views.
  ASSERT_TRUE(ui.Click("bar/btnTabPending"));
  EXPECT_EQ(views, std::vector<int>{1}) << "clicking the active tab does nothing";

  first.AppendTextToTab(" (3)");
  // The text is added to the original caption and not to the last result, which would give
  // "Caption (3) (4)". A changing count can thus be set again and again.
  first.AppendTextToTab(" (4)");
  EXPECT_EQ(first.lbl->text(), "Caption (4)");
  // This tab has no flag sprite; the call has to accept that.
  first.SetCountryFlag("pl");
  EXPECT_FALSE(first.countryFlag);
}

TEST_F(MenuWidgetsTest, BadgesHideForNoCount) {
  UINotificationRibbons& ribbons = UiKit::Empty(*root, "ribbons").AddComponent<UINotificationRibbons>();
  // The notification sits on the badge, but it is the badge's parent that is shown and hidden.
  engine::GameObject& ribbon = UiKit::Empty(*root, "ribbon");
  engine::GameObject& badge = UiKit::Empty(ribbon, "badge");
  UINotification& notification = badge.AddComponent<UINotification>();
  notification.lblNotification = UiKit::Label(badge, "lbl");
  ribbons.Chat = notification;
  // Zero and negative counts both hide the ribbon. The last pair checks that it comes back after
  // having been hidden.
  for (const auto& [count, shown] : {std::pair{3, true}, std::pair{0, false}, std::pair{-2, false}, std::pair{1, true}}) {
    UINotificationRibbons::SetNotification(ribbons.Chat, count);
    EXPECT_EQ(ribbon.activeSelf(), shown) << count;
    if (shown) {
      EXPECT_EQ(ui.LabelText("ribbon/badge/lbl"), std::to_string(count));
    }
  }
}

TEST_F(MenuWidgetsTest, ATimedSpinnerHideNeverHidesALaterShowing) {
  UILoadingCircle& spinner = *UiKit::LoadingCircle(*root).GetComponent<UILoadingCircle>();
  driver.Frames(1);
  // This hide is due after 1 s. The new showing comes at 0.5 s and the check at 1.5 s, well past
  // the old deadline.
  spinner.ShowTimed(1.0f);
  driver.Seconds(0.5f);
  spinner.ShowMini();
  driver.Seconds(1.0f);
  EXPECT_TRUE(UILoadingCircle::IsActive) << "the new showing cancelled the timed hide";
  spinner.HideTimed(0.5f);
  driver.Seconds(0.7f);
  EXPECT_FALSE(UILoadingCircle::IsActive);
}

TEST_F(MenuWidgetsTest, TheBackButtonCountdownReachesZero) {
  engine::GameObject& object = UiKit::Empty(*root, "LoadingPanel");
  UILoadingPanel& panel = object.AddComponent<UILoadingPanel>();
  engine::GameObject& container = UiKit::Empty(object, "container");
  panel.container = container;
  panel.lblStatus = UiKit::Label(container, "lblStatus");
  engine::GameObject& back = UiKit::Empty(container, "btnBack", false);
  panel.btnBack = back;
  // Both countdown fields are set before SetBackButton, so the countdown finds its start value and
  // its flag.
  panel.WaitCnt = 3;
  panel.WaitCountdown = true;
  panel.SetStatus("Searching");
  panel.SetBackButton("Back in ", true);
  driver.Seconds(0.5f);
  EXPECT_EQ(panel.lblStatus->text(), "Searching") << "the first tick comes a second later";
  // The ticks come at 1, 2 and 3 s and the checks at 1.5, 2.5 and 3.5 s, half a second away from
  // any tick. The text shows the count before it is lowered, so "Back in 1" goes with a WaitCnt of
  // 0.
  for (const char* shown : {"Back in 3", "Back in 2"}) {
    driver.Seconds(1.0f);
    EXPECT_EQ(panel.lblStatus->text(), shown);
    EXPECT_TRUE(panel.WaitCountdown);
    EXPECT_FALSE(back.activeSelf());
  }
  driver.Seconds(1.0f);
  EXPECT_EQ(panel.lblStatus->text(), "Back in 1");
  EXPECT_FALSE(panel.WaitCountdown);
  EXPECT_EQ(panel.WaitCnt, 0);
  EXPECT_TRUE(back.activeSelf()) << "the back button takes its final state";
}

using DeveloperPanelTest = MenuFixture;

#ifndef NDEBUG
TEST_F(DeveloperPanelTest, TheDebugBuildsPanelGrantsToTheMenusPlayer) {
  TutorialDone();
  StartMenu(3.0f);
  driver.Find("DebugPanel")->SetActive(true);
  const int before = pushes;
  ASSERT_TRUE(ui.Click("DebugPanel/btnAddGold"));
  ASSERT_TRUE(ui.Click("DebugPanel/btnAddCash"));
  ASSERT_TRUE(ui.Click("DebugPanel/btnXPAdd"));
  driver.Seconds(0.5f);
  EXPECT_EQ(menu->CurrentPlayer->Geld, 1100);
  EXPECT_EQ(menu->CurrentPlayer->Cash, 8000 + 2500000);
  EXPECT_EQ(menu->CurrentPlayer->LVL, 3);
  EXPECT_EQ(ui.LabelText("Header/lblGeld"), "1,100");
  // No exact number is expected, because saves asked for close together are merged into fewer
  // pushes.
  EXPECT_GT(pushes, before);
  // A copy of the text, taken before the level rises, to compare with the label afterwards.
  const std::string header = *ui.LabelText("Header/rankModule/lblLVL");
  ASSERT_TRUE(ui.Click("DebugPanel/btnLVLAdd"));
  EXPECT_EQ(menu->CurrentPlayer->LVL, 4);
  EXPECT_EQ(*ui.LabelText("Header/rankModule/lblLVL"), header) << "the level rises in memory only";
}
#else
TEST_F(DeveloperPanelTest, ReleaseBuildsHaveNoDeveloperPanel) {
  StartMenu(0.5f);
  EXPECT_EQ(driver.Find("DebugPanel"), nullptr);
}
#endif

TEST_F(MenuWidgetsTest, ALocaleWidgetFillsItsLabelWithTheTrimmedKeysText) {
  // MenuFixture registers the content for its tests; this fixture does not, so it is done here
  // before the texts are looked up.
  RegisterContent();
  struct Case {
    const char* key;
    bool allCaps;
    bool firstLetterCap;
    const char* text;
  };
  // The first key has spaces around it, which are trimmed before the lookup. With both flags set
  // the first-letter form wins: "Zombies", not "ZOMBIES".
  for (const Case& c : {Case{" UI_MSG_ZOMBIES ", false, false, "zombies"}, Case{"UI_MSG_ZOMBIES", true, false, "ZOMBIES"},
                        Case{"UI_MSG_ZOMBIES", false, true, "Zombies"}, Case{"UI_MSG_ZOMBIES", true, true, "Zombies"}}) {
    ui::UILabel& label = UiKit::Label(*root, "lblLocale", "before");
    // The label is switched off while the widget is added, so that the key and the flags are set
    // before the widget is first enabled.
    label.gameObject().SetActive(false);
    UILocaleWidget& widget = label.gameObject().AddComponent<UILocaleWidget>();
    widget.key = c.key;
    widget.allCaps = c.allCaps;
    widget.firstLetterCap = c.firstLetterCap;
    label.gameObject().SetActive(true);
    driver.Frames(1);
    EXPECT_EQ(label.text(), c.text) << c.key << c.allCaps << c.firstLetterCap;
  }
  // Without a key the label keeps its text.
  ui::UILabel& label = UiKit::Label(*root, "lblNoKey", "kept");
  label.gameObject().AddComponent<UILocaleWidget>();
  driver.Frames(1);
  EXPECT_EQ(label.text(), "kept");
}

}  // namespace
}  // namespace menu_test
