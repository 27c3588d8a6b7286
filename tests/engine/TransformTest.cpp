/*
 * Exercises the transform hierarchy through game objects: reparenting, Euler angles, lookup by
 * name or path, world poses read after changes higher up, and tags and layers. The pose tests hang
 * objects under a fixture parent that is moved, turned and scaled, so a result that ignores one of
 * those comes out wrong. Expected positions follow from that parent: local +z points along world
 * +x, local +x along world -z, and lengths double.
 */
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/TagManager.h"
#include "engine/TestDriver.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

namespace engine::testing {
namespace {

::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  // Compares component by component, so the tolerance bounds each axis and not the distance.
  if (glm::all(glm::epsilonEqual(actual, expected, tolerance))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

struct Transforms : ::testing::Test {
  // Declared before parent because members initialise in declaration order: the driver exists by
  // the time MakeParent creates an object.
  TestDriver driver;
  // A parent at (10, 0, 0), turned 90 degrees about Y and scaled 2.
  GameObject& parent = MakeParent();

  static GameObject& MakeParent() {
    GameObject& p = GameObject::Create("Parent");
    p.transform().SetPosition({10, 0, 0});
    p.transform().SetEulerAngles({0, 90, 0});
    p.transform().SetLocalScale({2, 2, 2});
    return p;
  }
};

TEST_F(Transforms, SetParentKeepsTheWorldPoseOrTheLocalValues) {
  GameObject& kept = GameObject::Create("Kept");
  kept.transform().SetPosition({0, 0, 5});
  kept.transform().SetParent(&parent.transform(), true);
  EXPECT_TRUE(Near(kept.transform().position(), {0, 0, 5}));
  // The world offset from the parent is (-10, 0, 5). Its -10 along world x is local z, halved by
  // the scale to -5; its 5 along world z is local -x, halved to -2.5.
  EXPECT_TRUE(Near(kept.transform().localPosition(), {-2.5f, 0, -5}));
  EXPECT_TRUE(Near(kept.transform().forward(), Vec3::Forward));
  EXPECT_TRUE(Near(kept.transform().lossyScale(), Vec3::One));

  GameObject& local = GameObject::Create("Local");
  local.transform().SetLocalPosition({0, 0, 5});
  local.transform().SetParent(&parent.transform(), false);
  EXPECT_TRUE(Near(local.transform().localPosition(), {0, 0, 5}));
  // Local z 5 doubles to 10 and points along world +x: 10 + 10 = 20.
  EXPECT_TRUE(Near(local.transform().position(), {20, 0, 0}));
  EXPECT_TRUE(Near(local.transform().forward(), Vec3::Right));

  EXPECT_EQ(parent.transform().childCount(), 2);
  EXPECT_EQ(parent.transform().GetChild(1), &local.transform());
  EXPECT_EQ(local.transform().GetSiblingIndex(), 1);
  local.transform().SetAsFirstSibling();
  EXPECT_EQ(parent.transform().GetChild(0), &local.transform());

  // A parent cannot move under its own child.
  parent.transform().SetParent(&kept.transform());
  EXPECT_EQ(parent.transform().parent(), nullptr);
}

TEST_F(Transforms, EulerAnglesRoundTripLocallyAndUnderARotatedParent) {
  GameObject& child = GameObject::Create("Child", &parent.transform());
  // The middle set shows that angles come back within 0 to 360: 350 must not return as -10.
  for (const Vector3 angles : {Vector3(30, 45, 60), Vector3(10, 200, 350), Vector3(0, 0, 90)}) {
    child.transform().SetLocalEulerAngles(angles);
    EXPECT_TRUE(Near(child.transform().localEulerAngles(), angles, 1e-2f));
    // World angles under a turned parent: the setter has to take out the parent's 90 degrees for
    // the getter to give the same angles back.
    child.transform().SetEulerAngles(angles);
    EXPECT_TRUE(Near(child.transform().eulerAngles(), angles, 1e-2f));
  }
  // Starts from no world rotation, so the direction below comes from the one turn alone.
  child.transform().SetEulerAngles({0, 0, 0});
  child.transform().Rotate({0, 90, 0}, Transform::Space::World);
  EXPECT_TRUE(Near(child.transform().forward(), Vec3::Right));
}

TEST_F(Transforms, FindByNameAndPathAndDepthFirstFromTheObjectItself) {
  GameObject& item = GameObject::Create("EquipItem", &parent.transform());
  GameObject::Create("sprIcon", &item.transform());
  GameObject& lock = GameObject::Create("lock", &parent.transform());
  GameObject& label = GameObject::Create("lblRequiredLVL", &lock.transform());
  lock.SetActive(false);

  EXPECT_EQ(parent.transform().Find("lock/lblRequiredLVL"), &label.transform()) << "inactive children included";
  EXPECT_EQ(parent.transform().Find("EquipItem/nothing"), nullptr);
  // Without a leading slash the path may start below the root; EquipItem is a child of Parent.
  EXPECT_NE(GameObject::Find("EquipItem/sprIcon"), nullptr);
  EXPECT_NE(GameObject::Find("/Parent/EquipItem/sprIcon"), nullptr);
  EXPECT_EQ(GameObject::Find("/EquipItem/sprIcon"), nullptr) << "a leading slash starts at a scene root";
  EXPECT_EQ(GameObject::Find("lblRequiredLVL"), nullptr) << "active objects only";
  EXPECT_EQ(driver.Find("lock/lblRequiredLVL"), &label);
  // Empty path segments match nothing; they are not skipped or taken as the object itself.
  for (const char* malformed : {"", "/", "EquipItem/", "EquipItem//sprIcon", "/Parent//sprIcon"}) {
    EXPECT_EQ(parent.transform().Find(malformed), nullptr) << '"' << malformed << '"';
    EXPECT_EQ(GameObject::Find(malformed), nullptr) << '"' << malformed << '"';
  }

  std::vector<std::string> order;
  for (Transform* t : parent.GetComponentsInChildren<Transform>(true)) order.push_back(t->gameObject().name());
  EXPECT_EQ(order, (std::vector<std::string>{"Parent", "EquipItem", "sprIcon", "lock", "lblRequiredLVL"}));
  // Without the flag the inactive lock drops out with its label, so 3 of 5 remain.
  EXPECT_EQ(parent.GetComponentsInChildren<Transform>().size(), 3u);
}

TEST_F(Transforms, UnparentingAWholeSubtreeKeepsWorldPositions) {
  GameObject& spawns = GameObject::Create("NormalSpawn", &parent.transform());
  spawns.transform().SetLocalPosition({0, 0, 1});
  GameObject& first = GameObject::Create("Spawn1", &spawns.transform());
  first.transform().SetLocalPosition({1, 0, 0});
  GameObject& second = GameObject::Create("Spawn2", &first.transform());
  second.SetActive(false);
  const Vector3 secondWorld = second.transform().position();

  // The list is built once, before the loop moves anything, so detaching spawns first does not
  // hide the objects below it.
  for (Transform* t : spawns.GetComponentsInChildren<Transform>(true)) t->SetParent(nullptr);
  for (GameObject* g : {&spawns, &first, &second}) EXPECT_EQ(g->transform().parent(), nullptr) << g->name();
  EXPECT_TRUE(Near(second.transform().position(), secondWorld));
  EXPECT_EQ(parent.transform().childCount(), 0);
  const std::vector<GameObject*> roots = AllRootObjects();
  // The three detached objects plus parent.
  EXPECT_EQ(roots.size(), 4u);
}

// World values are kept between reads: every change above a transform must reach them.
TEST_F(Transforms, WorldPosesFollowEveryChangeAboveAfterBeingRead) {
  GameObject& middle = GameObject::Create("Middle", &parent.transform());
  middle.transform().SetLocalPosition({0, 0, 1});
  GameObject& leaf = GameObject::Create("Leaf", &middle.transform());
  leaf.transform().SetLocalPosition({1, 0, 0});
  Transform& t = leaf.transform();
  // Parent at (10,0,0) turned 90 degrees and scaled 2: local +z is world +x, local +x world -z.
  EXPECT_TRUE(Near(t.position(), {12, 0, -2}));
  EXPECT_TRUE(Near(t.forward(), Vec3::Right));
  EXPECT_TRUE(Near(t.lossyScale(), {2, 2, 2}));

  // The leaf's offset (2, 0, -2) stays, and the parent's new origin is added.
  parent.transform().SetPosition({0, 5, 0});
  EXPECT_TRUE(Near(t.position(), {2, 5, -2}));
  // Unturned, the local offset (1, 0, 1) doubles to (2, 0, 2).
  parent.transform().SetEulerAngles({0, 0, 0});
  EXPECT_TRUE(Near(t.position(), {2, 5, 2}));
  EXPECT_TRUE(Near(t.forward(), Vec3::Forward));
  parent.transform().SetLocalScale({1, 1, 1});
  EXPECT_TRUE(Near(t.position(), {1, 5, 1}));
  EXPECT_TRUE(Near(t.lossyScale(), Vec3::One));
  // Half a turn flips the leaf's offset from (1, 0, 0) to (-1, 0, 0) around middle at (0, 5, 1).
  middle.transform().SetLocalEulerAngles({0, 180, 0});
  EXPECT_TRUE(Near(t.position(), {-1, 5, 1}));
  EXPECT_TRUE(Near(t.TransformPoint({0, 0, 1}), {-1, 5, 0}));

  // Moving the middle elsewhere, keeping local values, then dropping it from the hierarchy.
  GameObject& other = GameObject::Create("Other");
  other.transform().SetPosition({100, 0, 0});
  middle.transform().SetParent(&other.transform(), false);
  // Middle keeps (0, 0, 1) and its half turn, so the leaf's x is 100 - 1 = 99.
  EXPECT_TRUE(Near(t.position(), {99, 0, 1}));
  other.transform().SetPosition({200, 0, 0});
  EXPECT_TRUE(Near(t.position(), {199, 0, 1}));
  middle.transform().SetParent(nullptr, false);
  EXPECT_TRUE(Near(t.position(), {-1, 0, 1}));
  EXPECT_TRUE(Near(t.forward(), Vec3::Back));
}

TEST_F(Transforms, TagsAndLayersByName) {
  // A tag has to be registered before an object accepts it; the refused NoSuchTag below leaves the
  // old tag in place.
  TagManager::Add("NPC");
  LayerMask::SetLayerName(25, "Flesh");
  GameObject& npc = GameObject::Create("Npc");
  npc.SetTag("NPC");
  npc.SetLayer(LayerMask::NameToLayer("Flesh"));
  EXPECT_EQ(GameObject::FindWithTag("NPC"), &npc);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("NPC").size(), 1u);
  EXPECT_EQ(npc.layer(), 25);
  // Names without a layer add no bit, so Unknown leaves the mask at bits 25 and 2.
  EXPECT_EQ(LayerMask::GetMask({"Flesh", "Ignore Raycast", "Unknown"}), (1 << 25) | (1 << 2));
  EXPECT_EQ(LayerMask::LayerToName(25), "Flesh");

  npc.SetTag("NoSuchTag");
  EXPECT_EQ(npc.tag(), "NPC");
  EXPECT_TRUE(driver.logs().Contains(LogLevel::Warning, "NoSuchTag"));
}

}  // namespace
}  // namespace engine::testing
