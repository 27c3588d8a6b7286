/*
 * Drives missions in the test scene to check how the map and the gameplay scene join at the start,
 * and how the pause menu freezes, resumes or leaves a mission. Each test calls StartMission before
 * it touches game or manager, acts through the game's methods or the menu buttons, and then reads
 * the flags, the time scale and the stored data. Leaving from the pause menu is told apart from a
 * real end by what it must not write.
 */
#include "tests/missions/mission/MissionScene.h"

#include "core/SoundManagerWrapper.h"
#include "engine/audio/AudioManager.h"
#include "ui/UICamera.h"

#include <gtest/gtest.h>

namespace mission_test {
namespace {

class MapAndPause : public MissionScene {
 protected:
  // Asks the UI camera why the button can't be touched before clicking, so a covered or inactive
  // button fails with that reason. A failed ASSERT leaves only this helper; the calling test runs
  // on.
  void Click(std::string_view name) {
    engine::GameObject* button = driver().Find(name);
    ASSERT_NE(button, nullptr) << name;
    ASSERT_EQ(ui::UICamera::WhyNotTouchable(*button), "") << name;
    ui::UICamera::Click(*button);
  }
  int ClickSounds() const {
    return Plays(SoundManagerWrapper::SHOTGUN_UI_CLICK);
  }
};

TEST_F(MapAndPause, TheMapLoadsTheGameOnTopAndItsSpawnPointsStandAlone) {
  StartMission(Quest("main_3", QuestType::KILL_AMOUNT, 5));
  EXPECT_EQ(LevelManager::LastLoadedScene(), std::string(MAP));
  engine::GameObject* spawn = driver().Find("PlayerSpawn");
  ASSERT_NE(spawn, nullptr);
  EXPECT_TRUE(spawn->activeSelf());
  EXPECT_EQ(spawn->transform().parent(), nullptr) << "a root object of its own";
  EXPECT_TRUE(game->levelManager);
  // The bootstrap's random offset from the point survives the mission's set-up.
  const engine::Vector3 at = manager->transform().position();
  // The bounds are world coordinates, so they hold only while the spawn point stands at x 0, z 0.
  EXPECT_GE(at.x, 0.0f);
  EXPECT_LE(at.x, 2.0f);
  EXPECT_GE(at.z, 0.0f);
  EXPECT_LE(at.z, 4.0f);
  EXPECT_TRUE(at.x != 0.0f || at.z != 0.0f) << "not moved back onto the point";
}

TEST_F(MapAndPause, PauseMenuResumesAndPausingTwiceDoesNothing) {
  StartMission(Quest("main_3", QuestType::KILL_AMOUNT, 5));
  engine::AudioManager::RegisterGroup({std::string(SoundManagerWrapper::SHOTGUN_UI_CLICK), {{"click", 0.2f}}});
  game->PauseGame();
  // If pauses stacked, the single resume below would leave the game paused or the time scale at 0.
  game->PauseGame();
  EXPECT_TRUE(game->IsPaused());
  EXPECT_TRUE(game->gameMenu->activeSelf());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  // Counted after the pauses, so only the button's own sound makes the difference of one.
  const int clicks = ClickSounds();
  Click("btnResume");
  EXPECT_EQ(ClickSounds(), clicks + 1) << "one click";
  EXPECT_FALSE(game->IsPaused());
  EXPECT_FALSE(game->gameMenu->activeSelf());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  game->ResumeGame(false);  // no pause: nothing
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);

  game->OnApplicationPause(true);
  EXPECT_TRUE(game->gameMenu->activeSelf()) << "back from the background in the pause menu";
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
}

TEST_F(MapAndPause, ExitFromThePauseMenuLeavesAtOnceWithoutEndOrSave) {
  StartMission(Quest("main_3", QuestType::KILL_AMOUNT, 5));
  bool askedFromPause = false;
  // Replaces the confirmation popup with an immediate yes, and must come after StartMission
  // because it uses game.
  MissionMenuHooks::Current().showConfirmExit = [&](bool fromPause) {
    askedFromPause = fromPause;
    game->ConfirmExit(fromPause);
  };
  const std::vector<std::string> quests = StoredQuestIds();
  game->PauseGame();
  Click("btnExitToMenuFromPause");
  EXPECT_TRUE(askedFromPause);
  EXPECT_EQ(exits, 1);
  EXPECT_TRUE(game->IsExiting);
  EXPECT_FALSE(game->IsGameEnded) << "no end sequence";
  EXPECT_FALSE(game->SaveStarted()) << "no save";
  EXPECT_EQ(game->ExitPicture, "hospital_1");
  game->ExitToMainMenu();
  EXPECT_EQ(exits, 1) << "the way back runs once";
  EXPECT_FALSE(QueuedKeys().count(std::string(SaveManager::SaveSettings::QUESTS)));
  EXPECT_EQ(Stat("tot_missions_played"), 0u) << "nothing booked";
  EXPECT_EQ(StoredQuestIds(), quests);
  driver().Frames(1);
  EXPECT_EQ(driver().Find("PlayerSpawn"), nullptr) << "the map's markers go with the mission";
  EXPECT_EQ(driver().Find("EnemySpawn0"), nullptr);
}

TEST_F(MapAndPause, AQuestMapThatIsNoMapOfTheGameGivesNoPicture) {
  QuestInfo quest = Quest("main_3", QuestType::KILL_AMOUNT, 5);
  // The name climbs out of its folder; the mission still starts, but the exit picture stays empty.
  quest.MapName = "../MainMenu";
  StartMission(quest);
  game->ExitToMainMenu();
  EXPECT_EQ(game->ExitPicture, "");
  EXPECT_TRUE(driver().logs().Contains("is not a map of the game"));
}

}  // namespace
}  // namespace mission_test
