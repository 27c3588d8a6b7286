/*
 * Plays whole stretches of a player scene and checks weapons, the quick bar and ammunition
 * purchases through the state a player would see. Each test calls Start and lets 2.5 s pass; where
 * it needs inventory or title data, it sets them before that. It then presses buttons, runs a few
 * frames and reads the counts, because the effect of a press shows only once frames have run. The
 * fixture supplies the current weapon, the input component and a target in front of the camera.
 */
#include "core/items/PickupInfo.h"
#include "core/settings/SettingsManager.h"
#include "engine/Resources.h"
#include "engine/physics/SphereCollider.h"
#include "core/player/UserInfo.h"
#include "core/widgets/CountdownTimer.h"
#include "player/hud/HUDButton.h"
#include "player/aim/Ironsights.h"
#include "player/input/InputControl.h"
#include "player/weapons/PlayerWeapons.h"
#include "player/weapons/WeaponBehavior.h"
#include "player/weapons/WeaponHitReceiver.h"
#include "tests/player/PlayerScene.h"
#include "ui/HUDText.h"
#include "ui/UILabel.h"
#include "ui/UiDriver.h"

#include <gtest/gtest.h>

namespace player_test {
namespace {

// A zombie's body part as the zombies' code would give it.
class PartStub : public engine::Component, public WeaponHitReceiver {
 public:
  int hits = 0;
  int lastDamage = 0;
  Kind WeaponHitKind() const override { return Kind::ZombiePart; }
  bool IsLiveTarget() const override { return true; }
  void ApplyWeaponHit(const WeaponHit& hit) override {
    ++hits;
    lastDamage = hit.damage;
  }
};

struct WeaponScene : PlayerScene {
  // The builder registered here does nothing to the object it gets, so throwing a grenade finds a
  // template but adds no further behaviour to the scene.
  void SetUp() override {
    PlayerScene::SetUp();
    // A thrown grenade of our own: another test's template may refer to its own, ended scope.
    engine::Resources::RegisterTemplate("Grenade", [](engine::GameObject&) {});
  }

  // Looked up afresh on each call: a pointer kept from before a weapon switch still names the old
  // weapon.
  WeaponBehavior* Weapon() const { return manager->GetPlayerWeapons()->CurrentWeaponBehaviorComponent.Get(); }
  InputControl* Input() const { return body->InputComponent.Get(); }

