/*
 * Runs the assembled gameplay scene and checks that the player's parts work together, from the
 * bootstrap through walking, looking, fighting and dying to the saved profile. Tests shape the
 * inventory or title data where they need to, call Start for a live player, inject input or call a
 * method, then advance the driver and read component state, sound records or the log. The waits
 * carry meaning, because weapon selection and the ammo top-up come seconds after Start and
 * injected input shows its effect as frames run.
 */
#include "tests/player/PlayerScene.h"

#include "core/settings/SettingsManager.h"
#include "engine/Camera.h"
#include "core/player/UserInfo.h"
#include "core/player/PlayerCharacter.h"
#include "engine/Resources.h"
#include "engine/TagManager.h"
#include "player/manager/Boosts.h"
#include "engine/Time.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/Rigidbody.h"
#include "player/body/DragRigidbody.h"
#include "player/aim/CameraKick.h"
#include "player/body/FPSRigidBodyWalker.h"
#include "player/input/InputControl.h"
#include "player/input/LevelCameraSettings.h"
#include "player/manager/PlacedExplosive.h"
#include "player/manager/PlayerSpawnPoint.h"
#include "player/weapons/PlayerWeapons.h"
#include "player/input/SmoothMouseLook.h"
#include "player/weapons/WeaponBehavior.h"
#include "ui/BleedBehavior.h"

#include <algorithm>
#include <vector>

