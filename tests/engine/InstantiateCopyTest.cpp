/*
 * Checks that instantiating a live object produces an independent copy of its whole tree, and that
 * the main camera is chosen by tag and enabled state. The copy test builds an object with
 * settings, components and children, clones it, then compares the two and changes the original to
 * see that nothing is shared. Two small components stand for the copyable and the non-copyable
 * case.
 */
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Light.h"
#include "engine/Renderer.h"
#include "engine/TagManager.h"
#include "engine/TestDriver.h"

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

struct Counter final : Component {
  // Counter declares this flag and is copied. Unique doesn't, so Instantiate leaves it out and
  // logs a warning.
  static constexpr bool kCopiedByInstantiate = true;
  int value = 0;
  int awakes = 0;
  void Awake() override { ++awakes; }
};

struct Unique final : Component {
  // A unique_ptr member deletes the implicit copy constructor, so this component can't simply be
  // duplicated.
  std::unique_ptr<int> owned = std::make_unique<int>(1);
};

TEST(InstantiateCopy, CopiesALiveObjectWithChildrenComponentsAndSwitches) {
  TestDriver driver;
  TagManager::Add("Usable");
  GameObject& original = GameObject::Create("Crate");
  original.SetTag("Usable");
  original.SetLayer(9);
  original.transform().SetPosition({1, 2, 3});
  auto& counter = original.AddComponent<Counter>();
  counter.value = 41;
  auto& renderer = original.AddComponent<Renderer>();
  renderer.material.SetColor("_TintColor", Color::Red());
  renderer.material.SetFloat("_RimPower", 2.5f);
  renderer.SetEnabled(false);
  GameObject& lamp = GameObject::Create("Lamp", &original.transform());
  lamp.transform().SetLocalPosition({0, 1, 0});
  lamp.AddComponent<Light>().range = 7.0f;
  GameObject& hidden = GameObject::Create("Hidden", &original.transform());
  hidden.SetActive(false);
  original.AddComponent<Unique>();

  GameObject* copy = Instantiate(original, Vector3(10, 0, 0), Identity());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Crate(Clone)");
  EXPECT_EQ(copy->tag(), "Usable");
  EXPECT_EQ(copy->layer(), 9);
  EXPECT_EQ(copy->transform().position(), Vector3(10, 0, 0));
  ASSERT_NE(copy->GetComponent<Counter>(), nullptr);
  EXPECT_NE(copy->GetComponent<Counter>(), &counter);
  EXPECT_EQ(copy->GetComponent<Counter>()->value, 41);
  // The count is copied first and then raised by the copy's own Awake: an original at 1 gives a
  // copy at 2.
  EXPECT_EQ(copy->GetComponent<Counter>()->awakes, counter.awakes + 1) << "the copy wakes as a new object";
  const Renderer* copiedRenderer = copy->GetComponent<Renderer>();
  ASSERT_NE(copiedRenderer, nullptr);
  EXPECT_FALSE(copiedRenderer->enabled());
  EXPECT_FLOAT_EQ(copiedRenderer->material.GetFloat("_RimPower"), 2.5f);
  // Green is the telling channel: an unset colour already reads red as 1, so checking red would
  // pass even if nothing had been copied.
  EXPECT_FLOAT_EQ(copiedRenderer->material.GetColor("_TintColor").g, 0.0f);
  EXPECT_EQ(copy->GetComponent<Unique>(), nullptr);
  EXPECT_TRUE(driver.logs().Contains(LogLevel::Warning, "cannot be copied"));
  ASSERT_EQ(copy->transform().childCount(), 2);
  GameObject& copiedLamp = copy->transform().GetChild(0)->gameObject();
  EXPECT_EQ(copiedLamp.name(), "Lamp");
  EXPECT_FLOAT_EQ(copiedLamp.GetComponent<Light>()->range, 7.0f);
  // The lamp keeps its local offset (0, 1, 0) under the new parent position (10, 0, 0).
  EXPECT_EQ(copiedLamp.transform().position(), Vector3(10, 1, 0));
  EXPECT_FALSE(copy->transform().GetChild(1)->gameObject().activeSelf());

  // Changed only after the copy was made, so a material shared between the two would show 9 in the
  // copy.
  renderer.material.SetFloat("_RimPower", 9.0f);
  EXPECT_FLOAT_EQ(copiedRenderer->material.GetFloat("_RimPower"), 2.5f) << "each renderer owns its material";
}

TEST(RenderStandIns, TheMainCameraIsTheEnabledOneTaggedSo) {
  TestDriver driver;
  EXPECT_EQ(Camera::main(), nullptr);
  GameObject& other = GameObject::Create("Other");
  other.AddComponent<Camera>();
  GameObject& main = GameObject::Create("Main");
  main.SetTag("MainCamera");
  Camera& camera = main.AddComponent<Camera>();
  camera.farClipPlane = 26.0f;
  camera.backgroundColor = Color::Black();
  // Other was created first and its camera is enabled, but without the tag it is passed over.
  EXPECT_EQ(Camera::main(), &camera);
  camera.SetEnabled(false);
  // There is no fallback to the untagged camera, so callers must expect null.
  EXPECT_EQ(Camera::main(), nullptr);
  Material material;
  EXPECT_FALSE(material.HasProperty("_TintColor"));
  // Reading a property that was never set is allowed and gives a default with red at 1.
  EXPECT_FLOAT_EQ(material.GetColor("_TintColor").r, 1.0f);
}

}  // namespace
}  // namespace engine::testing
