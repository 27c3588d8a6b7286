/*
 * Checks that the names and numbers the combat code looks up exist in the registered content and
 * agree with each other. The fixture resets the saved state, registers the content and loads the
 * settings for each test. The tests then go from a name to its tuning record, sound group,
 * template or pool. A name misspelt on either side fails here rather than in the middle of a
 * fight.
 */
#include "content/Content.h"
#include "content/templates/WeaponCombatTuning.h"
#include "core/items/ItemManager.h"
#include "core/items/WeaponInfo.h"
#include "core/save/SaveManager.h"
#include "core/settings/GameSettings.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/TestDriver.h"
#include "engine/Transform.h"
#include "engine/audio/AudioManager.h"
#include "engine/pool/PoolManager.h"
#include "player/hud/HUDManager.h"
#include "player/weapons/ShellEjection.h"
#include "player/hud/UIDamage.h"
#include "player/weapons/WeaponRules.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct CombatContent : ::testing::Test {
  // The order matters: the content is registered first, and the settings file is loaded before
  // anything reads the item list, which cannot be deciphered without the key.
  CombatContent() {
    SaveManager::ResetForTests();
    SaveManager::InitCloud(std::nullopt);
    RegisterContent();
    // The built-in item list is enciphered with the build's save key.
    GameSettings::LoadFile(std::filesystem::path(engine::Resources::ContentRoot()) / "data/settings.json");
    SaveManager::LoadSettings();
  }
  // The save state is static and outlives the fixture, so it is cleared again for whichever test
  // runs next in the process.
  ~CombatContent() override { SaveManager::ResetForTests(); }
};

// Every weapon of the catalogue has its object and its combat numbers, and the numbers fit the
// kind of weapon.
TEST_F(CombatContent, EveryCatalogueWeaponHasSensibleNumbers) {
  const auto weapons = ItemManager::GetAllWeapons();
  // Fixes the size of the catalogue, so adding a weapon means changing this number. It also stops
  // an empty list from passing the loop unchecked.
  ASSERT_EQ(weapons.size(), 22u);
  for (const auto& weapon : weapons) {
    SCOPED_TRACE(weapon->ID);
    EXPECT_TRUE(engine::Resources::HasTemplate(weapon->ID));
    const WeaponCombatStats* stats = FindWeaponCombatTuning(weapon->ID);
    // Asserted because the record is dereferenced below.
    ASSERT_NE(stats, nullptr);
    // Melee weapons are judged by reach alone, strictly between 1 and 3; the continue keeps them
    // out of the gun checks.
    if (weapon->IsMelee) {
      EXPECT_GT(stats->meleeReach, 1.0f);
      EXPECT_LT(stats->meleeReach, 3.0f);
      continue;
    }
    EXPECT_GT(stats->shotSpread, 0.0f);
    EXPECT_LT(stats->shotSpread, 0.1f);
    EXPECT_GT(stats->kickUp, 0.0f);
    EXPECT_EQ(stats->isPistol, weapon->IsPistol);
    if (stats->isShotgun) {
      EXPECT_GT(stats->projectileCount, 1);
    }
    // The more accurate of two guns spreads less.
    for (const auto& other : weapons) {
      // The two loops visit each pair of guns in both orders, so testing one direction is enough.
      // Guns of equal accuracy are not compared; a strictly higher accuracy needs a strictly
      // smaller spread.
      if (!other->IsMelee && other->Accuracy > weapon->Accuracy) {
        EXPECT_LT(FindWeaponCombatTuning(other->ID)->shotSpread, stats->shotSpread) << other->ID;
      }
    }
  }
  EXPECT_EQ(FindWeaponCombatTuning("Mossberg500")->bulletsToReload, 1) << "pump guns load shell by shell";
  EXPECT_EQ(FindWeaponCombatTuning("ak47")->bulletsToReload, 0) << "rifles reload by clip";
  EXPECT_NE(FindWeaponCombatTuning("!Unarmed"), nullptr);
  // A name without tuning gives null, not a default record.
  EXPECT_EQ(FindWeaponCombatTuning("RPG"), nullptr);
}

TEST_F(CombatContent, SoundsTheFightPlays) {
  for (const char* sound : {"pickup_ammo", "grenade_throw", "pickup_health_1", "heartbeat-02a", "ObnoxiousFleshHit",
                            "pain_large", "pain_small", "PlayerDead", "Punch Knuckle Bright Hard", "shell_drop_01",
                            "impact_metal", "reload_shell_last"})
    EXPECT_TRUE(engine::AudioManager::HasGroup(sound)) << sound;
}

TEST_F(CombatContent, HudPiecesPoolsAndEffectsInstantiate) {
  engine::TestDriver driver;
  for (const char* name : {"HUDFloatingText", "HUDHealthBar", "HUDCollectableIcon", "HUDPlayerLabel", "DamageIndicator",
                           "SpawnIndicator"})
    EXPECT_NE(engine::Instantiate(name), nullptr) << name;
  engine::GameObject* hud = engine::Instantiate("HUDManager");
  ASSERT_NE(hud, nullptr);
  auto* manager = hud->GetComponent<HUDManager>();
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->text);
  EXPECT_TRUE(manager->headshot);
  // The health bar is held as a template name, so finding the HUD component does not prove that
  // the bar itself exists.
  EXPECT_TRUE(engine::Resources::HasTemplate(manager->HealthBar));
  engine::GameObject* damage = engine::Instantiate("UIDamage");
  ASSERT_NE(damage, nullptr);
  EXPECT_TRUE(engine::Resources::HasTemplate(damage->GetComponent<UIDamage>()->damageIndicator));
  ASSERT_NE(engine::Instantiate("Pools"), nullptr);
  // Pools are looked up by name only after a frame has run, which gives the new object its
  // start-up.
  driver.Frames(1);
  EXPECT_NE(engine::PoolManager::Find("Particles"), nullptr);
  EXPECT_NE(engine::PoolManager::Find("Pickups"), nullptr);

  for (const char* impact : {"dirtImpact", "metalImpact", "woodImpact", "waterImpact", "glassImpact", "fleshImpact",
                             "stoneImpact", "dirtImpactMelee", "metalImpactMelee", "woodImpactMelee", "stoneImpactMelee"}) {
    engine::GameObject* effect = engine::Instantiate(impact);
    ASSERT_NE(effect, nullptr) << impact;
    // A bare root object would pass the null check, so the effect must also have children.
    EXPECT_FALSE(effect->transform().children().empty()) << impact;
  }
  engine::GameObject* shell = engine::Instantiate("ShellRifleRB");
  ASSERT_NE(shell, nullptr);
  EXPECT_FALSE(shell->GetComponent<ShellEjection>()->shellSounds.empty());
  EXPECT_TRUE(engine::Resources::HasTemplate("ShellRifleMesh"));
}

}  // namespace