  // Puts the target on the camera's own forward line, so it is in the sights without any turning.
  // At 8 m the 0.6 m sphere begins 7.4 m away. Call it after Start, since it reads the camera.
  PartStub& PartAhead(float distance) {
    engine::Transform& camera = *body->MainCamTransform;
    engine::GameObject& part = engine::GameObject::Create("Spine");
    part.transform().SetPosition(camera.position() + camera.forward() * distance);
    part.SetLayer(25);
    part.SetTag("Flesh");
    part.AddComponent<engine::SphereCollider>().SetRadius(0.6f);
    return part.AddComponent<PartStub>();
  }
};

TEST_F(WeaponScene, AutoFireShootsAZombiePartInViewAndStopsWhenItIsGone) {
  Start(1);
  driver().Seconds(2.5f);
  WeaponBehavior* weapon = Weapon();
  ASSERT_NE(weapon, nullptr);
  ASSERT_EQ(weapon->name(), "ak47");
  const int clip = weapon->bulletsLeft;
  SettingsManager::Instance()->Autofire = true;
  PartStub& part = PartAhead(8.0f);
  driver().Seconds(1.0f);
  // More than three hits in one second, so the fire has to repeat and not stop after a first shot.
  EXPECT_GT(part.hits, 3);
  EXPECT_EQ(part.lastDamage, weapon->Damage);
  EXPECT_LT(weapon->bulletsLeft, clip);
  EXPECT_GT(Plays("ObnoxiousFleshHit"), 0) << "flesh hits sound";
  EXPECT_NE(engine::GameObject::Find("ShellRifleRB(Clone)"), nullptr) << "each gun shot throws a casing";
  // Switching the part off takes it out of view while the reference stays usable. Three frames are
  // then given for the held fire to drop.
  part.gameObject().SetActive(false);
  driver().Frames(3);
  EXPECT_FALSE(Input()->fireHold) << "turning away from the target stops fire";
  // The count is taken after fire has stopped, so half a second with no change shows that no late
  // shot follows.
  const int left = weapon->bulletsLeft;
  driver().Seconds(0.5f);
  EXPECT_EQ(weapon->bulletsLeft, left);
}

TEST_F(WeaponScene, ReloadKeyRefillsTheClipFromTheReserve) {
  Start(1);
  driver().Seconds(2.5f);
  SettingsManager::Instance()->Autofire = false;
  WeaponBehavior* weapon = Weapon();
  ASSERT_NE(weapon, nullptr);
  // 10 in the clip and 15 in reserve add up to 25, so a complete reload must end with 25 and 0.
  weapon->bulletsLeft = 10;
  weapon->ammo = 15;
  engine::GameObject* reload = driver().Find("btnReload");
  ASSERT_NE(reload, nullptr);
  // Press and release are sent as two messages with frames between them, so the button is held
  // while the game updates.
  reload->SendMessage("OnPress", engine::MessageArg(true));
  driver().Frames(2);
  reload->SendMessage("OnPress", engine::MessageArg(false));
  EXPECT_TRUE(body->IronsightsComponent->reloading);
  // The extra 0.2 s leaves room for the frames between the press and the end of the reload.
  driver().Seconds(weapon->reloadTime + 0.2f);
  EXPECT_EQ(weapon->bulletsLeft, 25);
  EXPECT_EQ(weapon->ammo, 0);
  EXPECT_FALSE(body->IronsightsComponent->reloading);
}

TEST_F(WeaponScene, NextAndNumberedWeaponsAndTheEmptyHand) {
  Start(1);
  driver().Seconds(2.5f);
  SettingsManager::Instance()->Autofire = false;
  PlayerWeapons* list = manager->GetPlayerWeapons();
  // Slot 0 is the empty hand, slot 1 the rifle held at the start and slot 2 the one the next
  // button must reach.
  ASSERT_GE(list->weaponOrder.size(), 4u);
  EXPECT_EQ(list->currentWeapon, 1);
  engine::GameObject* next = driver().Find("btnSwitchNext");
  ASSERT_NE(next, nullptr);
  next->SendMessage("OnPress", engine::MessageArg(true));
  driver().Frames(1);
  next->SendMessage("OnPress", engine::MessageArg(false));
  driver().Frames(2);
  EXPECT_TRUE(list->switching) << "lowering, then raising";
  driver().Seconds(1.0f);
  EXPECT_EQ(list->currentWeapon, 2);
  EXPECT_FALSE(list->switching);
  EXPECT_FALSE(list->weaponOrder[0]->GetComponent<WeaponBehavior>()->haveWeapon) << "a weapon taken: the hand is not owned";
  // Asks for slot 0 directly although its haveWeapon was just seen to be false.
  list->SetWeapon(0);
  driver().Seconds(0.6f);
  EXPECT_EQ(list->currentWeapon, 0) << "the empty hand is always selectable";
  // The lookup passes over surrounding spaces and letter case: the padded capitals still find the
  // weapon named ak47.
  EXPECT_EQ(list->GetWeaponBehavior("  AK47 "), list->weaponOrder[1]->GetComponent<WeaponBehavior>());
}

TEST_F(WeaponScene, QuickBarGrenadeCountCooldownAndSave) {
  TitleData::Set("countdown_item", "0");
  // The grenade is equipped and counted before Start, so the button is filled from the inventory.
  // The cast is unchecked and relies on the entry with this ID being a PickupInfo.
  for (const ItemPtr& item : inventory)
    if (item->ID == "frag_grenade") {
      item->EquipSlot = HUDSlot::ITEM_PRIMARY;
      item->IsEquipped = true;
      static_cast<PickupInfo&>(*item).OwnedAmount = 1;
    }
  Start(1);
  driver().Seconds(2.5f);
  engine::GameObject* button = driver().Find("btnItem1");
  ASSERT_NE(button, nullptr);
  HUDButton* item = button->GetComponent<HUDButton>();
  ASSERT_TRUE(item->pi);
  EXPECT_EQ(item->OwnedItem, 1);
  ui::UiDriver ui(driver());
  ui.Click("btnItem1");
  driver().Frames(2);
  EXPECT_EQ(item->OwnedItem, 0);
  EXPECT_TRUE(item->CooldownRunning());
  EXPECT_EQ(item->timer->Duration, 10) << "a cooldown of 0 in the title data means 10 s";
  EXPECT_EQ(item->lblOwned->text(), "x0");
  // Both the empty count and the running cooldown stand against this click; the count must stay at
  // 0 and not fall to -1.
  ui.Click("btnItem1");
  driver().Frames(2);
  EXPECT_EQ(item->OwnedItem, 0) << "nothing more to throw";
  // Gives the new count time to get from the button to the player's stored inventory, which is
  // searched next by ID.
  driver().Seconds(0.5f);
  const auto saved = manager->CurrentPlayer->Inventory.Find([](const BaseItem& i) { return i.ID == "frag_grenade"; });
  ASSERT_TRUE(saved);
  EXPECT_EQ(static_cast<const PickupInfo&>(*saved).OwnedAmount, 0) << "the count reaches the profile";
}

TEST_F(WeaponScene, BuyingAmmunitionFromTheHud) {
  Start(1);
  driver().Seconds(2.5f);
  SettingsManager::Instance()->Autofire = false;
  WeaponBehavior* weapon = Weapon();
  const int before = weapon->ammo;
  ui::UiDriver ui(driver());
  ui.Click("btnBuyAmmo");
  driver().Frames(2);
  // One purchase adds 30 rounds to the reserve and shows its price of 100 as a HUD entry with the
  // cash icon.
  EXPECT_EQ(weapon->ammo, before + 30);
  const auto* text = driver().Find("ammoText")->GetComponent<ui::HUDText>();
  ASSERT_FALSE(text->entries().empty());
  EXPECT_EQ(text->entries().back().text, "-100");
  EXPECT_EQ(text->entries().back().iconName, "cash");
  // Until the cash runs out; then the shortage shows.
  for (int i = 0; i < 6; ++i) ui.Click("btnBuyAmmo");
  driver().Frames(2);
  // Six more clicks cost more than the player has left, so the newest entry is the red one in size
  // 35 and no longer a price.
  EXPECT_EQ(text->entries().back().color, engine::Color::Red());
  EXPECT_EQ(text->entries().back().fontSize, 35);
}

// A second medkit tap during the cooldown does nothing, in solo play as in matches.
TEST_F(WeaponScene, QuickBarCooldownHoldsInSoloPlay) {
  TitleData::Set("countdown_item", "5");
  for (const ItemPtr& item : inventory)
    if (item->ID == "frag_grenade") {
      item->EquipSlot = HUDSlot::ITEM_PRIMARY;
      item->IsEquipped = true;
      // Three grenades keep the count from being the reason for a refusal: 3 goes to 2, stays 2
      // during the cooldown, then goes to 1.
      static_cast<PickupInfo&>(*item).OwnedAmount = 3;
    }
  Start(1);
  driver().Seconds(2.5f);
  HUDButton* item = driver().Find("btnItem1")->GetComponent<HUDButton>();
  ui::UiDriver ui(driver());
  ui.Click("btnItem1");
  driver().Frames(2);
  ASSERT_EQ(item->OwnedItem, 2);
  ui.Click("btnItem1");
  driver().Frames(2);
  EXPECT_EQ(item->OwnedItem, 2) << "still cooling down";
  // 5.5 s is past the 5 s set in the title data, so the button must be free again.
  driver().Seconds(5.5f);
  EXPECT_FALSE(item->CooldownRunning());
  ui.Click("btnItem1");
  driver().Frames(2);
  EXPECT_EQ(item->OwnedItem, 1);
}

}  // namespace
}  // namespace player_test
