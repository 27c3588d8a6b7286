/*
 * Checks the popup manager's notice and connection windows, and the loading spinner, through
 * clicks and frames simulated by a test driver. The fixture builds the objects by hand under a
 * fresh UI root instead of loading a scene. The tests then call the manager or spinner directly
 * and read the result back from the UI, the log or the application's quit flag. That flag outlives
 * a single test, so the application is reset both before and after each one.
 */
#include <gtest/gtest.h>

#include "backend/CloudManager.h"
#include "content/scenes/UiKit.h"
#include "core/text/LocMan.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/TestDriver.h"
#include "frontend/PopupButton.h"
#include "frontend/PopupManager.h"
#include "frontend/PopupWindow.h"
#include "frontend/UILoadingCircle.h"
#include "ui/UiDriver.h"

namespace {

// A popup manager with its notice and connection windows, as the scenes build them.
class PopupTest : public ::testing::Test {
 protected:
  PopupTest() {
    engine::Application::Reset();
    root = &UiKit::Root();
    engine::GameObject& object = UiKit::Empty(*root, "PopupManager");
    popups = &object.AddComponent<PopupManager>();
    popups->PopupNotice = UiKit::Window(object, "PopupNotice", false);
    popups->ConnectionNotice = UiKit::Window(object, "ConnectionNotice", true);
  }
  ~PopupTest() override { engine::Application::Reset(); }

  // The UI driver holds on to this driver, so it must be declared after it. Both exist before the
  // constructor body builds any object.
  engine::TestDriver driver;
  ui::UiDriver ui{driver};
  engine::GameObject* root = nullptr;
  PopupManager* popups = nullptr;
};

TEST_F(PopupTest, ANoticeShowsItsOkOnlyWhenAskedAndOkCloses) {
  popups->ShowPopupNotice(PopupType::NOTICE, "message", "title", false);
  EXPECT_TRUE(ui.IsShown("PopupNotice"));
  EXPECT_FALSE(ui.IsShown("PopupNotice/btnPositive"));
  EXPECT_EQ(ui.LabelText("PopupNotice/lblMessage"), "message");

  // The window is still open from the first call, so this also covers showing it again with the
  // other setting.
  popups->ShowPopupNotice(PopupType::NOTICE, "again", "title", true);
  ASSERT_TRUE(ui.IsShown("PopupNotice/btnPositive"));
  EXPECT_EQ(ui.LabelText("PopupNotice/btnPositive/Label"), LocMan::Get("UI_OK"));
  ASSERT_TRUE(ui.Click("PopupNotice/btnPositive"));
  EXPECT_FALSE(ui.IsShown("PopupNotice"));
  EXPECT_FALSE(engine::Application::quitRequested());
}

TEST_F(PopupTest, TheConnectionNoticeRetriesOrQuits) {
  int retries = 0;
  popups->ShowPopupConnectionNotice(PopupType::NOTICE_CONNECTION_ERROR, "m", "t", true, [&] { ++retries; });
  EXPECT_EQ(ui.LabelText("ConnectionNotice/btnNegative/Label"), LocMan::Get("UI_BTN_EXIT_GAME"));
  ASSERT_TRUE(ui.Click("ConnectionNotice/btnPositive"));
  EXPECT_EQ(retries, 1);
  EXPECT_FALSE(ui.IsShown("ConnectionNotice"));

  popups->ShowPopupConnectionNotice(PopupType::NOTICE_CONNECTION_ERROR, "m", "t", true, nullptr);
  ASSERT_TRUE(ui.Click("ConnectionNotice/btnPositive")) << "a retry without an action only closes";
  // The same counter is used again: quitting must leave it at 1, which shows that the exit button
  // does not run the retry action.
  popups->ShowPopupConnectionNotice(PopupType::NOTICE_CONNECTION_ERROR, "m", "t", true, [&] { ++retries; });
  ASSERT_TRUE(ui.Click("ConnectionNotice/btnNegative"));
  EXPECT_EQ(retries, 1);
  EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(PopupTest, AnUnsetWindowIsLoggedAndNothingOpens) {
  // With both references empty, each call must log its own error and return, even when the retry
  // action is null as well.
  popups->PopupNotice.Reset();
  popups->ConnectionNotice.Reset();
  popups->ShowPopupNotice(PopupType::NOTICE, "m", "t", true);
  popups->ShowPopupConnectionNotice(PopupType::NOTICE_CONNECTION_ERROR, "m", "t", true, nullptr);
  EXPECT_TRUE(driver.logs().Contains(engine::LogLevel::Error, "PopupNotice is null"));
  EXPECT_TRUE(driver.logs().Contains(engine::LogLevel::Error, "ConnectionNotice is null"));
  EXPECT_FALSE(ui.IsShown("PopupNotice"));
}

TEST_F(PopupTest, TheSpinnerShowsItsSmallFormAndHides) {
  UILoadingCircle& spinner = *UiKit::LoadingCircle(*root).GetComponent<UILoadingCircle>();
  driver.Frames(1);
  EXPECT_FALSE(ui.IsShown("LoadingCircle/mini"));
  spinner.ShowMini();
  // The flag belongs to the class, not to this spinner, so other code can ask without a reference
  // to it.
  EXPECT_TRUE(UILoadingCircle::IsActive);
  EXPECT_TRUE(ui.IsShown("LoadingCircle/mini"));
  EXPECT_FALSE(ui.IsShown("LoadingCircle/container"));
  spinner.Hide();
  EXPECT_FALSE(UILoadingCircle::IsActive);
  EXPECT_FALSE(ui.IsShown("LoadingCircle/mini"));
}

}  // namespace
