/*
 * Drives the full gameplay scene with pressed buttons and simulated frames, then checks the state
 * that results in the body, weapon, camera, HUD and saved player. The fixture's Ready starts the
 * scene and lets the weapon come up. What the scene is built from, such as the map, the inventory
 * and the hooks, has to be set before that call. After it, a test holds or clicks buttons and
 * advances the driver, since nothing moves between frames. Animation records, touch input and the
 * time scale are reached through static calls, so tests clear or restore them around the steps
 * they measure.
 */
#include "content/Content.h"
#include "core/GameHooks.h"
#include "core/items/PickupInfo.h"
#include "core/player/UserInfo.h"
#include "core/settings/SettingsManager.h"
#include "engine/Camera.h"
#include "engine/Light.h"
#include "engine/Time.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "frontend/MenuServices.h"
#include "player/aim/CameraKick.h"
#include "player/aim/Ironsights.h"
#include "player/body/FPSRigidBodyWalker.h"
#include "player/body/HorizontalBob.h"
#include "player/body/VerticalBob.h"
#include "player/hud/HUDButton.h"
#include "player/input/InputControl.h"
#include "player/input/PlayerTutorialHooks.h"
#include "player/input/SmoothMouseLook.h"
#include "player/weapons/PlayerWeapons.h"
#include "player/weapons/WeaponBehavior.h"
#include "tests/player/PlayerScene.h"
#include "ui/UiDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace player_test {
namespace {

using engine::InputInjector;
using engine::Time;

// The shipped gameplay scene on the test yard, with the HUD's buttons pressed as a finger would.
struct PlayerRoad : PlayerScene {
  WeaponBehavior* Weapon() const { return manager->GetPlayerWeapons()->CurrentWeaponBehaviorComponent.Get(); }
  InputControl* Input() const { return body->InputComponent.Get(); }
  engine::Rigidbody* Rigid() const { return body->gameObject().GetComponent<engine::Rigidbody>(); }

  // Sends one half of a press, so a button stays down until a second call with false. The
  // assertion returns from this helper only: after a missing button the failure is recorded and
  // the calling test runs on.
  void Hold(const char* button, bool down) {
    engine::GameObject* object = driver().Find(button);
    ASSERT_NE(object, nullptr) << button;
    object->SendMessage("OnPress", engine::MessageArg(down));
  }

  // The clips asked of an object since the records were last cleared, in order.
  static std::vector<std::string> Clips(const std::string& object) {
    std::vector<std::string> clips;
    // Records of other kinds are skipped, because the tests compare whole lists and an extra entry
    // would break the equality.
    for (const auto& r : engine::Animation::Records())
      if (r.object == object && (r.kind == engine::AnimationRecordKind::CrossFade || r.kind == engine::AnimationRecordKind::Play))
        clips.push_back(r.clip);
    return clips;
  }

