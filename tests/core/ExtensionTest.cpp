/*
 * Checks the shuffle, the per-thread random generator and the helpers that search and flatten
 * object hierarchies. The random tests compare generator state or addresses directly, while the
 * hierarchy tests build small trees under a TestDriver, which is created before the first object.
 */
#include "core/Extension.h"

#include "engine/GameObject.h"
#include "engine/TestDriver.h"
#include "engine/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(Extension, ShuffleKeepsTheElementsAndDrawsNothingForOne) {
  std::vector<int> one{7};
  // This is a copy, not a reference: comparing it later with the live generator shows whether a
  // single number was drawn.
  const std::mt19937 before = ThreadSafeRandom::ThisThreadsRandom();
  Extension::Shuffle(one);
  EXPECT_EQ(one, std::vector<int>{7});
  EXPECT_EQ(ThreadSafeRandom::ThisThreadsRandom(), before);

  std::vector<int> many(50);
  for (int i = 0; i < 50; ++i) many[static_cast<std::size_t>(i)] = i;
  std::vector<int> shuffled = many;
  Extension::Shuffle(shuffled);
  EXPECT_NE(shuffled, many);  // one chance in 50! of a false failure
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, many);
}

TEST(Extension, EveryThreadHasItsOwnGenerator) {
  std::mt19937* mine = &ThreadSafeRandom::ThisThreadsRandom();
  // Filled in by the other thread and used for its address only; that generator belongs to a
  // thread that has ended by the time of the comparison.
  std::mt19937* other = nullptr;
  std::thread([&] { other = &ThreadSafeRandom::ThisThreadsRandom(); }).join();
  EXPECT_NE(mine, other);
  EXPECT_EQ(mine, &ThreadSafeRandom::ThisThreadsRandom());
}

// Weapon holds Mesh, a second Muzzle and the inactive Shell, and Mesh holds the first Muzzle.
// Depth-first search enters Mesh before looking at its siblings and so finds the deeper Muzzle; a
// breadth-first search would return the other one. The last argument decides whether inactive
// objects are found.
TEST(Extension, FindObjectSearchesDepthFirstFromTheParentItself) {
  engine::TestDriver driver;
  engine::GameObject& weapon = engine::GameObject::Create("Weapon");
  engine::GameObject& mesh = engine::GameObject::Create("Mesh", &weapon.transform());
  engine::GameObject& muzzle = engine::GameObject::Create("Muzzle", &mesh.transform());
  engine::GameObject& later = engine::GameObject::Create("Muzzle", &weapon.transform());
  engine::GameObject& hidden = engine::GameObject::Create("Shell", &weapon.transform());
  hidden.SetActive(false);

  EXPECT_EQ(Extension::FindObject(weapon, "Weapon", false), &weapon);
  EXPECT_EQ(Extension::FindObject(weapon, "Muzzle", false), &muzzle);
  EXPECT_NE(Extension::FindObject(weapon, "Muzzle", false), &later);
  EXPECT_EQ(Extension::FindObject(weapon, "Shell", false), nullptr);
  EXPECT_EQ(Extension::FindObject(weapon, "Shell", true), &hidden);
  EXPECT_EQ(Extension::FindObject(weapon, "Nothing", true), nullptr);
  EXPECT_TRUE(Extension::GetActive(weapon));
  EXPECT_FALSE(Extension::GetActive(hidden));
}

// B is a grandchild, so the call must go below the direct children. With false the inactive child
// keeps its parent; the second call with true releases it.
TEST(Extension, UnparentChildrenMakesTheWholeHierarchyRootsInPlace) {
  engine::TestDriver driver;
  engine::GameObject& spawns = engine::GameObject::Create("Spawns");
  spawns.transform().SetPosition({10, 0, 0});
  engine::GameObject& a = engine::GameObject::Create("A", &spawns.transform());
  a.transform().SetLocalPosition({1, 0, 0});
  engine::GameObject& b = engine::GameObject::Create("B", &a.transform());
  engine::GameObject& off = engine::GameObject::Create("Off", &spawns.transform());
  off.SetActive(false);

  Extension::UnparentChildren(spawns.transform(), false);
  EXPECT_EQ(a.transform().parent(), nullptr);
  EXPECT_EQ(b.transform().parent(), nullptr);
  EXPECT_EQ(off.transform().parent(), &spawns.transform());
  // A sits at local x 1 under a parent at x 10, so its world x must stay 11 once it is a root.
  EXPECT_FLOAT_EQ(a.transform().position().x, 11.0f);

  Extension::UnparentChildren(spawns.transform(), true);
  EXPECT_EQ(off.transform().parent(), nullptr);
}

}  // namespace
