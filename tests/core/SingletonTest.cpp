/*
 * Checks how Singleton finds, caches and forgets its one instance, and what it logs when there is
 * none or more than one. A TestDriver is created first in each test to hold the scene and catch
 * the log. Cached instances and quitting flags are static for each type, so what one test leaves
 * behind could reach another that uses the same type.
 */
#include "core/Singleton.h"

#include "core/Helpers.h"
#include "engine/GameObject.h"
#include "engine/TestDriver.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Each test has its own manager type: the quitting flag of a type is never cleared.
class AbsentManager : public Singleton<AbsentManager> {};
class OnlyManager : public Singleton<OnlyManager> {};
class TwinManager : public Singleton<TwinManager> {};
class SceneManagerStub : public Singleton<SceneManagerStub> {};

TEST(Singleton, NoInstanceIsLoggedAndNeverCreated) {
  engine::TestDriver driver;
  EXPECT_EQ(AbsentManager::Instance(), nullptr);
  EXPECT_TRUE(driver.logs().Contains(engine::LogLevel::Error, "Singleton of "));
  // The message is checked in two pieces, which leaves open what stands directly before the type
  // name.
  EXPECT_TRUE(driver.logs().Contains(engine::LogLevel::Error, "AbsentManager doesn't belong in this scene."));
  EXPECT_TRUE(engine::FindObjectsOfType<AbsentManager>().empty());
}

TEST(Singleton, TheOneInstanceIsFoundOnceAndCached) {
  engine::TestDriver driver;
  OnlyManager& manager = engine::GameObject::Create("Only").AddComponent<OnlyManager>();
  EXPECT_EQ(OnlyManager::Instance(), &manager);
  EXPECT_EQ(driver.logs().Count("[Singleton] Using instance already created: Only"),
            Helpers::IsDebugBuildThreadSafe() ? 1 : 0);
  EXPECT_EQ(OnlyManager::Instance(), &manager);
  // The search logs its line at most once even after two calls, so the second call must have used
  // the cached pointer.
  EXPECT_LE(driver.logs().Count("[Singleton] Using instance already created"), 1) << "found without a second search";
  EXPECT_FALSE(OnlyManager::IsAppQuitting());
}

#ifndef NDEBUG
TEST(SingletonDeathTest, InstanceOffTheMainThreadAbortsInDebugBuilds) {
  // In this style the child process starts the test binary afresh and runs only this test. An
  // OnlyManager cached by the test above can't reach it.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        engine::TestDriver driver;
        engine::GameObject::Create("Only").AddComponent<OnlyManager>();
        std::thread([] { OnlyManager::Instance(); }).join();
      },
      "Singleton::Instance used off the main thread");
}
#endif

TEST(Singleton, SeveralInstancesAreAnErrorAndTheFirstIsKept) {
  engine::TestDriver driver;
  TwinManager& first = engine::GameObject::Create("First").AddComponent<TwinManager>();
  engine::GameObject::Create("Second").AddComponent<TwinManager>();
  // Having two is reported but not fatal: callers still get an instance, and the error names the
  // object that was kept.
  EXPECT_EQ(TwinManager::Instance(), &first);
  EXPECT_TRUE(driver.logs().Contains(
      engine::LogLevel::Error,
      "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopenning the scene "
      "might fix it. Object name: First"));
}

TEST(Singleton, ADestroyedInstanceIsForgottenAndMarksTheTypeQuitting) {
  engine::TestDriver driver;
  engine::GameObject& old = engine::GameObject::Create("Old");
  old.AddComponent<SceneManagerStub>();
  // This first call caches the instance; without it there would be no stored pointer for the
  // destruction to clear.
  ASSERT_NE(SceneManagerStub::Instance(), nullptr);
  engine::Destroy(old);
  // A frame is run so that the destruction has taken effect before the checks.
  driver.Frames(1);
  EXPECT_TRUE(SceneManagerStub::IsAppQuitting());
  EXPECT_EQ(SceneManagerStub::Instance(), nullptr);

  SceneManagerStub& fresh = engine::GameObject::Create("Fresh").AddComponent<SceneManagerStub>();
  // The quitting flag does not block the search: a new instance is found although the flag stays
  // set. Code that reads the flag can't take it to mean that no instance exists.
  EXPECT_EQ(SceneManagerStub::Instance(), &fresh);
  EXPECT_TRUE(SceneManagerStub::IsAppQuitting());  // never cleared once set
}

}  // namespace