  // Ready to play: the saved weapon drawn, auto-fire off so that the fire button decides.
  void Ready() {
    // Written before Start, so the scene does not run a frame with another value.
    SaveManager::SetBool(SaveManager::SaveSettings::SET_AUTOFIRE, false);
    Start(1);
    // Simulated time for the draw to finish; a button pressed earlier would meet a weapon still
    // being raised.
    driver().Seconds(2.5f);
  }
};

// Leaves out y, so that rising or falling does not count as walking speed.
float Horizontal(const engine::Vector3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// Forward stays down for the whole test, so the changes of speed between the checks come from
// aiming alone: 4.25, then 4.25 x 0.6 = 2.55, then 4.25 again.
TEST_F(PlayerRoad, WalkingSettlesOnTheWalkSpeedAndAimingSlowsItToSixTenths) {
  Ready();
  InputInjector::PressTouchButton("Forward");
  driver().Seconds(2.0f);
  EXPECT_NEAR(Horizontal(Rigid()->velocity()), 4.25f, 1e-3f) << "the tuned walk speed, not a step short of it";
  Hold("btnAim", true);
  driver().Seconds(1.5f);
  EXPECT_TRUE(body->zoomed);
  EXPECT_TRUE(body->FPSWalkerComponent->state.zoomSpeed) << "the sights tell the walker";
  EXPECT_NEAR(Horizontal(Rigid()->velocity()), 4.25f * 0.6f, 1e-3f);
  EXPECT_NEAR(body->MainCamera->fieldOfView, Weapon()->zoomFOV, 0.5f);
  // The bobs take the aim's small amounts: a steadier view while aiming.
  EXPECT_NEAR(body->VerticalBobComponent->bobbingSpeed, 8.0f, 1e-4f);
  EXPECT_NEAR(body->HorizontalBobComponent->bobbingSpeed, 4.0f, 1e-4f);
  EXPECT_LT(body->VerticalBobComponent->bobbingAmount, 0.02f);
  Hold("btnAim", false);  // held past the toggle delay: aiming lasts only while held
  driver().Seconds(1.5f);
  EXPECT_FALSE(body->zoomed);
  EXPECT_NEAR(Horizontal(Rigid()->velocity()), 4.25f, 1e-3f);
  EXPECT_NEAR(body->VerticalBobComponent->bobbingSpeed, 12.0f, 1e-4f) << "walking bob speed";
  // The press was made through a static injector rather than on an object of this test, so it is
  // undone by hand.
  InputInjector::ReleaseTouchButton("Forward");
}

// The factor of a shot depends on how many shots came before it. Shots one to five have counts 0
// to 4 and stay at 1.2. The sixth has count 5 and base 2, the seventh count 6 and base 3. Counting
// a shot before working out its own factor would start the growth one shot early, at the fifth.
TEST_F(PlayerRoad, AStringOfShotsGrowsItsSpreadFromTheCountBeforeEachShot) {
  Ready();
  WeaponBehavior* rifle = Weapon();
  ASSERT_EQ(rifle->name(), "ak47");
  ASSERT_TRUE(rifle->useRecoilIncrease);
  const engine::Vector3 camera = body->MainCamTransform->position();
  EXPECT_LT(engine::Distance(rifle->ShotContext().origin, camera), 1e-4f) << "shots leave from the camera";
  std::vector<float> factors;
  int left = rifle->bulletsLeft;
  Hold("btnShoot", true);
  // The limit of 120 frames ends the loop when the gun does not fire; the size check after it then
  // reports the failure.
  for (int frame = 0; frame < 120 && factors.size() < 7; ++frame) {
    driver().Frames(1);
    // A drop in the clip marks a shot. The loop advances one frame at a time so that the factor is
    // read before the next shot replaces it.
    if (rifle->bulletsLeft != left) {
      left = rifle->bulletsLeft;
      factors.push_back(rifle->shotRecoilFactor);
    }
  }
  Hold("btnShoot", false);
  ASSERT_EQ(factors.size(), 7u);
  const float sixth = std::pow(2.0f, 1.2f / rifle->aimDirRecoilIncrease);
  const float seventh = std::pow(3.0f, 1.2f / rifle->aimDirRecoilIncrease);
  const std::vector<float> expected{1.2f, 1.2f, 1.2f, 1.2f, 1.2f, sixth, seventh};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(factors[i], expected[i], 1e-5f) << "shot " << i;
  // The records were not cleared after Ready, so clips from drawing the weapon may be among them.
  // That is why the count is a lower bound and only the last clip is named.
  EXPECT_GE(Clips("weaponMesh").size(), 7u);
  EXPECT_EQ(Clips("weaponMesh").back(), "Fire");
  // The muzzle light flashes with the string and goes out after it.
  engine::Light* light = body->MainCamTransform->gameObject().GetComponent<engine::Light>();
  ASSERT_NE(light, nullptr);
  driver().Seconds(0.5f);
  EXPECT_FALSE(light->enabled());
  driver().Seconds(0.5f);
  // Two waits of half a second make 1.0 s since the button was let go, which is past the 0.75 s.
  EXPECT_EQ(rifle->bulletsJustFired, 0) << "the string ends 0.75 s after its last shot";
}

TEST_F(PlayerRoad, ReloadAndSwitchPlayTheirClipsInOrder) {
  Ready();
  WeaponBehavior* rifle = Weapon();
  // A partly empty clip gives the reload something to load.
  rifle->bulletsLeft = 5;
  // Drops the clips of the draw, since the lists below must match exactly.
  engine::Animation::ClearRecords();
  Hold("btnReload", true);
  driver().Frames(2);
  Hold("btnReload", false);
  EXPECT_EQ(Clips("Main Camera"), std::vector<std::string>{"CameraReloadMP5"});
  EXPECT_EQ(Clips("weaponMesh"), std::vector<std::string>{"Reload"});
  // The extra 0.2 s carries the clock past the end of the reload, when the clip has been filled.
  driver().Seconds(rifle->reloadTime + 0.2f);
  EXPECT_EQ(rifle->bulletsLeft, rifle->bulletsPerClip);

  engine::Animation::ClearRecords();
  Hold("btnSwitchNext", true);
  driver().Frames(1);
  Hold("btnSwitchNext", false);
  driver().Seconds(1.0f);
  EXPECT_EQ(manager->GetPlayerWeapons()->currentWeapon, 2);
  EXPECT_EQ(Clips("Main Camera"), std::vector<std::string>{"CameraSwitch"});
  // Held in one local, so that the search and the comparison with the first record use the same
  // sequence.
  const auto records = engine::Animation::Records();
  const auto ready = std::find_if(records.begin(), records.end(), [](const auto& r) { return r.clip == "Ready"; });
  ASSERT_NE(ready, records.end()) << "the new weapon is readied";
  // Strictly later: a Ready clip started at the same moment as the first record would fail.
  EXPECT_GT(ready->time, records.front().time) << "after the camera's switch clip";
}

TEST_F(PlayerRoad, OnTheLadderTheBodyClimbsAndTheGunIsLoweredAndSilent) {
  Ready();
  engine::Rigidbody* rigid = Rigid();
  rigid->SetPosition({-20, 1.1f, -21.5f});  // at the foot of the ladder, facing it
  // Clears the speed left from before the move, so the body does not drift off the spot; the three
  // frames then let it settle before its height is taken.
  rigid->SetVelocity({0, 0, 0});
  driver().Frames(3);
  const float foot = body->transform().position().y;
  InputInjector::PressTouchButton("Forward");
  // Asserted, because the height and ammunition checks below mean nothing unless the body is on
  // the ladder.
  ASSERT_TRUE(driver().RunUntil([&] { return body->FPSWalkerComponent->climbing; }, 3.0f)) << "walked into the ladder";
  Hold("btnShoot", true);
  driver().Frames(2);
  // Read with the fire button already down, so a shot in the following 1.5 s would show as a
  // difference.
  const int clip = Weapon()->bulletsLeft;
  driver().Seconds(1.5f);
  EXPECT_TRUE(body->FPSWalkerComponent->climbing);
  EXPECT_GT(body->transform().position().y - foot, 1.0f) << "about 1 unit a second at a level view";
  EXPECT_FLOAT_EQ(body->IronsightsComponent->climbMove, -0.4f);
  EXPECT_EQ(Weapon()->bulletsLeft, clip) << "no shot while climbing";
  Hold("btnShoot", false);
  InputInjector::ReleaseTouchButton("Forward");
}

// The hooks go in through beforeGame because the look reports its first rotation while the scene
// starts; installed after Ready, they would miss it and the count of one would fail.
TEST_F(PlayerRoad, ChatNoticeTutorialReportsAndFreezes) {
  std::vector<std::string> notices;
  std::vector<PlayerTutorialHooks::Action> actions;
  std::vector<engine::Vector3> rotations;
  int initial = 0;
  beforeGame = [&] {
    // Runs first, so that the recording notice assigned next is the one left in place.
    InstallGameHooks();  // as the game's start-up does
    GameHooks::Current().showPopupNotice = [&](int, const std::string& message, const std::string&, bool) {
      notices.push_back(message);
    };
    PlayerTutorialHooks& hooks = PlayerTutorialHooks::Current();
    hooks.unfinished = [] { return true; };
    hooks.receiveAction = [&](PlayerTutorialHooks::Action a) { actions.push_back(a); };
    hooks.setInitialRotation = [&](const engine::Vector3&) { ++initial; };
    hooks.reportRotation = [&](const engine::Vector3& euler) { rotations.push_back(euler); };
  };
  Ready();
  EXPECT_EQ(initial, 1) << "the look hands its start to the tutorial";
  ui::UiDriver ui(driver());
  ui.Click("btnChat");
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], "Coming soon!");
  ui.Click("btnShoot");
  ui.Click("btnReload");
  ui.Click("btnBuyAmmo");
  // Exactly three entries, in click order, which also shows that the chat button reports no
  // tutorial action.
  EXPECT_EQ(actions, (std::vector{PlayerTutorialHooks::Action::Shoot, PlayerTutorialHooks::Action::Reload,
                                  PlayerTutorialHooks::Action::BuyAmmo}));
  // The tutorial's own switches, as the game installs them.
  MenuServices& services = MenuServices::Current();
  // Both must be set before they are called below.
  ASSERT_TRUE(services.setFreezes);
  ASSERT_TRUE(services.setCountRotation);
  services.setFreezes(true, true, true, true);
  EXPECT_TRUE(Input()->FreezeControls && Input()->FreezeFire && Input()->FreezeReload && Input()->FreezeBuyAmmo);
  services.setFreezes(false, false, false, false);
  EXPECT_FALSE(Input()->FreezeFire);
  services.setCountRotation(true);
  driver().Frames(3);
  // The total is three, so the frames run before counting was switched on reported nothing. After
  // it is switched off, three more frames leave the total alone.
  EXPECT_EQ(rotations.size(), 3u) << "each counted frame reports the view";
  services.setCountRotation(false);
  driver().Frames(3);
  EXPECT_EQ(rotations.size(), 3u);
}

