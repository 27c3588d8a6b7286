/*
 * Plays the results popup frame by frame and checks how its labels count up, pause and react to
 * clicks. Most tests open the popup through the fixture, which loads a small test scene and hands
 * the window a queue of counters; one goes through the mission controller's hook instead. Two
 * clocks matter here: the pause before a label follows game time, while the counting itself
 * advances once a frame. The complete button appears only when the whole queue is done.
 */
#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/scenes/UiKit.h"
#include "core/save/SaveManager.h"
#include "core/save/SaveManagerConstants.h"
#include "core/text/LocMan.h"
#include "engine/Application.h"
#include "engine/Culture.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/TestDriver.h"
#include "engine/Time.h"
#include "frontend/MenuServices.h"
#include "content/scenes/ResultsWindow.h"
#include "frontend/PopupManager.h"
#include "frontend/PopupWindow.h"
#include "missions/GameManager.h"
#include "missions/MissionMenuHooks.h"
#include "ui/UIBoxCollider.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"
#include "ui/UiDriver.h"

#include <deque>
#include <string>
#include <vector>

namespace {

using Counter = PopupWindow::IntCounter;

constexpr std::string_view kScene = "ResultsTestScene";

// The results window as the gameplay scene carries it: headline, side icons, VIP marks, the
// five value labels and the complete button, on a window that takes clicks.
void BuildResultsScene(engine::Scene&) {
  engine::GameObject& root = UiKit::Root();
  BuildResultsWindow(UiKit::Empty(root, "PopupManager").AddComponent<PopupManager>());
}

constexpr std::string_view kGameScene = "ResultsGameTestScene";

// The same window with the mission controller beside it.
void BuildResultsGameScene(engine::Scene& scene) {
  // Building on the first scene keeps the two windows identical, and the popup manager already
  // exists when the mission controller is added.
  BuildResultsScene(scene);
  engine::GameObject::Create("GameManager").AddComponent<GameManager>();
}

class ResultsTest : public ::testing::Test {
 protected:
  // The culture is fixed so that label texts do not depend on the machine's settings, and the save
  // data is cleared so that no boost from an earlier test shows up.
  ResultsTest() {
    engine::Application::Reset();
    RegisterContent();
    engine::Culture::SetCurrent(engine::Culture::EnUS());
    SaveManager::ResetForTests();
    // The constructor runs once for each test, and the check keeps a scene name from being
    // registered twice.
    if (!engine::SceneManager::HasScene(kScene)) engine::SceneManager::RegisterScene(std::string(kScene), BuildResultsScene);
    if (!engine::SceneManager::HasScene(kGameScene))
      engine::SceneManager::RegisterScene(std::string(kGameScene), BuildResultsGameScene);
  }
  ~ResultsTest() override {
    SaveManager::ResetForTests();
    engine::Culture::ResetCurrent();
    engine::Application::Reset();
  }

  // Loads the scene anew on every call, so the pointers from an earlier call are replaced and a
  // test may open the popup several times. A failed assertion here leaves only this helper, not
  // the test that called it.
  void Open(std::deque<Counter> queue, bool failed) {
    ASSERT_TRUE(driver.LoadScene(kScene));
    popups = PopupManager::Instance();
    ASSERT_NE(popups, nullptr);
    window = popups->PopupFinished.Get();
    popups->ShowPopupFinished("MISSION ", std::move(queue), failed);
  }

  // The label's text each frame from the frame it starts until its entry is done.
  std::vector<std::string> Frames(const std::string& label) {
    std::vector<std::string> seen;
    // The wait stops on the very frame that shows the label, so the first text recorded is already
    // the first counted value, such as 500 rather than 0.
    EXPECT_TRUE(driver.RunUntil([&] { return ui.IsShown("PopupFinished/" + label); }, 2.0f)) << label;
    seen.push_back(ui.LabelText("PopupFinished/" + label).value_or("<none>"));
    // The text is read after each frame, so the last one belongs to the frame that finished the
    // entry. The limit of 20 texts keeps a counter that never arrives from looping forever.
    while (window->currentIntCounter && seen.size() < 20) {
      driver.Frames(1);
      seen.push_back(ui.LabelText("PopupFinished/" + label).value_or("<none>"));
    }
    return seen;
  }

