/*
 * Builds a live player in the real gameplay scene for tests to act on. SetUp prepares the title
 * data, the clock and a default inventory; a test may then change these, the map or beforeGame;
 * Start turns them into a running scene and fills the pointers to its main objects. Those pointers
 * are null before Start, belong to the scene and end with the driver.
 */
#pragma once

#include "content/Content.h"
#include "core/GameClock.h"
#include "core/Layers.h"
#include "core/Tags.h"
#include "core/TitleData.h"
#include "core/items/EncryptedList.h"
#include "core/items/PickupInfo.h"
#include "core/items/WeaponInfo.h"
#include "core/save/SaveManager.h"
#include "engine/Application.h"
#include "engine/Culture.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/TestDriver.h"
#include "engine/audio/AudioManager.h"
#include "missions/GameManager.h"
#include "missions/LevelManager.h"
#include "multiplayer/NetworkManager.h"
#include "player/body/FPSPlayer.h"
#include "player/manager/PlayerManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace player_test {

inline std::shared_ptr<WeaponInfo> Weapon(const std::string& id, HUDSlot slot, int ammo, int damage, bool melee = false,
                                          bool pistol = false) {
  auto w = std::make_shared<WeaponInfo>();
  w->ID = w->Name = id;
  w->IsLocked = false;
  // The flag is derived from the slot, so a weapon built here cannot be equipped without a slot or
  // hold a slot without being equipped.
  w->IsEquipped = slot != HUDSlot::NOT_EQUIPPED;
  w->EquipSlot = slot;
  w->Ammo = ammo;
  w->Damage = damage;
  w->IsMelee = melee;
  w->IsPistol = pistol;
  w->AmmoBuyAmount = 30;
  w->AmmoBuyPrice = 100;
  return w;
}

inline std::shared_ptr<PickupInfo> Pickup(const std::string& id, PickupType type, int value, int owned = 3) {
  auto p = std::make_shared<PickupInfo>();
  p->ID = p->Name = id;
  p->Type = type;
  p->Value = value;
  p->OwnedAmount = owned;
  return p;
}

// The gameplay scene over the test yard, with a player built from a profile the test shapes.
class PlayerScene : public ::testing::Test {
 protected:
  // The clock source set in SetUp returns this field, so game time stands still while the driver
  // runs and moves only when a test assigns a new value.
  engine::DateTime now = engine::DateTime(2026, 6, 1, 12, 0, 0, engine::DateTimeKind::Utc);
  ItemList inventory;

  void SetUp() override {
    engine::Application::SetIsDebugBuild(true);
    SaveManager::ResetForTests();
    SaveManager::InitCloud(std::nullopt);
    RegisterContent();
    GameClock::SetSource([this] { return now; });
    // The tests' own title data, not the backend client's cache.
    TitleData::SetSource({});
    TitleData::SetStartingValuesSource({});
    TitleData::Clear();
    TitleData::Set("cash", "500");
    TitleData::Set("gold", "5");
    TitleData::Set("health", "100");
    TitleData::Set("ammo_add", "20");
    inventory = {Weapon("ak47", HUDSlot::WEAPON_FIRST, 150, 48), Weapon("Baretta92", HUDSlot::WEAPON_SECOND, 120, 34, false, true),
                 Weapon("Kabar", HUDSlot::MELEE_FIRST, 0, 60, true), Pickup("frag_grenade", PickupType::GRENADE, 120),
                 Pickup("mine", PickupType::MINE, 150)};
  }

  void TearDown() override {
    driver_.reset();
    // The source captures this fixture and must be gone before the fixture is. The driver is
    // released first, so the scene shuts down with the clock and title data still in place.
    GameClock::SetSource({});
    TitleData::Clear();
    SaveManager::ResetForTests();
  }

  // Loads the yard and the gameplay scene and runs the bootstrap until the player is live.
  void Start(int lastWeapon = 0) {
    // The inventory is written out as text at this point, so changes a test makes to the list
    // afterwards no longer reach the running player.
    TitleData::Set("inventory_new", *EncryptedList::Serialize(inventory));
    if (lastWeapon) SaveManager::SetInt(SaveManager::SaveSettings::LAST_WEAPON, lastWeapon);
    // Assigning the new driver alone would construct it before the old one is destroyed, and two
    // would exist for a moment when a test calls Start twice.
    driver_.reset();  // one engine at a time
    engine::EngineOptions options = engine::TestDriver::DeterministicOptions();
    options.randomSeed = 7;
    driver_ = std::make_unique<engine::TestDriver>(options);
    Layers::Register();
    Tags::Register();
    ASSERT_TRUE(driver_->LoadScene(map));
    if (beforeGame) beforeGame();
    // A shipped mission map loads the gameplay scene itself; the bare yard needs it loaded.
    if (!engine::FindObjectOfType<LevelManager>()) engine::SceneManager::LoadScene("Game", engine::LoadSceneMode::Additive);
    // A failed ASSERT leaves this function but not the test that called it, and the pointers below
    // then keep their earlier values.
    ASSERT_TRUE(driver_->RunUntil([] {
      PlayerManager* manager = PlayerManager::Instance();
      return manager && manager->wasInit;
    }, 2.0f));
    manager = PlayerManager::Instance();
    body = manager->fpsPlayer.Get();
    network = NetworkManager::Instance();
    game = GameManager::Instance();
  }

  engine::TestDriver& driver() { return *driver_; }

  // Counts both ways of starting a sound over the whole record list. A test that needs a count
  // from a given moment calls ClearRecords first.
  int Plays(std::string_view group) const {
    int n = 0;
    for (const auto& r : engine::AudioManager::Records())
      if ((r.kind == engine::AudioRecordKind::Play || r.kind == engine::AudioRecordKind::PlayAtPoint) && r.group == group) ++n;
    return n;
  }

  // The map the gameplay scene is loaded over, and what runs on it before that.
  std::string map = "PlayerTestMap";
  std::function<void()> beforeGame;
  PlayerManager* manager = nullptr;
  FPSPlayer* body = nullptr;
  NetworkManager* network = nullptr;
  GameManager* game = nullptr;

 private:
  engine::CultureScope english_{engine::Culture::EnUS()};
  std::unique_ptr<engine::TestDriver> driver_;
};

}  // namespace player_test
