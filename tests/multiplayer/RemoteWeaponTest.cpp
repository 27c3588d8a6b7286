/*
 * Checks the table that places replicated weapons against the default item catalogue in both
 * directions: each row must name a catalogue weapon, and each catalogue weapon must have a row.
 * For each row it also instantiates the weapon's template and looks for the named gun transform in
 * it. The fixture registers content and loads settings for that test, while the lookup test runs
 * without the fixture and calls just the static Find.
 */
#include "content/Content.h"
#include "core/items/ItemManager.h"
#include "core/items/WeaponInfo.h"
#include "core/save/SaveManager.h"
#include "core/settings/GameSettings.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/TestDriver.h"
#include "multiplayer/player/RemoteWeaponInfo.h"
#include "player/weapons/WeaponRules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

struct RemoteWeaponContent : ::testing::Test {
  RemoteWeaponContent() {
    // The save state is cleared here and again in the destructor, so values left by another test
    // cannot change the settings read below, and none are carried on.
    SaveManager::ResetForTests();
    SaveManager::InitCloud(std::nullopt);
    RegisterContent();
    GameSettings::LoadFile(std::filesystem::path(engine::Resources::ContentRoot()) / "data/settings.json");
    SaveManager::LoadSettings();
  }
  ~RemoteWeaponContent() override { SaveManager::ResetForTests(); }
};

// Every weapon of the catalogue has a placement, and every placement's gun object is in the
// shipped weapon template it is cut from.
TEST_F(RemoteWeaponContent, EveryCatalogueWeaponHasAPlacementWhoseGunIsInItsTemplate) {
  engine::TestDriver driver;
  const ItemList catalogue = ItemManager::GetDefaultInventory().value_or(ItemList{});
  const auto& rows = RemoteWeaponInfo::RemoteWeaponInfoList();
  ASSERT_EQ(rows.size(), 22u);
  std::set<std::string> placed;
  for (const RemoteWeaponInfo& row : rows) {
    SCOPED_TRACE(row.WeaponID);
    // insert answers false in second for an ID already in the set, so a repeated row fails here
    // even while the count of 22 still matches.
    EXPECT_TRUE(placed.insert(row.WeaponID).second) << "listed twice";
    const WeaponInfo* weapon = WeaponRules::FindCatalogueWeapon(row.WeaponID, catalogue);
    ASSERT_NE(weapon, nullptr);
    EXPECT_GT(row.Scale, 0.0f);
    // Pistols, the one-handed machine pistol and the blades are held in the right hand.
    EXPECT_EQ(row.IsRightHand, weapon->IsMelee || weapon->IsPistol);
    engine::GameObject* copy = engine::Instantiate(row.WeaponID);
    ASSERT_NE(copy, nullptr);
    bool found = false;
    for (engine::Transform* t : copy->GetComponentsInChildren<engine::Transform>(true))
      found = found || t->gameObject().name() == row.GunTransformName;
    EXPECT_TRUE(found) << "no " << row.GunTransformName;
    engine::Destroy(*copy);
  }
  for (const ItemPtr& item : catalogue) {
    if (dynamic_cast<const WeaponInfo*>(item.get())) {
      EXPECT_TRUE(placed.count(item->ID)) << item->ID;
    }
  }
}

TEST(RemoteWeaponInfoRules, IdsMatchWithoutCaseAndSurroundingSpaces) {
  const RemoteWeaponInfo* ak = RemoteWeaponInfo::Find("ak47");
  ASSERT_NE(ak, nullptr);
  // Comparing the pointers shows that both spellings reach the same row, not an equal copy. Spaces
  // are ignored at the ends only: "ak 47" below finds nothing.
  EXPECT_EQ(RemoteWeaponInfo::Find("  AK47\t"), ak);
  EXPECT_EQ(RemoteWeaponInfo::Find("desertEAGLEgold")->GunTransformName, "GunAnim");
  EXPECT_EQ(RemoteWeaponInfo::Find("M249_USA")->Scale, RemoteWeaponInfo::Find("PKM")->Scale);
  for (const char* id : {"", "ak 47", "!Unarmed", "RPG"}) EXPECT_EQ(RemoteWeaponInfo::Find(id), nullptr) << id;
}

}  // namespace
