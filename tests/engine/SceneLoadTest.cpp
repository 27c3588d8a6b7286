/*
 * Tests loading and unloading scenes on a running engine, finding objects across scenes, and
 * making objects from templates. Scenes and templates are registered as functions under a name,
 * and loading or instantiating by that name yields the objects they describe. Each test that loads
 * scenes registers them first, then creates its driver and advances it frame by frame to let
 * asynchronous loads go on.
 */
#include "tests/engine/LifecycleRecorder.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/TestDriver.h"
#include "engine/Time.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

namespace engine::testing {
namespace {

// Carries nothing; it gives the searches by type something to find.
class Marker : public Component {};

// The map holds one active and one inactive marker under a common parent, and the game scene a
// third. The searches below rely on exactly these three and on the order in which they are
// created.
void RegisterTestScenes() {
  SceneManager::RegisterScene("SceneLoadMap", [](Scene&) {
    GameObject& spawns = GameObject::Create("Spawns");
    GameObject::Create("Spawn1", &spawns.transform()).AddComponent<Marker>();
    GameObject& off = GameObject::Create("Spawn2", &spawns.transform());
    off.AddComponent<Marker>();
    off.SetActive(false);
  });
  SceneManager::RegisterScene("SceneLoadGame",
                              [](Scene&) { GameObject::Create("GameRoot").AddComponent<Marker>(); });
}

TEST(SceneLoad, AsyncProgressStopsAtNineTenthsUntilActivationIsAllowed) {
  RegisterTestScenes();
  TestDriver driver;
  const std::shared_ptr<AsyncOperation> load = SceneManager::LoadSceneAsync("SceneLoadMap");
  ASSERT_TRUE(load);
  // Has to be set before the first frame runs, or the load could go on to activation.
  load->allowSceneActivation = false;
  bool completedCallback = false;
  // Stores isDone as seen from inside the callback, so the later check covers both that it was
  // called and that the operation already counted as done.
  load->OnCompleted([&](AsyncOperation& op) { completedCallback = op.isDone(); });
  EXPECT_FALSE(load->isDone());

  driver.Frames(1);
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  driver.Frames(5);
  EXPECT_FLOAT_EQ(load->progress(), 0.9f);
  EXPECT_FALSE(load->isDone());
  // While activation is held back, none of the scene's objects can be found.
  EXPECT_EQ(GameObject::Find("Spawns"), nullptr);

  load->allowSceneActivation = true;
  driver.Frames(1);
  EXPECT_TRUE(load->isDone());
  EXPECT_FLOAT_EQ(load->progress(), 1.0f);
  EXPECT_TRUE(completedCallback);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "SceneLoadMap");
  EXPECT_NE(GameObject::Find("Spawns"), nullptr);

  // Allowed from the start, a load still completes on a later frame than the one it began in.
  const std::shared_ptr<AsyncOperation> again = SceneManager::LoadSceneAsync("SceneLoadGame");
  // One frame is not enough and two are, so code that starts a load can count on at least one
  // frame before the switch.
  driver.Frames(1);
  EXPECT_FALSE(again->isDone());
  driver.Frames(1);
  EXPECT_TRUE(again->isDone());

  // An unknown scene gives no operation at all, so a caller has to test the pointer before using
  // it.
  EXPECT_EQ(SceneManager::LoadSceneAsync("NoSuchScene"), nullptr);
}

TEST(SceneLoad, AdditiveLoadsAddAndLevelTimeResetsOnSingleLoadsOnly) {
  RegisterTestScenes();
  TestDriver driver;
  ASSERT_TRUE(driver.LoadScene("SceneLoadMap"));
  driver.Seconds(1.0f);
  // The margin is a little more than one frame of 1/60 second, about 0.0167.
  EXPECT_NEAR(Time::timeSinceLevelLoad(), 1.0f, 0.02f);

  const auto additive = SceneManager::LoadSceneAsync("SceneLoadGame", LoadSceneMode::Additive);
  ASSERT_TRUE(driver.RunUntil([&] { return additive->isDone(); }, 1.0f));
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "SceneLoadMap") << "additive loads leave the active scene";
  // A reset by the additive load would have put this back near zero.
  EXPECT_GT(Time::timeSinceLevelLoad(), 1.0f);

  // Across loaded scenes: active objects only, or all of them, in scene then hierarchy order.
  EXPECT_EQ(FindObjectsOfType<Marker>().size(), 2u);
  const std::vector<Marker*> all = FindObjectsOfType<Marker>(true);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0]->name(), "Spawn1");
  EXPECT_EQ(all[1]->name(), "Spawn2");
  EXPECT_EQ(all[2]->name(), "GameRoot");
  EXPECT_EQ(GameObject::Find("GameRoot")->scene().name, "SceneLoadGame");

  const auto unload = SceneManager::UnloadSceneAsync("SceneLoadGame");
  ASSERT_TRUE(driver.RunUntil([&] { return unload->isDone(); }, 1.0f));
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(GameObject::Find("GameRoot"), nullptr);

  // A single load replaces what was there: the map's objects are gone afterwards and level time
  // starts again from zero, while the total time runs on.
  ASSERT_TRUE(driver.LoadScene("SceneLoadGame"));
  EXPECT_FLOAT_EQ(Time::timeSinceLevelLoad(), 0.0f);
  EXPECT_GT(Time::time(), 1.0f);
  EXPECT_EQ(GameObject::Find("Spawns"), nullptr);
}

TEST(SceneLoad, InstantiateCopiesATemplateUnderAParentAtAPose) {
  CallLog log;
  // The function keeps a reference to log, so it must not be used once this test is over.
  Resources::RegisterTemplate("SceneLoadCrate", [&log](GameObject& root) {
    root.AddComponent<Recorder>(log, "crate");
    GameObject::Create("lid", &root.transform()).AddComponent<Recorder>(log, "lid");
    // A position far from the requested one, so the pose check fails if the template's own
    // position is kept.
    root.transform().SetLocalPosition({100, 100, 100});
  });
  TestDriver driver;
  GameObject& holder = GameObject::Create("Holder");
  holder.transform().SetPosition({1, 0, 0});

  GameObject* crate = Instantiate("SceneLoadCrate", Vector3(0, 2, 0), Euler(0, 90, 0), &holder.transform());
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->name(), "SceneLoadCrate(Clone)");
  EXPECT_EQ(crate->transform().parent(), &holder.transform());
  // The pose is in world space. The holder stands at x = 1, so taking it as local would put the
  // crate at (1, 2, 0).
  EXPECT_TRUE(glm::all(glm::epsilonEqual(crate->transform().position(), Vector3(0, 2, 0), 1e-5f)));
  // A turn of 90 degrees about the y axis takes the forward direction to +x.
  EXPECT_TRUE(glm::all(glm::epsilonEqual(crate->transform().forward(), Vector3(1, 0, 0), 1e-5f)));
  // The root gets both calls before its child gets the first one, and all four have come without a
  // frame being run. Equality also rules out extra calls, such as from a second copy.
  EXPECT_EQ(log, (CallLog{"crate.Awake", "crate.OnEnable", "lid.Awake", "lid.OnEnable"}));
  EXPECT_NE(crate->transform().Find("lid"), nullptr);

  EXPECT_EQ(Instantiate("SceneLoadNoTemplate"), nullptr);
}

}  // namespace
}  // namespace engine::testing
