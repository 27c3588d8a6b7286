/*
 * Checks which weapon switches and player hits are sent to the match. The fixture registers a fake
 * mission and a fake match, then builds a weapon list with three slots. The tests switch slots or
 * fire a shot and read what the fake match recorded. Two settings on the fakes, the game type and
 * whether the network is initialised, decide whether a message is due.
 */
#include "content/Content.h"
#include "core/items/CustomizationInfo.h"
#include "core/save/SaveManager.h"
#include "core/settings/GameSettings.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/TagManager.h"
#include "engine/TestDriver.h"
#include "engine/Transform.h"
#include "engine/physics/SphereCollider.h"
#include "player/manager/MatchSession.h"
#include "player/manager/MissionSession.h"
#include "player/weapons/PlayerWeapons.h"
#include "player/weapons/WeaponBehavior.h"
#include "player/weapons/WeaponHitReceiver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The mission controller and the network manager as a match would have them, recording what
// the weapons send.
struct FakeMission : MissionSession {
  // Starts as a network game; a test sets it to LOCAL to try solo play.
  GameType type = GameType::NETWORK;
  bool team = true;
  GameType CurrentGameType() const override { return type; }
  bool IsPaused() const override { return false; }
  bool ShowCursor() const override { return false; }
  bool IsZombieGame() const override { return true; }
  bool IsTeamGame() const override { return team; }
  void FailGame() override {}
  engine::GameObject* InfinitySprite() const override { return nullptr; }
  std::string GrenadeTemplate() const override { return {}; }
  std::string MineTemplate() const override { return {}; }
};

struct FakeMatch : MatchSession {
  bool initialised = true;
  // Pairs of weapon id and fire rate, in the order sent.
  std::vector<std::pair<std::string, float>> switches;
  std::vector<PlayerHit> hits;
  bool IsPaused() const override { return false; }
  bool IsNetworkInitialized() const override { return initialised; }
  void BeginPlayerBootstrap() override {}
  void SpawnNetworkExplosive(const std::string&, const engine::Vector3&) override {}
  void SendPlayerHit(const PlayerHit& hit) override { hits.push_back(hit); }
  void SendSwitchWeapon(const std::string& id, float rate) override { switches.emplace_back(id, rate); }
  // Comes back as the attacker id in a recorded hit.
  std::string LocalUserId() const override { return "me"; }
};

// A component that is also a hit receiver, so a shot that strikes its object can ask who was hit.
// Its team is 2 and it counts as live. Applying a hit does nothing here, since the tests look only
// at what goes to the match.
class EnemyPart : public engine::Component, public WeaponHitReceiver {
 public:
  Kind WeaponHitKind() const override { return Kind::PlayerPart; }
  bool IsLiveTarget() const override { return true; }
  int TargetTeam() const override { return 2; }
  std::string TargetId() const override { return "Enemy"; }
  void ApplyWeaponHit(const WeaponHit&) override {}
};

// The fakes are members, so they outlive the destructor's body, where they are unregistered; no
// session is left registered after its object is gone.
struct WeaponMatch : ::testing::Test {
  engine::TestDriver driver;
  FakeMission mission;
  FakeMatch match;
  PlayerWeapons* list = nullptr;

  WeaponMatch() {
    SaveManager::ResetForTests();
    SaveManager::InitCloud(std::nullopt);
    RegisterContent();
    GameSettings::LoadFile(std::filesystem::path(engine::Resources::ContentRoot()) / "data/settings.json");
    SaveManager::LoadSettings();
    MissionSession::Register(mission);
    MatchSession::Register(match);
    engine::GameObject& holder = engine::GameObject::Create("Weapons");
    list = &holder.AddComponent<PlayerWeapons>();
    // The position in this list is the index given to SetWeapon: 0 is the empty hand, 1 a
    // catalogue weapon, 2 a name the catalogue lacks.
    for (const char* id : {"!Unarmed", "ak47", "NotAWeapon"}) {
      engine::GameObject& object = engine::GameObject::Create(id, &holder.transform());
      auto& weapon = object.AddComponent<WeaponBehavior>();
      weapon.fireRate = 0.1f;
      list->weaponOrder.push_back(&object);
    }
    // Called once the slots are filled and both sessions are registered.
    list->Init();
  }
  ~WeaponMatch() override {
    MatchSession::Unregister(match);
    MissionSession::Unregister(mission);
    SaveManager::ResetForTests();
  }
};