TEST_F(PlayerRoad, TheHudSavesItsItemCountsAndTheWeaponSoundsPauseWithTime) {
  // Changed before Ready, so the scene comes up with four grenades in the first item slot.
  for (const ItemPtr& item : inventory)
    if (item->ID == "frag_grenade") {
      item->EquipSlot = HUDSlot::ITEM_PRIMARY;
      item->IsEquipped = true;
      static_cast<PickupInfo&>(*item).OwnedAmount = 4;
    }
  Ready();
  HUDButton* item = driver().Find("btnItem1")->GetComponent<HUDButton>();
  // Sets the count on the button itself, as if two of the four had been used. The saved inventory
  // must then show 2, which proves that saving reads the button.
  item->OwnedItem = 2;
  manager->SaveHUDOwned();
  driver().Seconds(0.5f);
  const auto saved = manager->CurrentPlayer->Inventory.Find([](const BaseItem& i) { return i.ID == "frag_grenade"; });
  ASSERT_TRUE(saved);
  EXPECT_EQ(static_cast<const PickupInfo&>(*saved).OwnedAmount, 2);

  PlayerWeapons* list = manager->GetPlayerWeapons();
  // Guards the index 1 on the next line.
  ASSERT_EQ(list->aSources.size(), 2u);
  const engine::AudioSource* sounds = list->aSources[1].Get();
  // Frames still run at time scale zero, which lets the weapon list notice the pause.
  Time::SetTimeScale(0.0f);
  driver().Frames(2);
  EXPECT_TRUE(list->audioPaused);
  Time::SetTimeScale(1.0f);
  driver().Frames(2);
  EXPECT_FALSE(list->audioPaused);
  EXPECT_FALSE(sounds->isPaused());
}