  // Builds the full queue in the order in which the window works through it, with the window's own
  // step for each entry.
  static std::deque<Counter> Five(int money, int gold, int mission, int xp, int zombies) {
    const int step = PopupWindow::ADD_SPEED;
    return {Counter(std::string(PopupWindow::LBL_MONEYFOUND), step, money),
            Counter(std::string(PopupWindow::LBL_GOLDREWARD), step, gold),
            Counter(std::string(PopupWindow::LBL_MISSIONREWARD), step, mission),
            Counter(std::string(PopupWindow::LBL_XPREWARD), step, xp),
            Counter(std::string(PopupWindow::LBL_ZOMBIES), step, zombies)};
  }

  engine::TestDriver driver;
  ui::UiDriver ui{driver};
  PopupManager* popups = nullptr;
  PopupWindow* window = nullptr;
};

// An entry ends on the frame in which another step would pass the target. For 1234 with step 500
// the third step would give 1500, so the label shows 1234 and is done after three frames. For 1000
// the second step lands exactly on the target without ending, so 1000 is seen twice. For 300 the
// first step already goes past, which leaves a single frame.
TEST_F(ResultsTest, EachLabelCountsByItsStepAFrameAndEndsOnItsTarget) {
  struct Case {
    int step;
    int target;
    std::vector<std::string> frames;
  };
  // The last frame of an entry is the one on which it is done.
  for (const Case& c : {Case{500, 1234, {"500", "1000", "1234"}}, Case{500, 1000, {"500", "1000", "1000"}},
                        Case{500, 300, {"300"}}, Case{500, 0, {"0"}},
                        // A step that is not positive would never arrive: the value shows at once.
                        Case{0, 700, {"700"}}, Case{-5, 700, {"700"}}}) {
    Open({Counter("lblMoneyFound", c.step, c.target)}, false);
    EXPECT_EQ(Frames("lblMoneyFound"), c.frames) << c.step << " / " << c.target;
    EXPECT_TRUE(driver.RunUntil([&] { return ui.IsShown("PopupFinished/btnComplete"); }, 1.0f));
  }
}

TEST_F(ResultsTest, TheFiveValuesCountUpOneAfterAnotherInGameTime) {
  // At a mission's end the game runs slowed down; the pause before each label is game time.
  Open(Five(1234, 2, 200, 100, 17), false);
  EXPECT_EQ(ui.LabelText("PopupFinished/lblMission"), LocMan::Get("UI_MISSION_COMPLETED"));
  EXPECT_EQ(window->lblMission->color(), SaveManager::Colors::COLOR_GREEN);
  EXPECT_EQ(window->sprLeftIconCompl->spriteName(), "172");
  EXPECT_FALSE(ui.IsShown("PopupFinished/btnComplete"));
  // The scale changes before any frame has run since the popup opened, so the whole first pause
  // passes in slow motion.
  engine::Time::SetTimeScale(0.05f);
  driver.Seconds(3.0f);
  EXPECT_FALSE(ui.IsShown("PopupFinished/lblMoneyFound")) << "3 s of real time are 0.15 s of game time";
  // Another 1.5 s make 4.5 s of real time, or 0.225 s of game time, just past the first pause of
  // 0.2 s. The second label would need about 0.4 s of game time, which is 8 s of real time.
  driver.Seconds(1.5f);
  EXPECT_TRUE(ui.IsShown("PopupFinished/lblMoneyFound"));
  EXPECT_EQ(ui.LabelText("PopupFinished/lblMoneyFound"), "1234") << "counted by frames";
  EXPECT_FALSE(ui.IsShown("PopupFinished/lblGoldReward")) << "the next label waits another 0.2 s of game time";
  // At the slow scale the remaining pauses alone would take far longer than the 5 s allowed below.
  engine::Time::SetTimeScale(1.0f);
  ASSERT_TRUE(driver.RunUntil([&] { return ui.IsShown("PopupFinished/btnComplete"); }, 5.0f));
  for (const auto& [label, value] : {std::pair{"lblMoneyFound", "1234"}, std::pair{"lblGoldReward", "2"},
                                     std::pair{"lblMissionReward", "200"}, std::pair{"lblXpReward", "100"},
                                     std::pair{"lblZombies", "17"}})
    EXPECT_EQ(ui.LabelText(std::string("PopupFinished/") + label), value) << label;
  EXPECT_FALSE(ui.IsShown("PopupFinished/vip1")) << "no double-money boost";
}

TEST_F(ResultsTest, AFailedMissionShowsItsZerosAndAClickShowsEverythingAtOnce) {
  engine::LogCapture log;
  Open(Five(1, 0, 0, 0, 40000), true);
  EXPECT_EQ(ui.LabelText("PopupFinished/lblMission"), LocMan::Get("UI_MISSION_FAILED"));
  EXPECT_EQ(window->lblMission->color(), SaveManager::Colors::COLOR_RED_2);
  EXPECT_EQ(window->sprRightIconCompl->spriteName(), "100");
  ASSERT_TRUE(driver.RunUntil([&] { return ui.IsShown("PopupFinished/lblXpReward"); }, 3.0f));
  EXPECT_EQ(ui.LabelText("PopupFinished/lblGoldReward"), "0");
  EXPECT_EQ(ui.LabelText("PopupFinished/lblMissionReward"), "0");
  // The zombies would take 80 frames; the click ends the count on the next frame that counts.
  ASSERT_TRUE(driver.RunUntil([&] { return ui.IsShown("PopupFinished/lblZombies"); }, 3.0f));
  // The click lands on the window itself rather than on a button, which is why the window needs to
  // take clicks.
  ASSERT_TRUE(ui.Click("PopupFinished"));
  EXPECT_TRUE(log.Contains("POPUP WINDOW CLICK"));
  // One frame has to be enough for the final value, the complete button and the emptied queue
  // together.
  driver.Frames(1);
  EXPECT_EQ(ui.LabelText("PopupFinished/lblZombies"), "40000");
  EXPECT_TRUE(ui.IsShown("PopupFinished/btnComplete"));
  EXPECT_TRUE(window->intQueue.empty());
}

// A gold value of 5 is reached on its first frame, so the window is already pausing before the
// next label when the click comes. The click must be remembered: the three labels still waiting
// have to end up visible with their full values, not be skipped.
TEST_F(ResultsTest, AClickDuringAPauseTakesEffectWhenTheNextLabelStarts) {
  Open(Five(600, 5, 900, 1500, 3), false);
  ASSERT_TRUE(driver.RunUntil([&] { return ui.IsShown("PopupFinished/lblGoldReward"); }, 3.0f));
  ASSERT_TRUE(ui.Click("PopupFinished"));
  ASSERT_TRUE(driver.RunUntil([&] { return ui.IsShown("PopupFinished/btnComplete"); }, 1.0f));
  for (const auto& [label, value] : {std::pair{"lblMoneyFound", "600"}, std::pair{"lblGoldReward", "5"},
                                     std::pair{"lblMissionReward", "900"}, std::pair{"lblXpReward", "1500"},
                                     std::pair{"lblZombies", "3"}}) {
    EXPECT_TRUE(ui.IsShown(std::string("PopupFinished/") + label)) << label;
    EXPECT_EQ(ui.LabelText(std::string("PopupFinished/") + label), value) << label;
  }
}

TEST_F(ResultsTest, TheMissionControllersResultsOpenThroughItsHook) {
  ASSERT_TRUE(driver.LoadScene(kGameScene));
  GameManager* game = GameManager::Instance();
  ASSERT_NE(game, nullptr);
  // Cleared first, so that finding it set afterwards can only be the hook's doing.
  game->ShowCursorFlag = false;
  game->Results.Title = "MISSION ";
  game->Results.Failed = false;
  // Each entry gives the label, the step and the target, in that order.
  game->Results.Counters = {{"lblMoneyFound", 500, 80}, {"lblGoldReward", 500, 2}, {"lblMissionReward", 500, 200},
                            {"lblXpReward", 500, 100}, {"lblZombies", 500, 9}};
  const MissionMenuHooks& hooks = MissionMenuHooks::Current();
  // The test sets no hook itself, so one must be in place once the scene has loaded.
  ASSERT_TRUE(hooks.showMissionResults);
  hooks.showMissionResults();
  EXPECT_TRUE(game->ShowCursorFlag);
  ASSERT_TRUE(driver.RunUntil([&] { return ui.IsShown("PopupFinished/btnComplete"); }, 5.0f));
  EXPECT_EQ(ui.LabelText("PopupFinished/lblMoneyFound"), "80");
  EXPECT_EQ(ui.LabelText("PopupFinished/lblMissionReward"), "200");
  EXPECT_EQ(ui.LabelText("PopupFinished/lblZombies"), "9");
}

TEST_F(ResultsTest, AMissingResultsWindowIsLogged) {
  engine::LogCapture log;
  ASSERT_TRUE(driver.LoadScene(kScene));
  // Only the reference is cleared, after loading, so the call finds a working manager without a
  // results window and has to log that instead of using it.
  PopupManager::Instance()->PopupFinished = nullptr;
  PopupManager::Instance()->ShowPopupFinished("", Five(1, 1, 1, 1, 1), false);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "PopupFinished is null"));
}

}  // namespace
