/*
 * Checks that the active scene's name follows each load and that another thread can read it.
 */
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/TestDriver.h"

#include <gtest/gtest.h>

#include <future>
#include <string>

TEST(ActiveSceneName, FollowsLoadsAndIsReadableFromAWorkerThread) {
  engine::SceneManager::RegisterScene("NameProbeA", [](engine::Scene&) { engine::GameObject::Create("a"); });
  engine::SceneManager::RegisterScene("NameProbeB", [](engine::Scene&) { engine::GameObject::Create("b"); });
  engine::TestDriver driver;
  ASSERT_TRUE(driver.LoadScene("NameProbeA"));
  EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "NameProbeA");
  ASSERT_TRUE(driver.LoadScene("NameProbeB"));
  // std::launch::async forces a separate thread. The default policy may defer the lambda until
  // get() and run it on this thread, so the cross-thread read would go untested.
  auto fromWorker = std::async(std::launch::async, [] { return engine::SceneManager::GetActiveSceneName(); });
  EXPECT_EQ(fromWorker.get(), "NameProbeB");
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "NameProbeB");
}