// The first click at full health must cost nothing. After 60 damage the second click restores 40,
// so 100 - 60 + 40 = 80, and the count drops from 2 to 1. The second click works soon after the
// refused one, so a refusal starts no cooldown.
TEST_F(PlayerRoad, AMedkitFromTheQuickBarHealsTheHurtPlayer) {
  auto medkit = Pickup("medkit_small", PickupType::HEALTH, 40, 2);
  medkit->IsEquipped = true;
  medkit->EquipSlot = HUDSlot::ITEM_SECONDARY;
  inventory.push_back(medkit);
  Ready();
  ui::UiDriver ui(driver());
  ui.Click("btnItem2");
  driver().Frames(2);
  HUDButton* button = driver().Find("btnItem2")->GetComponent<HUDButton>();
  EXPECT_EQ(button->OwnedItem, 2) << "a healthy player keeps the medkit";
  body->ApplyDamage(60.0f);
  ui.Click("btnItem2");
  driver().Frames(2);
  EXPECT_FLOAT_EQ(body->hitPoints, 80.0f);
  EXPECT_EQ(button->OwnedItem, 1);
}

// Receives PickUpItem by message name, so its count shows how often the use ray reached the crate.
struct UseCounter final : engine::Component {
  int picked = 0;
  void PickUpItem() { ++picked; }
  const engine::MessageTable* Messages() const override {
    // Static, so the table is built once and the returned pointer stays valid after the call.
    static const auto table = engine::MessageTable::Of<UseCounter>({{"PickUpItem", &UseCounter::PickUpItem}});
    return &table;
  }
};