namespace player_test {
namespace {

using engine::InputInjector;
using engine::Time;

// rfind with position 0 tests only the start of the text. The 11 cut off is the length of the
// prefix "Bootstrap: " and has to change together with it.
std::vector<std::string> BootstrapSteps(engine::LogCapture& logs) {
  std::vector<std::string> steps;
  for (const auto& entry : logs.Entries())
    if (entry.text.rfind("Bootstrap: ", 0) == 0) steps.push_back(entry.text.substr(11));
  return steps;
}

TEST_F(PlayerScene, BootstrapInitialisesThenEnablesInItsFixedOrder) {
  Start();
  // The whole list is compared, so an added, missing or swapped step fails the test. The player's
  // components are all initialised before the first one is enabled, so none starts running beside
  // a neighbour that is not set up yet, and GameManager comes last.
  const std::vector<std::string> expected{
      "Init PlayerManager", "Init SmoothMouseLook", "Init FPSPlayer", "Init GunSway", "Init WeaponEffects",
      "Init Ironsights", "Init HorizontalBob", "Init VerticalBob", "Init FPSRigidBodyWalker", "Init DragRigidbody",
      "Init Footsteps", "Init InputControl", "Init CameraKick", "Enable FPSPlayer", "Enable SmoothMouseLook",
      "Enable CameraKick", "Enable GunSway", "Enable WeaponEffects", "Enable VerticalBob", "Enable HorizontalBob",
      "Enable Ironsights", "Enable FPSRigidBodyWalker", "Enable DragRigidbody", "Enable Footsteps",
      "Enable WorldRecenter", "Enable InputControl", "Init GameManager"};
  EXPECT_EQ(BootstrapSteps(driver().logs()), expected);
  EXPECT_TRUE(network->IsNetworkInitialized());
  EXPECT_EQ(manager->PlayerScores.size(), 7u) << "a solo mission keeps the zombie-game table";
}

TEST_F(PlayerScene, SpawnsWithinTheRangesAtHeightFourAndDropsOntoTheFloor) {
  Start();
  const engine::Vector3 point = driver().Find("PlayerSpawn")->transform().position();
  // The offset is taken right after Start, while the body is still near the top of its fall.
  // Height 4 over a point at 0.5 gives 3.5, and the check for more than 3 leaves room for the
  // first steps downwards.
  const engine::Vector3 p = manager->transform().position() - point;
  EXPECT_GE(p.x, 0.0f);
  EXPECT_LE(p.x, 2.0f);
  EXPECT_GE(p.z, 0.0f);
  EXPECT_LE(p.z, 4.0f);
  EXPECT_GT(std::fabs(p.x) + std::fabs(p.z), 0.01f) << "a random offset from the point";
  EXPECT_GT(p.y, 3.0f) << "created at height 4, not at the point's 0.5";
  const engine::GameObject* audio = engine::GameObject::Find("AudioManager");
  ASSERT_NE(audio, nullptr);
  EXPECT_FLOAT_EQ(audio->transform().position().y, 0.5f);
  driver().Seconds(2.0f);
  EXPECT_NEAR(manager->transform().position().y, 1.0f, 0.15f) << "standing on the floor";
  EXPECT_TRUE(manager->fpsPlayer->FPSWalkerComponent->grounded);
  EXPECT_FLOAT_EQ(body->hitPoints, 100.0f) << "a drop of about three units does no damage";
}

TEST_F(PlayerScene, WeaponStepsSelectTheLastWeaponAfterOneSecondAndTopUpAfterTwo) {
  Start(2);
  PlayerWeapons* weapons = manager->GetPlayerWeapons();
  ASSERT_NE(weapons, nullptr);
  // Index 0 is the empty hand and the three weapons of the default inventory follow it, which
  // makes four entries and puts the rifle at index 1.
  ASSERT_EQ(weapons->weaponOrder.size(), 4u);
  WeaponBehavior* rifle = weapons->weaponOrder[1]->GetComponent<WeaponBehavior>();
  EXPECT_EQ(rifle->ammo, 150);
  // 1.3 s lies after the selection at one second and before the top-up at two. The further second
  // below passes the top-up as well.
  driver().Seconds(1.3f);
  EXPECT_EQ(weapons->currentWeapon, 2) << "the saved weapon is restored";
  EXPECT_EQ(rifle->ammo, 150);
  driver().Seconds(1.0f);
  EXPECT_EQ(rifle->ammo, 150) << "only weapons below 50 spare rounds are topped up";
}

TEST_F(PlayerScene, AnOutOfRangeSavedWeaponTakesTheFirst) {
  // The valid indices run from 0 to 3. A saved 9 falls back to 1, the first real weapon, and not
  // to 0, the empty hand.
  Start(9);
  driver().Seconds(1.5f);
  EXPECT_EQ(manager->GetPlayerWeapons()->currentWeapon, 1);
}

TEST_F(PlayerScene, AnUnknownWeaponIdIsRefusedAndLeavesTheHandEmpty) {
  inventory[0] = Weapon("NoSuchGun", HUDSlot::WEAPON_FIRST, 10, 10);
  inventory[1] = Weapon("../../etc/passwd", HUDSlot::WEAPON_SECOND, 10, 10);
  // A registered template that is no weapon: the player's own.
  inventory[2] = Weapon(PlayerCharacter::CHARACTERS().front().PrefabName, HUDSlot::MELEE_FIRST, 0, 10, true);
  inventory.pop_back();
  Start();
  EXPECT_TRUE(driver().logs().Contains(engine::LogLevel::Warning, "no weapon template for item id 'NoSuchGun'"));
  EXPECT_TRUE(driver().logs().Contains(engine::LogLevel::Warning,
                                       "no weapon template for item id '" + PlayerCharacter::CHARACTERS().front().PrefabName));
  // The third id does name a registered template, so finding a template is not enough for it to
  // become a weapon. If it were accepted, the player's own prefab would bring a second
  // PlayerManager into the scene.
  EXPECT_EQ(engine::FindObjectsOfType<PlayerManager>().size(), 1u) << "no second player from a weapon id";
  EXPECT_EQ(manager->GetPlayerWeapons()->weaponOrder.size(), 1u) << "only the empty hand";
  driver().Seconds(1.5f);
  EXPECT_EQ(manager->GetPlayerWeapons()->currentWeapon, 0);
}

TEST_F(PlayerScene, LoadoutAppliesUpgradesCapsAndMeleeRange) {
  auto rifle = Weapon("ak47", HUDSlot::WEAPON_FIRST, 500, 48);
  rifle->CurrentUpgradeRank = 5;
  rifle->UpgradeMultiplier = 0.1;
  inventory[0] = rifle;
  Start();
  PlayerWeapons* weapons = manager->GetPlayerWeapons();
  const WeaponBehavior* w = weapons->weaponOrder[1]->GetComponent<WeaponBehavior>();
  EXPECT_EQ(weapons->weaponOrder[1]->name(), "ak47");
  // An amount over the cap is not cut to the cap itself: 500 is above 300 and becomes 180. The
  // upgrade takes fireRate from 0.1 to 0.095 and the range from 90 to 162.
  EXPECT_EQ(w->ammo, 180) << "500 spare rounds over the cap of 300";
  EXPECT_NEAR(w->fireRate, 0.1f - 0.005f, 1e-5f);
  EXPECT_NEAR(w->range, 90.0f + 90.0f * 0.8f, 1e-3f);
  EXPECT_FLOAT_EQ(weapons->weaponOrder[3]->GetComponent<WeaponBehavior>()->range, 2.0f);
  EXPECT_EQ(manager->meleeWeapon, 3);
  EXPECT_EQ(manager->GrenadeDmg, 120);
  EXPECT_EQ(manager->MineDmg, 150);
  for (const auto& entry : driver().logs().Entries())
    EXPECT_EQ(entry.text.find("UID"), std::string::npos) << "no player id in the log: " << entry.text;
}

TEST_F(PlayerScene, TouchInputWalksAndTheLookTurnsTheWalk) {
  Start();
  // The body is created in the air, so this wait lets it drop and settle. Otherwise the fall would
  // be mixed into the distance measured from here.
  driver().Seconds(1.5f);
  const engine::Vector3 start = manager->transform().position();
  InputInjector::PressTouchButton("Forward");
  driver().Seconds(1.0f);
  InputInjector::ReleaseTouchButton("Forward");
  const engine::Vector3 walked = manager->transform().position() - start;
  EXPECT_GT(walked.z, 2.5f) << "about 4.25 units a second once up to speed";
  EXPECT_LT(std::fabs(walked.x), 0.2f);

  SmoothMouseLook* look = body->MouseLookComponent.Get();
  InputInjector::SetStick("LookStick", {1.0f, 0.0f});
  driver().Frames(30);
  InputInjector::ReleaseStick("LookStick");
  // With the stick released, these frames let the view finish its turn, so the second walk goes in
  // one direction. The first walk serves as the comparison, with less than 0.2 of movement on x.
  driver().Frames(60);
  EXPECT_GT(look->rotationX, 45.0f);
  driver().Seconds(1.0f);
  const engine::Vector3 before = manager->transform().position();
  InputInjector::PressTouchButton("Forward");
  driver().Seconds(1.0f);
  InputInjector::ReleaseTouchButton("Forward");
  const engine::Vector3 turned = manager->transform().position() - before;
  EXPECT_GT(turned.x, 1.0f) << "the body walks where the view looks";
  driver().Seconds(0.5f);
  // Rotation stays frozen while the player lives, so walking and turning cannot tip the body over.
  // Death is what releases it, as the death test shows.
  EXPECT_EQ(body->gameObject().GetComponent<engine::Rigidbody>()->freezeRotation(), true);
}

TEST_F(PlayerScene, TheCameraFollowsTheWalkingBody) {
  Start();
  driver().Seconds(1.5f);
  const engine::Transform& camera = *body->MainCamTransform;
  const engine::Transform& player = manager->transform();
  const float eye = body->FPSWalkerComponent->standingCamHeight;
  const auto offset = [&] { return camera.position() - player.position(); };
  EXPECT_NEAR(offset().y, eye, 0.05f) << "at eye height above the standing body";
  const engine::Vector3 start = player.position();
  InputInjector::PressTouchButton("Forward");
  float worstLag = 0.0f;
  // The loop ends on the distance walked and not after a number of frames. The time check inside
  // it stops a body that is stuck from keeping the loop running for ever. The lag is measured on x
  // and z alone, so height changes while walking do not count.
  while ((player.position() - start).z < 6.0f) {
    driver().Frames(1);
    const engine::Vector3 d = offset();
    worstLag = std::max(worstLag, std::sqrt(d.x * d.x + d.z * d.z));
    ASSERT_LT(Time::time(), 60.0f) << "the body never walked 6 m";
  }
  InputInjector::ReleaseTouchButton("Forward");
  EXPECT_LT(worstLag, 0.5f) << "the rig trails the body by its smoothing only";
  driver().Seconds(1.0f);
  const engine::Vector3 rest = offset();
  EXPECT_LT(std::sqrt(rest.x * rest.x + rest.z * rest.z), 0.05f);
  EXPECT_NEAR(rest.y, eye, 0.05f);
  EXPECT_GT((camera.position() - start).z, 6.0f) << "the view went along";
  // The shot leaves from the camera, wherever the body has walked to.
  WeaponBehavior* weapon = manager->CurrentWeaponBeh.Get();
  ASSERT_NE(weapon, nullptr);
  EXPECT_LT(engine::Distance(weapon->ShotContext().origin, camera.position()), 1e-4f);
  EXPECT_GT(weapon->ShotContext().origin.z - start.z, 6.0f);
}

TEST_F(PlayerScene, LookPitchStopsAtItsLimitsAndSensitivityScales) {
  Start();
  SmoothMouseLook* look = body->MouseLookComponent.Get();
  look->SetLookSensitivity(8.0f);
  EXPECT_FLOAT_EQ(look->sensitivityAmt, 8.0f);
  InputInjector::SetStick("LookStick", {0.0f, -1.0f});
  driver().Frames(120);
  EXPECT_FLOAT_EQ(look->rotationY, -45.0f);
  InputInjector::SetStick("LookStick", {0.0f, 1.0f});
  driver().Frames(120);
  EXPECT_FLOAT_EQ(look->rotationY, 35.0f);
  // The limit of 35 applies to pitch and recoil together. With a recoil of 5 the base pitch has to
  // come down to 30, even though the stick is still pushed fully up.
  look->recoilY = 5.0f;
  driver().Frames(5);
  EXPECT_FLOAT_EQ(look->rotationY + look->recoilY, 35.0f) << "recoil narrows the range of the base pitch";
  InputInjector::ReleaseStick("LookStick");
}

TEST_F(PlayerScene, AHalfPushedLookStickStillTurnsTheView) {
  Start();
  InputControl* input = body->InputComponent.Get();
  InputInjector::SetStick("LookStick", {0.5f, 0.0f});
  driver().Frames(2);
  // The threshold is far below the 0.5 that is pushed, so the test does not fix the response
  // curve. It requires only that half a push is not lost.
  EXPECT_GT(input->lookX, 0.05f);
  InputInjector::ReleaseStick("LookStick");
}

TEST_F(PlayerScene, DirectionButtonsAndFreezeFire) {
  Start();
  InputControl* input = body->InputComponent.Get();
  // Left and Right held together cancel out to 0 on x. Forward and the full stick would add up to
  // 2 on y, so the sum has to be limited to 1.
  InputInjector::PressTouchButton("Left");
  InputInjector::PressTouchButton("Right");
  InputInjector::PressTouchButton("Forward");
  InputInjector::SetStick("MoveStick", {0.0f, 1.0f});
  driver().Frames(2);
  EXPECT_FLOAT_EQ(input->moveX, 0.0f);
  EXPECT_FLOAT_EQ(input->moveY, 1.0f) << "button and stick together stay at 1";
  InputInjector::ReleaseAll();

  SettingsManager::Instance()->Autofire = false;
  engine::GameObject* shoot = driver().Find("btnShoot");
  ASSERT_NE(shoot, nullptr);
  shoot->SetActive(true);  // shown with auto-fire off
  shoot->SendMessage("OnPress", engine::MessageArg(true));
  driver().Frames(2);
  EXPECT_TRUE(input->fireHold);
  // The freeze is set while the button is still down, so the release sent next must not get
  // through. CancelInput then clears the held fire although FreezeFire is still set.
  input->FreezeFire = true;
  shoot->SendMessage("OnPress", engine::MessageArg(false));
  driver().Frames(2);
  EXPECT_TRUE(input->fireHold) << "frozen fire keeps its last value";
  input->CancelInput();
  EXPECT_FALSE(input->fireHold);
  EXPECT_TRUE(input->FreezeControls);
}

TEST_F(PlayerScene, FallingFromHighCostsHealthByTheWholeHeight) {
  Start();
  driver().Seconds(1.5f);
  const float before = body->hitPoints;
  engine::Rigidbody* rigid = body->gameObject().GetComponent<engine::Rigidbody>();
  // The drop from 11 to a standing height of about 1 is ten units, and at 2 damage a unit it costs
  // about 20. Counting only the part above the 5.5 limit would cost about 9 and miss the window.
  // The velocity is zeroed so that the fall starts from rest.
  rigid->SetPosition({5, 11, 5});
  rigid->SetVelocity({0, 0, 0});
  driver().Seconds(3.0f);
  const float lost = before - body->hitPoints;
  EXPECT_GT(lost, 17.0f) << "a fall of about ten units";
  EXPECT_LT(lost, 23.0f);
  EXPECT_GE(Plays("land_stone"), 1);
}

TEST_F(PlayerScene, DeathBroadcastsOnceBodyFirstAndFailsTheMission) {
  Start();
  engine::AudioManager::ClearRecords();
  body->ApplyDamage(30.0f);
  EXPECT_FLOAT_EQ(body->hitPoints, 70.0f);
  EXPECT_FLOAT_EQ(ui::BleedBehavior::BloodAmount, 0.55f);
  body->ApplyDamage(500.0f);
  EXPECT_TRUE(manager->IsDead);
  EXPECT_TRUE(game->IsGameFailed);
  EXPECT_EQ(Plays("PlayerDead"), 1);
  // The player is dead already, so neither another hit nor a direct call to Die may play the death
  // sound or run the death a second time.
  body->ApplyDamage(10.0f);
  body->Die();
  EXPECT_EQ(Plays("PlayerDead"), 1) << "each life dies once";
  // The defeat slows the game down, so the body's fall comes in game time, not in real time.
  EXPECT_TRUE(driver().RunUntil([&] { return Plays("Body Fall Generic Medium 01") == 1; }, 60.0f));
  EXPECT_TRUE(driver().RunUntil(
      [&] { return !body->gameObject().GetComponent<engine::Rigidbody>()->freezeRotation(); }, 60.0f))
      << "the dead body topples";
  EXPECT_FALSE(body->MouseLookComponent->enabled());
}

TEST_F(PlayerScene, TheMissionFailsEvenWhenTheManagerHearsOfTheDeathFirst) {
  Start();
  // A player object whose manager sits before its body.
  engine::GameObject& other = engine::GameObject::Create("OtherOrder");
  auto& otherManager = other.AddComponent<PlayerManager>();
  auto& otherBody = other.AddComponent<FPSPlayer>();
  otherBody.hitPoints = 10.0f;
  // The message reaches the manager first and sets its IsDead before the body takes its turn. The
  // body's own death step must therefore not skip itself because the player is already marked
  // dead, or the mission would not fail.
  otherBody.SendMessage("Die");
  EXPECT_TRUE(otherManager.IsDead);
  EXPECT_TRUE(game->IsGameFailed) << "the body's death step ran although the manager was told first";
}

TEST_F(PlayerScene, HealingMedkitsAndTheLifeMaximum) {
  Start();
  EXPECT_FLOAT_EQ(manager->MaxHealth, 100.0f);
  body->ApplyDamage(50.0f);
  // Health is 50 of 100 here. A kit of 20 fits under the maximum, while one of 60 would pass it by
  // 10. Using 80 below is allowed all the same and stops at 100.
  EXPECT_TRUE(manager->NeedsMedkit(20.0f));
  EXPECT_FALSE(manager->NeedsMedkit(60.0f)) << "measured against this life's maximum of 100, not 400";
  manager->UseMedkit(80.0f);
  EXPECT_FLOAT_EQ(body->hitPoints, 100.0f);
}

TEST_F(PlayerScene, HealthBoostRaisesTheMaximumByHalf) {
  auto boost = Pickup("boost_health", PickupType::HEALTH_BOOST, 0);
  boost->IsExpirable = true;
  boost->ExpireDate = now + engine::TimeSpan::FromMinutes(30);
  inventory.push_back(boost);
  // The odd value shows how the fraction is treated: 301 x 1.5 = 451.5, which becomes 451.
  // Rounding to the nearest number would give 452.
  TitleData::Set("health", "301");
  Start();
  EXPECT_FLOAT_EQ(manager->MaxHealth, 451.0f);
  EXPECT_FLOAT_EQ(body->hitPoints, 451.0f);
  // The boost was given 30 minutes, so 31 puts it past its end. No frame runs before the check, so
  // the answer has to come from the clock at the time of the call.
  now = now + engine::TimeSpan::FromMinutes(31);
  EXPECT_FALSE(manager->Boosts->CheckIsActive(static_cast<int>(PickupType::HEALTH_BOOST))) << "timed on the game clock";
}

TEST_F(PlayerScene, HeartbeatBelowTwentyPlaysOnItsInterval) {
  Start();
  engine::AudioManager::ClearRecords();
  // 100 - 85 leaves 15, which is under the threshold of 20. Healing by 50 later brings 65, and the
  // sound must have stopped two frames after that.
  body->ApplyDamage(85.0f);
  driver().Seconds(2.5f);
  const int plays = Plays("heartbeat-02a");
  EXPECT_GE(plays, 2);
  EXPECT_LE(plays, 4) << "not once a frame";
  body->HealPlayer(50.0f);
  driver().Frames(2);
  EXPECT_FALSE(engine::AudioManager::IsPlaying("heartbeat-02a"));
}

TEST_F(PlayerScene, AutoBuyBuysOncePerReport) {
  Start();
  driver().Seconds(1.5f);
  SettingsManager::Instance()->AutoBuyAmmo = true;
  manager->CurrentWeponInfo = Weapon("ak47", HUDSlot::WEAPON_FIRST, 0, 48);
  manager->CurrentWeaponBeh->ammo = 0;
  const int cash = manager->CurrentPlayer->Cash.value();
  // Two reports of zero follow each other, but just one purchase may result: 100 cash for 30
  // rounds, the price and amount that Weapon() gives its items. A second purchase would show as
  // 200 cash and 60 rounds.
  manager->SetBulletsLeft(0);
  manager->SetAmmo(0);
  EXPECT_EQ(manager->CurrentPlayer->Cash.value(), cash - 100);
  EXPECT_EQ(manager->CurrentWeaponBeh->ammo, 30);
}

TEST_F(PlayerScene, ExplosivesAreCountedAndThrownFromTheirTemplates) {
  // A minimal placed explosive, which lets the test fill the count without throwing anything or
  // needing a mine template.
  struct Placed : engine::Component, PlacedExplosive {
    int kind = MINE;
    int ExplosiveKind() const override { return kind; }
  };
  int inits = 0;
  engine::Resources::RegisterTemplate("Grenade", [&inits](engine::GameObject& root) {
    (void)root;
    ++inits;
  });
  Start();
  for (int i = 0; i < 4; ++i) engine::GameObject::Create("mine").AddComponent<Placed>();
  // The limit is five of a kind. The fifth mine, added next, closes the kind to more, while
  // grenades are counted apart and stay allowed.
  EXPECT_TRUE(manager->CanSpawnNewExplosives(PlacedExplosive::MINE)) << "four placed, a fifth allowed";
  engine::GameObject::Create("mine").AddComponent<Placed>();
  EXPECT_FALSE(manager->CanSpawnNewExplosives(PlacedExplosive::MINE));
  EXPECT_TRUE(manager->CanSpawnNewExplosives(PlacedExplosive::GRENADE));

  engine::AudioManager::ClearRecords();
  manager->ThrowExplosive(PlacedExplosive::GRENADE);
  EXPECT_EQ(inits, 1);
  EXPECT_NE(engine::GameObject::Find("Grenade(Clone)"), nullptr);
  // No mine template is registered, so this throw logs an error and creates nothing. Its throwing
  // sound still plays, which makes two with the grenade's.
  manager->ThrowExplosive(PlacedExplosive::MINE);
  EXPECT_TRUE(driver().logs().Contains(engine::LogLevel::Error, "no mine template"));
  EXPECT_EQ(Plays("grenade_throw"), 2);
}

TEST_F(PlayerScene, SlowMotionIsPulledBackToFullSpeed) {
  Start();
  // Recovery is driven by scaled time, so it feeds on itself: the scale grows about e^3 times a
  // second. From 0.01 it is near 0.045 after half a second and reaches 1 after roughly 1.5 s,
  // which the total of 2 s covers.
  Time::SetTimeScale(0.01f);
  driver().Seconds(0.5f);
  const float early = Time::timeScale();
  EXPECT_GT(early, 0.02f);
  EXPECT_LT(early, 0.95f) << "3 a second of scaled time: slow at first";
  driver().Seconds(1.5f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(PlayerScene, EndOfFightSavesWriteAmmoAndUsageIntoTheProfile) {
  Start();
  driver().Seconds(7.0f);  // the rifle in hand counts five seconds of use
  manager->GetPlayerWeapons()->weaponOrder[1]->GetComponent<WeaponBehavior>()->ammo = 77;
  manager->SaveAmmoCoroutine();
  manager->SaveWeaponUsageCoroutine();
  // Both saves are coroutines and finish in later frames. Reading the profile before IsSaving
  // turns false could still show the old ammo and usage.
  ASSERT_TRUE(driver().RunUntil([&] { return !manager->IsSaving(); }, 2.0f));
  // The cast gives null when the item is absent and also when it is not a weapon, so the ASSERT
  // below covers both before the fields are read.
  const auto stored = std::dynamic_pointer_cast<WeaponInfo>(
      manager->CurrentPlayer->Inventory.Find([](const BaseItem& item) { return item.ID == "ak47"; }));
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->Ammo, 77);
  EXPECT_GE(stored->UsageSpan.TotalSeconds(), 5.0);
}

}  // namespace
}  // namespace player_test

namespace player_test {
namespace {

TEST_F(PlayerScene, ContentSetsOnlyRegisteredTags) {
  Start();
  for (const PlayerCharacter& character : PlayerCharacter::CHARACTERS())
    ASSERT_NE(engine::Instantiate(character.PrefabName), nullptr) << character.PrefabName;
  for (const char* weapon : {"ak47", "Kabar", "Baretta92"}) ASSERT_NE(engine::Instantiate(weapon), nullptr);
  // An unknown tag shows up here as a log message, so the templates are instantiated first to make
  // them set their tags, and the log is searched afterwards.
  for (const auto& entry : driver().logs().Entries())
    EXPECT_EQ(entry.text.find("is not defined"), std::string::npos) << entry.text;
  for (const char* tag : {"NPC", "Usable", "PickUp", "Stone", "Wood", "Glass", "Metal", "Dirt", "Water"})
    EXPECT_TRUE(engine::TagManager::Exists(tag)) << tag;
}

}  // namespace
}  // namespace player_test

namespace player_test {
namespace {

TEST_F(PlayerScene, DraggingCarriesALooseBodyAndRestoresItsDamping) {
  Start();
  driver().Seconds(1.5f);
  engine::Rigidbody* crate = driver().Find("Crate0")->GetComponent<engine::Rigidbody>();
  // The crate's own drag is noted before it is picked up, because carrying replaces it with 10 and
  // letting go has to bring the old value back.
  const float ownDrag = crate->drag();
  engine::Transform& camera = *body->MainCamTransform;
  // Looking and camera kick are switched off so that they do not move the camera away from the
  // pose set below, from which the crate is picked up.
  body->MouseLookComponent->SetEnabled(false);
  body->CameraKickComponent->SetEnabled(false);
  camera.SetPositionAndRotation({4, 0.5f, 3.5f}, engine::Identity());
  InputControl* input = body->InputComponent.Get();
  input->moveHold = true;
  driver().Frames(3);
  DragRigidbody* drag = body->gameObject().GetComponent<DragRigidbody>();
  EXPECT_TRUE(drag->dragState);
  EXPECT_TRUE(body->FPSWalkerComponent->holdingObject);
  EXPECT_FLOAT_EQ(crate->drag(), 10.0f);
  EXPECT_TRUE(body->FPSWalkerComponent->hideWeapon) << "the weapon goes down while carrying";
  input->moveHold = false;
  driver().Frames(2);
  EXPECT_FALSE(drag->dragState);
  EXPECT_FALSE(body->FPSWalkerComponent->holdingObject);
  EXPECT_FLOAT_EQ(crate->drag(), ownDrag);
}

}  // namespace
}  // namespace player_test

namespace player_test {
namespace {

TEST_F(PlayerScene, JumpingLiftsTheBodyOncePerPressAndLandsAgain) {
  Start();
  driver().Seconds(1.5f);
  InputControl* input = body->InputComponent.Get();
  const float floor = manager->transform().position().y;
  input->jumpHold = true;  // no on-screen control writes it yet; a keyboard or gamepad would
  float highest = floor;
  // The peak falls somewhere between the frames, so the highest position is tracked over 40 of
  // them instead of being read once.
  for (int i = 0; i < 40; ++i) {
    driver().Frames(1);
    highest = std::max(highest, manager->transform().position().y);
  }
  EXPECT_GT(highest - floor, 0.5f);
  driver().Seconds(1.0f);
  EXPECT_NEAR(manager->transform().position().y, floor, 0.1f);
  float again = floor;
  // jumpHold has stayed true since the first jump. The body must remain on the floor throughout,
  // because a new jump needs a new press.
  for (int i = 0; i < 40; ++i) {
    driver().Frames(1);
    again = std::max(again, manager->transform().position().y);
  }
  EXPECT_LT(again - floor, 0.05f) << "holding the button does not jump again";
  input->jumpHold = false;
}

}  // namespace
}  // namespace player_test

namespace player_test {
namespace {

// Supplies known camera values in place of a map's own: a yaw of 90, a black background and a cull
// distance that the test varies.
struct MapCamera final : engine::Component, LevelCameraSettings {
  float cull = 25.0f;
  float LookAtY() const override { return 90.0f; }
  float CameraCullDistance() const override { return cull; }
  engine::Color CameraClearColor() const override { return engine::Color::Black(); }
};

TEST_F(PlayerScene, TheMapsCameraValuesReachTheMainCamera) {
  for (const float cull : {25.0f, 26.0f}) {
    // The object carries the name LevelManager but not the LevelManager component, so Start still
    // finds none and loads the gameplay scene itself. It is created before that load, so the
    // settings are there when the player starts.
    beforeGame = [cull] { engine::GameObject::Create("LevelManager").AddComponent<MapCamera>().cull = cull; };
    Start();
    const engine::Camera* camera = network->mainCamera.Get();
    // 25 does not count as a distance of the map's own and leaves the far plane at 300, while 26
    // is just above it and is taken over unchanged.
    EXPECT_FLOAT_EQ(camera->farClipPlane, cull > 25.0f ? 26.0f : 300.0f) << cull;
    EXPECT_FLOAT_EQ(camera->backgroundColor.b, 0.0f);
    driver().Frames(30);
    EXPECT_NEAR(body->MouseLookComponent->transform().eulerAngles().y, 90.0f, 1.0f) << "the view starts at the map's yaw";
  }
}

}  // namespace
}  // namespace player_test

namespace player_test {
namespace {

TEST_F(PlayerScene, TheWeaponInHandIsTheNextFightsFirst) {
  Start();
  driver().Seconds(1.5f);
  manager->GetPlayerWeapons()->SetWeapon(3);
  driver().Seconds(0.5f);
  EXPECT_EQ(manager->CurrentPlayer->LastWeapon, 3);
  manager->SelectNoWeapon();
  driver().Seconds(0.5f);
  // Index 0, the empty hand, must not overwrite the saved choice, or the next fight would start
  // from 0 and not from the weapon last held.
  EXPECT_EQ(manager->CurrentPlayer->LastWeapon, 3) << "putting the weapon away keeps the last one";
  manager->CurrentPlayer->SaveInstanceToDisk(false);
  // A newly built UserInfo does not share memory with the current player, so finding 3 in it shows
  // that the value went through the save.
  EXPECT_EQ(UserInfo().LastWeapon, 3);
}

}  // namespace
}  // namespace player_test