TEST_F(WeaponMatch, SwitchWeaponGoesOutForCatalogueWeaponsOnly) {
  driver.Frames(1);
  // Forgets anything sent while the list started up, so the counts below begin at zero.
  match.switches.clear();
  list->SetWeapon(1);
  driver.Seconds(0.5f);
  ASSERT_EQ(match.switches.size(), 1u);
  EXPECT_EQ(match.switches[0].first, "ak47");
  // The second value is the fire rate of 0.1 set by the fixture.
  EXPECT_FLOAT_EQ(match.switches[0].second, 0.1f);

  list->SetWeapon(0);
  driver.Seconds(0.5f);
  EXPECT_EQ(match.switches.size(), 1u) << "the empty hand is not sent";
  EXPECT_TRUE(driver.logs().Contains("Requested weapon change to unarmed. Returning"));

  list->SetWeapon(2);
  driver.Seconds(0.5f);
  // The switch itself still happens locally; only the message is held back.
  EXPECT_EQ(list->currentWeapon, 2);
  EXPECT_EQ(match.switches.size(), 1u) << "a name the item list does not know stays home";

  // Slot 1 was sent earlier in this test, so the missing message now comes from the network state,
  // not from the weapon.
  match.initialised = false;
  list->SetWeapon(1);
  driver.Seconds(0.5f);
  EXPECT_EQ(match.switches.size(), 1u);
}

TEST_F(WeaponMatch, APlayerHitGoesThroughTheMatchInNetworkGamesOnly) {
  engine::TagManager::Add("Flesh");
  engine::GameObject& part = engine::GameObject::Create("Chest");
  // Five units straight ahead of the shot, which starts at the origin with an identity frame.
  part.transform().SetPosition({0, 0, 5});
  part.SetLayer(25);
  part.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
  part.AddComponent<EnemyPart>();
  driver.Frames(1);
  WeaponBehavior* weapon = list->weaponOrder[1]->GetComponent<WeaponBehavior>();
  // Set before the context is taken from the weapon, so that the shot carries it.
  weapon->Damage = 30;
  WeaponShot::Context ctx = weapon->ShotContext();
  ctx.origin = {0, 0, 0};
  ctx.frame = engine::Identity();
  // Fixed draws midway between the extremes keep the shot near the centre of its spread and make
  // the result repeatable.
  ctx.random = [] { return 0.5f; };
  WeaponShot::Fire(ctx);
  ASSERT_EQ(match.hits.size(), 1u);
  EXPECT_EQ(match.hits[0].damage, 30);
  EXPECT_EQ(match.hits[0].colliderName, "Chest");
  EXPECT_EQ(match.hits[0].attackerId, "me");
  // The receiver has two base classes, so it is cast to the component base before the addresses
  // are compared.
  EXPECT_EQ(match.hits[0].target, static_cast<const engine::Component*>(part.GetComponent<EnemyPart>()));

  mission.type = GameType::LOCAL;
  // A new context is built after the game type changes, so nothing worked out for the network game
  // is reused. The aim is the same and the target still stands there, so only the mode differs.
  WeaponShot::Context solo = weapon->ShotContext();
  solo.origin = {0, 0, 0};
  solo.frame = engine::Identity();
  solo.random = [] { return 0.5f; };
  WeaponShot::Fire(solo);
  EXPECT_EQ(match.hits.size(), 1u) << "solo play sends nothing";
}

}  // namespace
