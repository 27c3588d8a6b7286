/*
 * Checks the scene queries of LevelManager against a running engine, and its map tables and last
 * loaded map without one. The engine tests first register empty scenes, then load them through a
 * TestDriver and compare the answers with the active scene. Scene registrations belong to the
 * process and are shared between tests, so existing ones are left alone.
 */
#include "missions/LevelManager.h"

#include "engine/SceneManager.h"
#include "engine/TestDriver.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Empty scenes under the game's names, where the game's own are not registered: a test run
// before these in the same process may have registered them, and later tests build on them.
void RegisterScenes() {
  for (const std::string_view name :
       {LevelManager::SCENE_INIT_SCENE, LevelManager::SCENE_MAINMENU, LevelManager::SCENE_HOSPITAL,
        LevelManager::SCENE_GAME, LevelManager::SCENE_MATCHMAKING_SCENE, std::string_view("loadmainscene")})
    if (!engine::SceneManager::HasScene(name)) engine::SceneManager::RegisterScene(std::string(name), [](engine::Scene&) {});
}

TEST(LevelManager, SceneTestsLookAtTheActiveSceneOnly) {
  RegisterScenes();
  engine::TestDriver driver;
  ASSERT_TRUE(driver.LoadScene("Hospital_1"));
  // An additive load leaves Hospital_1 active, so Game is loaded while IsGame still says no.
  engine::SceneManager::LoadScene("Game", engine::LoadSceneMode::Additive);
  driver.Frames(2);
  ASSERT_TRUE(engine::SceneManager::GetSceneByName("Game").isLoaded());
  EXPECT_EQ(LevelManager::GetActiveScene(), "Hospital_1");
  EXPECT_FALSE(LevelManager::IsMainMenu());
  EXPECT_FALSE(LevelManager::IsGame());

  // Activating the scene, with no further load, is enough to change the answer.
  ASSERT_TRUE(engine::SceneManager::SetActiveScene(engine::SceneManager::GetSceneByName("Game")));
  EXPECT_TRUE(LevelManager::IsGame());

  ASSERT_TRUE(driver.LoadScene("MainMenu"));
  EXPECT_TRUE(LevelManager::IsMainMenu());
  EXPECT_FALSE(LevelManager::IsInitScene());

  ASSERT_TRUE(driver.LoadScene("MatchmakingScene"));
  EXPECT_TRUE(LevelManager::IsMatchmakingScene());

  ASSERT_TRUE(driver.LoadScene("loadmainscene"));
  // Differs from the init scene's name "LoadMainScene" only in case, which shows that the
  // comparison is case-sensitive.
  EXPECT_FALSE(LevelManager::IsInitScene());

  LevelManager::LoadInitScene();
  driver.Frames(1);
  EXPECT_TRUE(LevelManager::IsInitScene());
  EXPECT_EQ(LevelManager::GetActiveScene(), "LoadMainScene");
}

TEST(LevelManager, UnloadingRemovesAnAdditiveScene) {
  RegisterScenes();
  engine::TestDriver driver;
  engine::SceneManager::RegisterScene("AdditivePanel", [](engine::Scene&) {});
  ASSERT_TRUE(driver.LoadScene("Hospital_1"));
  engine::SceneManager::LoadScene("AdditivePanel", engine::LoadSceneMode::Additive);
  driver.Frames(2);
  const std::shared_ptr<engine::AsyncOperation> unload = LevelManager::UnloadScene("AdditivePanel");
  ASSERT_TRUE(unload);
  // Unloading is asynchronous, so the scene is looked up only once the operation reports that it
  // is done.
  EXPECT_TRUE(driver.RunUntil([&] { return unload->isDone(); }, 2.0f));
  EXPECT_FALSE(engine::SceneManager::GetSceneByName("AdditivePanel").isLoaded());
  // With the scene gone there is nothing to unload, and the result is null instead of an
  // operation.
  EXPECT_EQ(LevelManager::UnloadScene("AdditivePanel"), nullptr);
}

// No TestDriver is created here; the queries have to answer with an empty name and false.
TEST(LevelManager, WithoutAnEngineNoSceneIsActive) {
  EXPECT_EQ(LevelManager::GetActiveScene(), "");
  EXPECT_FALSE(LevelManager::IsMainMenu());
  EXPECT_FALSE(LevelManager::IsInitScene());
}

TEST(LevelManager, TablesAreKeyedByMapScene) {
  EXPECT_EQ(LevelManager::SCENES[0], "Hospital_1");
  EXPECT_EQ(LevelManager::GetAmbience("Hospital_1"), "AbandonedChurch_ZA01.4");
  EXPECT_EQ(LevelManager::GetAmbience("Motel_1"), "Ambience");
  EXPECT_EQ(LevelManager::GetAmbience("MainMenu"), std::nullopt);
  EXPECT_EQ(LevelManager::GetVolume(*LevelManager::GetAmbience("Bunker_1")), 0.7f);
  EXPECT_EQ(LevelManager::GetIconName("Tutorial"), "Hospital_2");
  EXPECT_EQ(LevelManager::GetIconName("City_1_Day"), std::nullopt);
  EXPECT_EQ(LevelManager::GetDefaultScene(), "Test");
  // A map added to SCENES needs an entry in both tables. City_1_Day has no icon, so it cannot be
  // in SCENES.
  for (const std::string_view map : LevelManager::SCENES) {
    EXPECT_TRUE(LevelManager::GetAmbience(map)) << map;
    EXPECT_TRUE(LevelManager::GetIconName(map)) << map;
  }
}

TEST(LevelManager, TheLastLoadedMapIsReadableFromAnyThread) {
  LevelManager::SetLastLoadedScene("Motel_1");
  std::optional<std::string> seen;
  std::thread([&] { seen = LevelManager::LastLoadedScene(); }).join();
  EXPECT_EQ(seen, "Motel_1");
  // The value outlives the test, so it is cleared for those that follow.
  LevelManager::SetLastLoadedScene(std::nullopt);
  EXPECT_EQ(LevelManager::LastLoadedScene(), std::nullopt);
}

}  // namespace
