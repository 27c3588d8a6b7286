/*
 * Checks the order in which the menu starts up and the rules by which it saves. Start-up is
 * followed against the clock: the player record comes after 0.2 s, the buttons later, the first
 * save 2 s into the initialisation, and a pause saves once 5 s have passed. The fixture's push
 * counter stands for finished saves and is compared with a count taken just before, while
 * SaveManager shows what was written. Each test marks the tutorial as finished before the scene
 * loads.
 */
#include "tests/frontend/MenuFixture.h"

#include "engine/input/InputInjector.h"
#include "engine/input/KeyCode.h"
#include "missions/map/UIMapElement.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"

namespace menu_test {
namespace {

using MenuStartTest = MenuFixture;

// Gives null both when the path finds no object and when the object has no map element, so callers
// check it before use.
UIMapElement* MapButton(engine::TestDriver& driver, const std::string& path) {
  engine::GameObject* object = driver.Find(path);
  return object ? object->GetComponent<UIMapElement>() : nullptr;
}

TEST_F(MenuStartTest, TheMenuStartsInItsOrder) {
  TutorialDone();
  services().uncollectedAchievements = [](UserInfo&) { return 3; };
  services().pendingFriendRequests = [] { return 0; };
  // The scene is loaded by hand here. StartMenu would by default run on for 2.5 s and pass the
  // moments before the record and the buttons are ready.
  ASSERT_TRUE(driver.LoadScene("MainMenu"));
  menu = MenuManager::Instance();
  driver.Frames(2);
  EXPECT_EQ(menu->CurrentPlayer, nullptr) << "the record is built 0.2 s after the start";
  EXPECT_FALSE(ui.Click("footerButtons/btnStore")) << "the buttons wait for their delay";

  driver.Seconds(0.3f);
  ASSERT_NE(menu->CurrentPlayer, nullptr);
  EXPECT_EQ(ui.LabelText("Header/lblCash"), "8,000");
  EXPECT_EQ(ui.LabelText("Header/lblGeld"), "100");
  // Two quests in progress and one generated for the type that had none, each on its button
  // in its difficulty's colour.
  struct Expected {
    const char* button;
    const char* quest;
    engine::Color color;
  };
  // The first two quests are the fixture's. The collect quest is generated, and it is hard because
  // the fixture stores a difficulty sequence whose next entry is hard.
  for (const Expected& e : {Expected{"Missions/btnMissionKill", "kill", MenuManager::DIFF_COLOR_EASY},
                            Expected{"Missions/btnMissionSurvive", "survive", MenuManager::DIFF_COLOR_MEDIUM},
                            Expected{"Missions/btnMissionCollect", "collect_1", MenuManager::DIFF_COLOR_HARD}}) {
    const UIMapElement* button = MapButton(driver, e.button);
    ASSERT_NE(button, nullptr) << e.button;
    EXPECT_EQ(button->MissionID, e.quest) << e.button;
    EXPECT_EQ(button->titleLbl->color(), e.color) << e.button;
  }
  // Three come from the fixture, the tutorial's quest among them, and collect_1 is the fourth.
  EXPECT_EQ(QuestManager::GetAllQuests().size(), 4u) << "the generated quest was added to the list";
  EXPECT_EQ(ui.LabelText("Missions/btnMissionKill/Label"), LocMan::Get("UI_SOLO_MISSIONS") + "T-kill");

  // The first save comes 2 s into the initialisation: the write lands before the push.
  menu->CurrentPlayer->AddCoinToInstance(CoinType::CASH, 5);
  EXPECT_EQ(pushes, 0);
  driver.Seconds(2.2f);
  EXPECT_EQ(pushes, 1);
  EXPECT_EQ(SaveManager::GetInt(Keys::CASH, 0), 8005);

  // Badges: achievements 3, friends none, store counts the recently unlocked items.
  EXPECT_EQ(ui.LabelText("footerButtons/btnAchievements/ribbon/notification/lblNotification"), "3");
  EXPECT_TRUE(ui.IsShown("footerButtons/btnAchievements/ribbon"));
  EXPECT_FALSE(ui.IsShown("footerButtons/btnSocial/ribbon"));
  EXPECT_FALSE(ui.IsShown("footerButtons/btnStore/ribbon"));
  menu->CurrentPlayer->UpdateItem("medkit", ItemOperation(ItemOperationType::SET_RECENTLY_UNLOCKED, true));
  // The badge is recounted by this call, after the medkit was marked as recently unlocked.
  menu->RefreshNotifications();
  EXPECT_EQ(ui.LabelText("footerButtons/btnStore/ribbon/notification/lblNotification"), "1");

  // The buttons answer now; the back key closes the open panel and brings the map back.
  ASSERT_TRUE(ui.Click("footerButtons/btnStore"));
  EXPECT_TRUE(ui.IsShown("StoreWindow"));
  EXPECT_FALSE(driver.Find("Missions")->activeSelf());
  // Taken after the store has opened, so that the one extra push belongs to closing it.
  const int before = pushes;
  engine::InputInjector::PressKey(engine::KeyCode::Escape);
  // The key stays down for one frame so that the menu's update can see the press.
  driver.Frames(1);
  engine::InputInjector::ReleaseKey(engine::KeyCode::Escape);
  driver.Seconds(0.5f);
  EXPECT_FALSE(driver.Find("StoreWindow")->activeSelf());
  EXPECT_TRUE(driver.Find("Missions")->activeSelf());
  EXPECT_EQ(pushes, before + 1) << "closing the store saves";

  // With no panel open the back key changes nothing.
  engine::InputInjector::PressKey(engine::KeyCode::Escape);
  driver.Frames(1);
  engine::InputInjector::ReleaseKey(engine::KeyCode::Escape);
  EXPECT_TRUE(driver.Find("Missions")->activeSelf());
}

TEST_F(MenuStartTest, OverlappingSavesRunInTurnAndStoreTheLastState) {
  TutorialDone();
  // Six seconds let the saves of the start-up finish, so they do not fall into the counts below.
  StartMenu(6.0f);
  const int before = pushes;
  menu->CurrentPlayer->AddCoinToInstance(CoinType::CASH, 1);
  menu->SaveStats();
  EXPECT_TRUE(menu->IsSaving());
  menu->CurrentPlayer->AddCoinToInstance(CoinType::CASH, 1);
  // This call and the next arrive while the first save is running. They share one follow-up, so
  // three calls make two pushes, and the follow-up has to read the record afresh to store 8000 + 1
  // + 1.
  menu->SaveStats();
  menu->SaveStats();
  ASSERT_TRUE(driver.RunUntil([&] { return !menu->IsSaving(); }, 5.0f));
  EXPECT_EQ(pushes - before, 2) << "one write and push, then one more for the calls made meanwhile";
  EXPECT_EQ(SaveManager::GetInt(Keys::CASH, 0), 8002);
}

TEST_F(MenuStartTest, ARepeatedInitialisationKeepsTheOldRecordsChanges) {
  TutorialDone();
  StartMenu(6.0f);
  // Holding the old record keeps it alive after the menu drops it. The comparison below then
  // cannot be misled by a new record placed at the same address.
  const std::shared_ptr<UserInfo> old = menu->CurrentPlayer;
  // The 7 gold exist in memory alone at this point. The new record shows 100 + 7 only if the old
  // one is written out before the stored values are read.
  old->AddCoinToInstance(CoinType::GOLD, 7);
  menu->StartCoroutine(menu->Init());
  driver.Seconds(1.0f);
  ASSERT_NE(menu->CurrentPlayer, old);
  EXPECT_EQ(menu->CurrentPlayer->Geld, 107) << "the old record was written before the new one was read";
}

TEST_F(MenuStartTest, APauseSavesOnlyOnceTheMenuHasLoaded) {
  TutorialDone();
  StartMenu(2.5f);
  const int before = pushes;
  // The menu has run 2.5 s here and 3 s at the check, so this pause falls within the first 5 s.
  // The second pause comes at about 6 s.
  menu->OnApplicationPause(true);
  driver.Seconds(0.5f);
  EXPECT_EQ(pushes, before) << "not within the first 5 s";
  driver.Seconds(3.0f);
  // Counted again, because other saves may have run since the first pause.
  const int loaded = pushes;
  menu->OnApplicationPause(true);
  driver.Seconds(0.5f);
  EXPECT_EQ(pushes, loaded + 1);
}

TEST_F(MenuStartTest, AMapSelectionOpensTheBriefing) {
  TutorialDone();
  StartMenu(2.5f);
  ASSERT_TRUE(ui.Click("Missions/btnMissionSurvive"));
  driver.Frames(1);
  ui.SettleTweens();
  ASSERT_TRUE(menu->CurrentlySelectedQuest);
  EXPECT_EQ(menu->CurrentlySelectedQuest->QuestID, "survive");
  EXPECT_TRUE(ui.IsShown("PreBattlePanel"));
  EXPECT_EQ(ui.LabelText("PreBattlePanel/lblDifficulty"), "MEDIUM");
  EXPECT_EQ(ui.LabelText("PreBattlePanel/rewardCash/lblRewardCash"), "500");
  // The fixture's quests carry a cash reward of 500 and no gold, so the gold row is switched off.
  EXPECT_FALSE(driver.Find("PreBattlePanel/rewardGold")->activeSelf()) << "no gold reward";
  // Choosing one mission leaves the button of another with its neutral colour.
  EXPECT_EQ(MapButton(driver, "Missions/btnMissionKill")->GetComponent<ui::UIButton>()->defaultColor(),
            MapButton(driver, "Missions/btnMissionKill")->WHITE);
}

}  // namespace
}  // namespace menu_test
