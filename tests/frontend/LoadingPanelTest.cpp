/*
 * Follows the loading screen from the press in the briefing to the loaded mission, then checks its
 * progress display, the scene names it refuses and its fallback picture. The tests start the menu
 * first and then reach the panel through its singleton. Loads are scheduled or run as coroutines,
 * so the driver has to advance before a result, or the lack of one, means anything. LoadImage and
 * LoadingGameType are static and outlive a single panel.
 */
#include "tests/frontend/MenuFixture.h"

#include "engine/AsyncOperation.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "frontend/UILoadingPanel.h"
#include "missions/LevelManager.h"
#include "missions/map/UIMapElement.h"
#include "ui/UILabel.h"
#include "ui/UIProgressBar.h"
#include "ui/UITexture.h"

namespace menu_test {
namespace {

// The menu with a mission map that loads as an empty scene.
class LoadingPanelTest : public MenuFixture {
 protected:
  LoadingPanelTest() {
    // The constructor runs for each test, so the scene is registered just once and later fixtures
    // find it.
    if (!engine::SceneManager::HasScene("Hospital_1"))
      engine::SceneManager::RegisterScene("Hospital_1", [](engine::Scene&) {});
    TutorialDone();
  }

  UILoadingPanel* Panel() { return UILoadingPanel::Instance(); }
};

TEST_F(LoadingPanelTest, TheBriefingsPlayStoresTheQuestAndLoadsItsMap1_5SecondsLater) {
  StartMenu(2.5f);
  ASSERT_TRUE(ui.Click("Missions/btnMissionKill"));
  driver.Frames(1);
  ui.SettleTweens();
  ASSERT_TRUE(ui.Click("PreBattlePanel/btnFight"));
  // The hook of the briefing reached the loading screen.
  ASSERT_NE(Panel(), nullptr);
  EXPECT_TRUE(Panel()->IsActive);
  EXPECT_TRUE(driver.Find("LoadingPanel/container")->activeInHierarchy());
  EXPECT_EQ(UILoadingPanel::LoadingGameType, GameType::LOCAL);
  EXPECT_EQ(UILoadingPanel::LoadImage, "Hospital_1");
  // LoadImage keeps the spelling of the map, while the picture is looked up in lower case.
  EXPECT_EQ(Panel()->texMissionImage->mainTexture(), "hospital_1");
  EXPECT_EQ(ui.LabelText("LoadingPanel/container/lblStatus"), LocMan::Get("MSG_LOADING"));
  EXPECT_FALSE(ui.IsShown("PreBattlePanel/btnFight")) << "a second press is not possible";

  // Just short of the delay neither the quest id nor the scene may have changed. The wait below
  // then covers 1.4 s to 1.9 s, which includes the 1.5 s mark.
  driver.Seconds(1.4f);
  EXPECT_FALSE(SaveManager::HasKey(Keys::CURRENT_QUEST_ID));
  EXPECT_TRUE(LevelManager::IsMainMenu());
  ASSERT_TRUE(driver.RunUntil([] { return LevelManager::GetActiveScene() == "Hospital_1"; }, 0.5f));
  EXPECT_EQ(SaveManager::GetString(Keys::CURRENT_QUEST_ID, ""), "kill");
}

TEST_F(LoadingPanelTest, TheProgressShowsInFullFrom90Percent) {
  StartMenu(2.5f);
  UILoadingPanel* panel = Panel();
  ASSERT_NE(panel, nullptr);
  struct Case {
    float progress;
    const char* text;
    float bar;
    bool stillShown;
  };
  // Below 0.9 the progress is shown as it is: 0.5 gives 50.0% and is not rescaled to 55.6%. From
  // 0.9 on, both the text and the bar are full.
  for (const Case& c : {Case{0.5f, "50.0%", 0.5f, true}, Case{0.9f, "100.0%", 1.0f, false},
                        Case{0.93f, "100.0%", 1.0f, false}}) {
    // The second case leaves the panel hidden. Without showing it again, the third would find it
    // gone before its load had reported anything.
    panel->Activate(false);
    auto load = std::make_shared<engine::AsyncOperation>();
    load->SetProgress(c.progress);
    panel->StartCoroutine(panel->ReportProgressCoroutine(load));
    driver.Frames(2);
    EXPECT_EQ(panel->lblPercent->text(), c.text) << c.progress;
    EXPECT_FLOAT_EQ(panel->prgLoading->value(), c.bar) << c.progress;
    EXPECT_EQ(panel->IsActive, c.stillShown) << "in the menu the panel goes once the load is ready";
    // The load is completed and given a frame, so that it is over before the next case starts its
    // own on the same label and bar.
    load->Complete();
    driver.Frames(1);
  }
  panel->SetProgress(50.0f);
  EXPECT_EQ(panel->lblPercent->text(), "50.0%");
  EXPECT_FLOAT_EQ(panel->prgLoading->value(), 0.25f);
}

TEST_F(LoadingPanelTest, ScenesTheLevelManagerDoesNotListAreRefused) {
  StartMenu(2.5f);
  UILoadingPanel* panel = Panel();
  ASSERT_NE(panel, nullptr);
  engine::LogCapture log;

  // A quest whose map names something else: no id is stored and nothing loads.
  menu->CurrentlySelectedQuest = Quest("odd", QuestType::KILL_AMOUNT, Difficulty::EASY, "../MainMenu");
  // The argument names the picture, and the scene comes from the selected quest's map. A valid
  // picture therefore does not let the odd map through. The 2 s below go past the 1.5 s delay, so
  // the load has had its turn.
  panel->LoadLevel("hospital_1");
  driver.Seconds(2.0f);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "refused to load \"../MainMenu\""));
  EXPECT_FALSE(SaveManager::HasKey(Keys::CURRENT_QUEST_ID));
  EXPECT_TRUE(LevelManager::IsMainMenu());

  // A room's map property naming a scene the level manager does not list.
  log.Clear();
  panel->LoadMultiplayerGame("", "LoadMainScene");
  // The refusal of a room's map shows within a few frames, without the delay of a mission. The
  // null async below means that no load was begun.
  driver.Frames(3);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "refused to load \"LoadMainScene\""));
  EXPECT_TRUE(LevelManager::IsMainMenu());
  EXPECT_EQ(panel->async, nullptr);

  // Without a selected mission the scheduled load does nothing.
  menu->CurrentlySelectedQuest.reset();
  panel->LoadLevel("");
  driver.Seconds(2.0f);
  EXPECT_TRUE(LevelManager::IsMainMenu());
  EXPECT_FALSE(SaveManager::HasKey(Keys::CURRENT_QUEST_ID));
}

TEST_F(LoadingPanelTest, APictureThatDoesNotExistFallsBackToTheMapOfLoadImage) {
  StartMenu(2.5f);
  UILoadingPanel* panel = Panel();
  ASSERT_NE(panel, nullptr);
  UILoadingPanel::LoadImage = "Motel_1";
  panel->ExitToMainMenu("no_such_picture");
  // A missing picture leaves the texture empty at first. The next SetStatus fills it from
  // LoadImage, and a later one changes nothing because a picture is then set.
  EXPECT_EQ(panel->texMissionImage->mainTexture(), "");
  panel->SetStatus("MSG_LOADING");
  EXPECT_EQ(panel->texMissionImage->mainTexture(), "motel_1");
  panel->SetStatus("again");
  EXPECT_EQ(panel->texMissionImage->mainTexture(), "motel_1") << "a panel with a picture keeps it";
  // The value is static, so it is cleared to keep this map out of later tests.
  UILoadingPanel::LoadImage.clear();
}

}  // namespace
}  // namespace menu_test