TEST_F(PlayerRoad, TheUseRayWaitsWhileTheWeaponsSwitch) {
  Ready();
  const engine::Transform& camera = *body->MainCamTransform;
  engine::GameObject& crate = engine::GameObject::Create("AmmoCrate");
  crate.SetTag("Usable");
  // Placed along the camera's view, so the ray meets it without turning the player.
  crate.transform().SetPosition(camera.position() + camera.forward() * 1.2f);
  crate.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
  UseCounter& counter = crate.AddComponent<UseCounter>();
  Hold("btnSwitchNext", true);
  driver().Frames(1);
  Hold("btnSwitchNext", false);
  driver().Frames(2);
  // Without this, a switch that had already ended would make the zero count below meaningless.
  ASSERT_TRUE(manager->GetPlayerWeapons()->switching);
  Input()->useHold = true;  // a reserved input: no on-screen control writes it yet
  driver().Frames(2);
  EXPECT_EQ(counter.picked, 0) << "not while switching";
  // Let go and pressed again after the switch, so the later pick-up comes from a fresh press. Two
  // frames of holding give one pick-up, not two.
  Input()->useHold = false;
  ASSERT_TRUE(driver().RunUntil([&] { return !manager->GetPlayerWeapons()->switching; }, 2.0f));
  driver().Frames(1);
  Input()->useHold = true;
  driver().Frames(2);
  EXPECT_EQ(counter.picked, 1);
  Input()->useHold = false;
}

TEST_F(PlayerRoad, OnAShippedMapTheCameraWalksWithTheBody) {
  map = "Hangars_1";
  Ready();
  const engine::Transform& camera = *body->MainCamTransform;
  const engine::Vector3 start = body->transform().position();
  InputInjector::PressTouchButton("Forward");
  driver().Seconds(1.5f);
  InputInjector::ReleaseTouchButton("Forward");
  // Time for the body to stop and the camera to settle, as the offsets below are held to 0.05.
  driver().Seconds(1.0f);
  const engine::Vector3 walked = body->transform().position() - start;
  // A body stuck at the spawn would pass the camera checks without testing that the camera
  // follows.
  ASSERT_GT(Horizontal(walked), 0.5f) << "the map lets the player walk from the spawn";
  const engine::Vector3 offset = camera.position() - body->transform().position();
  EXPECT_LT(Horizontal(offset), 0.05f);
  EXPECT_NEAR(offset.y, body->FPSWalkerComponent->standingCamHeight, 0.05f);
  EXPECT_EQ(engine::FindObjectsOfType<PlayerManager>().size(), 1u) << "one gameplay scene, one player";
}

}  // namespace
}  // namespace player_test
