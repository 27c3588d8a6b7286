/*
 * Tests the weapon, aiming and impact rules as plain calculations, without a scene or frames.
 * Times and random draws are passed in as arguments, so each result can be worked out by hand.
 * Some rules update a record given to them, such as the ammunition, the bob amounts or the landing
 * state. In those tests each call starts from what the last one left, and the order of the lines
 * matters.
 */
#include "core/items/PickupInfo.h"
#include "core/items/WeaponInfo.h"
#include "player/weapons/ImpactSurfaces.h"
#include "player/aim/WeaponMotionRules.h"
#include "player/weapons/WeaponRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using R = WeaponRules;
using M = WeaponMotionRules;

// From a base of 0.3, aiming gives a third, 0.1, and selectable semi-automatic fire gives half,
// 0.15. Together they divide by 5, not by 3 x 2 = 6; crouching then takes three quarters, so 0.3 x
// 0.75 / 5 = 0.045.
TEST(WeaponRules, SpreadByAimCrouchAndFireMode) {
  struct Case {
    bool aiming, crouched, selectable, semi, gun;
    float expect;  // for a base spread of 0.3
  };
  const Case cases[] = {
      {false, false, false, false, true, 0.3f},
      {true, false, false, false, true, 0.1f},
      {true, true, true, true, true, 0.3f * 0.75f / 5.0f},  // aimed, crouched, selectable semi-automatic
      {false, false, true, true, true, 0.15f},
      {true, false, false, false, false, 0.3f},  // a melee weapon never aims
  };
  for (const Case& c : cases) {
    R::Aim aim;
    aim.shotSpread = 0.3f;
    aim.aiming = c.aiming;
    aim.crouched = c.crouched;
    aim.fireModeSelectable = c.selectable;
    aim.semiAuto = c.semi;
    aim.gun = c.gun;
    EXPECT_NEAR(R::SpreadAmount(aim), c.expect, 1e-6f);
  }
}

TEST(WeaponRules, RecoilGrowsAfterTheShotsBeforeRecoil) {
  R::Aim aim;
  aim.shotSpread = 0.1f;
  // With the increase switched off the factor is exactly 1, not the 1.2 of a weapon that uses it.
  EXPECT_FLOAT_EQ(R::RecoilFactor(aim), 1.0f);
  aim.useRecoilIncrease = true;
  for (int fired = 0; fired <= 4; ++fired) {
    aim.bulletsJustFired = fired;
    EXPECT_FLOAT_EQ(R::RecoilFactor(aim), 1.2f) << fired;
  }
  aim.bulletsJustFired = 5;
  // The base is the count less 3, so 5 shots fired give 2; the exponent is 1.2 / 2 = 0.6.
  EXPECT_NEAR(R::RecoilFactor(aim), std::pow(2.0f, 0.6f), 1e-5f);  // about 1.52
  // The spread square's corners for the extreme draws.
  const engine::Vector3 corner = R::SprayLocal(aim, 0.0f, 1.0f);
  // A first draw of 0 goes to the positive edge and a second draw of 1 to the negative one. The
  // edge is the factor times the spread, about 1.52 x 0.1 = 0.152, on a plane one unit ahead.
  EXPECT_NEAR(corner.x, std::pow(2.0f, 0.6f) * 0.1f, 1e-5f);
  EXPECT_NEAR(corner.y, -std::pow(2.0f, 0.6f) * 0.1f, 1e-5f);
  EXPECT_FLOAT_EQ(corner.z, 1.0f);
}

TEST(WeaponRules, KickViewClimbAndFlash) {
  // With the third argument true the kick is unchanged. False scales it by 1.75, so 2 becomes 3.5.
  // Setting the fourth as well makes the scale 2.75, so 7 becomes 19.25.
  EXPECT_FLOAT_EQ(R::KickAmounts(7, 2, true, false).up, 7);
  EXPECT_FLOAT_EQ(R::KickAmounts(7, 2, false, false).side, 3.5f);
  EXPECT_FLOAT_EQ(R::KickAmounts(7, 2, false, true).up, 7 * 2.75f);
  R::ViewClimb climb;
  EXPECT_FLOAT_EQ(R::ViewClimbRecoil(climb, 10), 0) << "off unless the weapon climbs";
  climb.useViewClimb = true;
  EXPECT_FLOAT_EQ(R::ViewClimbRecoil(climb, 10), 1.25f);
  climb.useRecoilIncrease = true;
  climb.prone = true;
  // The plain rule is an eighth of the input, 10 giving 1.25. With the recoil increase and prone
  // set, 12 is first scaled by 0.5 / 6 to 1, and the eighth of that is 0.125.
  EXPECT_FLOAT_EQ(R::ViewClimbRecoil(climb, 12), 0.5f / 6 * 12 * 0.125f);
  EXPECT_FLOAT_EQ(R::MuzzleFlashReduction(8, false), 2);
  EXPECT_FLOAT_EQ(R::MuzzleFlashReduction(1, true), 3.5f);
  EXPECT_FLOAT_EQ(R::MuzzleFlashReduction(1, false), 6.5f);
}

TEST(WeaponRules, PlayerHitsByTeamModeAndReadiness) {
  // Being on the same team refuses the hit even when the target is ready.
  EXPECT_EQ(R::CanHitPlayer(true, false, 1, 1, true), R::PlayerHit::SameTeam);
  EXPECT_EQ(R::CanHitPlayer(true, false, 1, 2, false), R::PlayerHit::NotReady);
  EXPECT_EQ(R::CanHitPlayer(true, false, 1, 2, true), R::PlayerHit::Allowed);
  EXPECT_EQ(R::CanHitPlayer(false, false, 0, 0, true), R::PlayerHit::NotAllowedInMode) << "cooperative play";
  // Equal team numbers do not matter here, because this mode has no teams.
  EXPECT_EQ(R::CanHitPlayer(false, true, 0, 0, true), R::PlayerHit::Allowed);
  EXPECT_EQ(R::PlayerHitDamage(40, true), 80);
  EXPECT_EQ(R::PlayerHitDamage(40, false), 40);
  // Negative damage becomes 0, so a hit cannot add health.
  EXPECT_EQ(R::PlayerHitDamage(-5, false), 0);
}

// A hit arriving from another peer carries only what the shooter's weapon can do, and only
// from the peer the server says sent it.
TEST(WeaponRules, ReceivedHitsAreBoundByTheSenderAndItsWeapon) {
  WeaponInfo ak;
  ak.ID = "ak47";
  ak.Damage = 48;
  ak.UpgradeMultiplier = 1.1;
  ak.MaxUpgradeRank = 2;
  const int most = R::MaxPlayerHitDamage(ak);  // 48 x 1.1^2 x 1.3, doubled
  // 48 x 1.21 x 1.3 is 75.504. Cut to 75 and doubled it gives 150, while doubling first and then
  // cutting gives 151. The margin of one on each side accepts either order of rounding.
  EXPECT_GE(most, 2 * static_cast<int>(48 * 1.21 * 1.3) - 1);
  EXPECT_LE(most, 2 * static_cast<int>(48 * 1.21 * 1.3) + 1);

  EXPECT_EQ(R::AcceptReceivedHit({"u1", "u1", 50, &ak}), 50);
  // Too much damage is lowered to the limit and the hit still counts, whereas the negative amount
  // in the last line is refused outright.
  EXPECT_EQ(R::AcceptReceivedHit({"u1", "u1", 100000, &ak}), most) << "clamped to the weapon's reach";
  EXPECT_EQ(R::AcceptReceivedHit({"u2", "u1", 50, &ak}), std::nullopt) << "a shooter id that is not the sender";
  EXPECT_EQ(R::AcceptReceivedHit({"u1", "", 50, &ak}), std::nullopt);
  EXPECT_EQ(R::AcceptReceivedHit({"u1", "u1", 50, nullptr}), std::nullopt) << "no known weapon in hand";
  EXPECT_EQ(R::AcceptReceivedHit({"u1", "u1", -3, &ak}), std::nullopt);
}

TEST(WeaponRules, RemoteIdsNameOnlyCatalogueRecords) {
  auto ak = std::make_shared<WeaponInfo>();
  ak->ID = "ak47";
  auto medkit = std::make_shared<PickupInfo>();
  medkit->ID = "medkit";
  const ItemList catalogue{ak, medkit};
  // The result points at the catalogue's own record, not a copy, so it lasts only as long as that
  // record does.
  EXPECT_EQ(R::FindCatalogueWeapon("ak47", catalogue), ak.get());
  EXPECT_EQ(R::FindCatalogueWeapon("medkit", catalogue), nullptr) << "an item, not a weapon";
  EXPECT_EQ(R::FindCatalogueWeapon("../../etc", catalogue), nullptr);
  EXPECT_EQ(R::FindCatalogueWeapon("", catalogue), nullptr);
  EXPECT_TRUE(R::IsCatalogueItem("medkit", catalogue));
  EXPECT_FALSE(R::IsCatalogueItem("AK47", catalogue)) << "ids compare exactly";
}

TEST(WeaponRules, ClipReloads) {
  // The fields are the reserve, the rounds in the clip, the clip size, the rounds per reload and
  // the rounds loaded so far. Here 20 rounds are missing but only 15 are in reserve, so the clip
  // reaches 25 and the reserve 0.
  R::Ammo a{15, 10, 30, 30, 0};
  EXPECT_TRUE(R::ClipReload(a, false));
  EXPECT_EQ(a.bulletsLeft, 25);
  EXPECT_EQ(a.ammo, 0);
  EXPECT_FALSE(R::ClipReload(a, false)) << "an empty reserve loads nothing";
  EXPECT_EQ(a.bulletsLeft, 25);

  R::Ammo plenty{100, 0, 30, 30, 0};
  R::ClipReload(plenty, false);
  EXPECT_EQ(plenty.bulletsLeft, 30);
  EXPECT_EQ(plenty.ammo, 70);

  R::Ammo boosted{40, 3, 30, 30, 0};
  R::ClipReload(boosted, true);
  EXPECT_EQ(boosted.bulletsLeft, 30);
  EXPECT_EQ(boosted.ammo, 40) << "endless ammunition pays nothing";

  // An empty reserve is raised to 15, the size of one reload.
  R::Ammo pistol{0, 0, 15, 15, 0};
  R::TopUp(pistol, true);
  EXPECT_EQ(pistol.ammo, 15) << "a pistol's reserve is never below one reload";
}

TEST(WeaponRules, BulletByBulletReloadToTheLastShell) {
  // One shell goes in per call: 5 to 6, 7 and 8, taking the reserve from 50 to 47. The call that
  // fills the gun already answers that no more is needed, so the caller can stop without another
  // call.
  R::Ammo a{50, 5, 8, 1, 0};
  EXPECT_FALSE(R::ReloadsByClip(a));
  auto step = R::BulletReload(a, false);
  EXPECT_EQ(a.bulletsLeft, 6);
  EXPECT_TRUE(step.moreNeeded);
  step = R::BulletReload(a, false);
  EXPECT_TRUE(step.moreNeeded);
  step = R::BulletReload(a, false);
  EXPECT_EQ(a.bulletsLeft, 8);
  EXPECT_FALSE(step.moreNeeded) << "the third shell plays the last-shell sound";
  EXPECT_EQ(a.ammo, 47);
  EXPECT_EQ(a.bulletsReloaded, 3);
  step = R::BulletReload(a, false);
  // A call on a full gun loads nothing and sets the count of loaded shells back to 0, ready for
  // the next reload.
  EXPECT_TRUE(step.fullBefore);
  EXPECT_EQ(a.bulletsReloaded, 0);

  // Each step would load 2, but only 1 is left, so 2 becomes 3. The reload ends there with the gun
  // not full, because the reserve is empty.
  R::Ammo last{1, 2, 8, 2, 0};
  step = R::BulletReload(last, false);
  EXPECT_EQ(last.bulletsLeft, 3) << "the whole small reserve goes in";
  EXPECT_EQ(last.ammo, 0);
  EXPECT_EQ(last.bulletsReloaded, 0);
  EXPECT_FALSE(step.moreNeeded);

  // Needs more than one round in the gun and more than the 1.0 s delay gone: 5.0 - 3.0 = 2.0
  // passes, while 3.5 - 3.0 = 0.5 does not.
  EXPECT_TRUE(R::CanFireDuringBulletReload({10, 2, 8, 1, 0}, 5.0f, 3.0f, 1.0f));
  EXPECT_FALSE(R::CanFireDuringBulletReload({10, 1, 8, 1, 0}, 5.0f, 3.0f, 1.0f));
  EXPECT_FALSE(R::CanFireDuringBulletReload({10, 2, 8, 1, 0}, 3.5f, 3.0f, 1.0f));
}

TEST(WeaponRules, InterruptedReloadsAndShells) {
  // Half of 1.75 s is 0.875 s. An interruption after 1.0 s is past it and one after 0.5 s is not.
  // The last argument, when true, refuses completion whatever the time.
  EXPECT_TRUE(R::InterruptedReloadCompletes(11.0f, 10.0f, 1.75f, false)) << "second half completes";
  EXPECT_FALSE(R::InterruptedReloadCompletes(10.5f, 10.0f, 1.75f, false)) << "first half cancels";
  EXPECT_FALSE(R::InterruptedReloadCompletes(11.0f, 10.0f, 1.75f, true));
  // Draws of 0 and 1 give the two ends of the range, so x runs from 0.7 to 1.1 for the same
  // settings.
  const engine::Vector3 low = R::ShellDirection(1, 0.75f, 0.1f, 0, 0, 0);
  const engine::Vector3 high = R::ShellDirection(1, 0.75f, 0.1f, 1, 1, 1);
  EXPECT_FLOAT_EQ(low.x, 0.7f);
  EXPECT_FLOAT_EQ(high.x, 1.1f);
  EXPECT_FLOAT_EQ(low.y, 0.45f);
  EXPECT_FLOAT_EQ(high.z, 0.06f);
}

TEST(WeaponRules, QuickBarCooldownHoldsInSoloPlayToo) {
  // Zero and negative settings fall back to 10 seconds, while a positive one is kept.
  EXPECT_EQ(R::ItemCooldownSeconds(0, false), 10);
  EXPECT_EQ(R::ItemCooldownSeconds(-2, false), 10);
  EXPECT_EQ(R::ItemCooldownSeconds(25, false), 25);
  EXPECT_EQ(R::ItemCooldownSeconds(25, true), 1);
  EXPECT_FALSE(R::CanUseQuickItem(true, false, false)) << "solo play waits for the cooldown";
  EXPECT_FALSE(R::CanUseQuickItem(true, true, false));
  // The third argument, death, blocks the item only when the second, a network game, is true as
  // well; the cooldown blocks it in either mode.
  EXPECT_FALSE(R::CanUseQuickItem(false, true, true));
  EXPECT_TRUE(R::CanUseQuickItem(false, false, true)) << "solo death is the body's business";
  EXPECT_TRUE(R::CanUseQuickItem(false, true, false));
}

TEST(WeaponMotionRules, BobAmountsStepTowardTheirTargetsAtAFixedStep) {
  M::BobAmounts a;  // code defaults
  const float dt = 0.02f;
  // 1000 steps of 0.02 s make 20 s, long enough to arrive. The steps have a fixed size, so a value
  // may end up to one step from its target; the tolerances are that step, 0.5 x 0.02 = 0.01 and
  // 0.75 x 0.02 = 0.015.
  for (int i = 0; i < 1000; ++i) M::ApproachBob(a, M::Sprint, dt);
  EXPECT_NEAR(a.horizontal, M::Sprint.horizontal, 0.5f * dt);
  EXPECT_NEAR(a.vertical, M::Sprint.vertical, 0.5f * dt);
  EXPECT_NEAR(a.pitch, M::Sprint.pitch, 0.75f * dt);
  M::BobAmounts one;
  M::ApproachBob(one, M::Zoom, dt);
  EXPECT_FLOAT_EQ(one.horizontal, 0.075f - 0.01f);
  EXPECT_FLOAT_EQ(one.roll, 0.125f - 0.015f);
  M::ShrinkBobInAir(one, dt);
  // In the air the roll loses 0.04 in one step, on top of the 0.015 already taken, which leaves
  // 0.07.
  EXPECT_FLOAT_EQ(one.roll, 0.125f - 0.015f - 0.04f);
  // A value already at its target does not move.
  EXPECT_FLOAT_EQ(M::Approach(1.0f, 1.0f, 0.5f), 1.0f);
}

TEST(WeaponMotionRules, KickBackIdleSwayAndAim) {
  // A shot 0.05 s ago still pushes the weapon back, by the smaller amount when the third argument
  // is true. After 0.11 s the target is 0 again.
  EXPECT_FLOAT_EQ(M::KickBackTarget(1.05f, 1.0f, false, -0.0175f, -0.025f), -0.025f);
  EXPECT_FLOAT_EQ(M::KickBackTarget(1.05f, 1.0f, true, -0.0175f, -0.025f), -0.0175f);
  EXPECT_FLOAT_EQ(M::KickBackTarget(1.11f, 1.0f, true, -0.0175f, -0.025f), 0.0f);
  EXPECT_FLOAT_EQ(M::KickBackTarget(0.01f, -1.0f, true, -0.0175f, -0.025f), 0.0f) << "no shot yet";
  const float t = 1.0f;
  EXPECT_FLOAT_EQ(M::IdleSway(t, true, false).x, std::sin(1.25f) / 4800);
  EXPECT_FLOAT_EQ(M::IdleSway(t, false, true).y, std::sin(1.5f) / 400);
  // The one accepted case; the refusals after it change the weapon slot, the gun flag or the time.
  // In the last, a time of 1 has not passed 1.2, while 5 has.
  EXPECT_TRUE(M::CanAim(true, 100, 1, 0.6f, false, 0, true, 1, 5, 1.2f));
  EXPECT_FALSE(M::CanAim(true, 100, 1, 0.6f, false, 0, true, 0, 5, 1.2f)) << "the empty hand";
  EXPECT_FALSE(M::CanAim(true, 100, 1, 0.6f, false, 0, false, 3, 5, 1.2f)) << "a melee weapon";
  EXPECT_FALSE(M::CanAim(true, 100, 1, 0.6f, false, 0, true, 1, 1, 1.2f)) << "just after the last shell";
  const auto hip = M::SwingFor(false, false, 1, 1, 1, 1);
  EXPECT_FLOAT_EQ(hip.amount, 0.035f);
  EXPECT_FLOAT_EQ(hip.speed, 0.00015f);
  const auto sights = M::SwingFor(false, true, 1, 1, 1, 0.5f);
  EXPECT_FLOAT_EQ(sights.roll, 0.0375f);
  EXPECT_FLOAT_EQ(M::SwingFor(true, false, 1, 1, 1, 1).roll, 0.0f);
  EXPECT_FLOAT_EQ(M::ReturnSpeed(0.5f), 32.0f);
  EXPECT_FLOAT_EQ(M::ReturnSpeed(1.5f), 4.0f);
}

// Standing on the ground at the start gives one dip to -3.5 and back within 0.35 s.
TEST(WeaponMotionRules, LandingDip) {
  M::Landing landing;
  const float dt = 0.025f;
  float lowest = 0.0f;
  float drop = 0.0f;
  float now = 0.0f;
  // 40 steps of 0.025 s cover one second, well past the 0.35 s dip, so the return to zero is seen
  // too.
  for (int i = 0; i < 40; ++i) {
    drop = M::StepLanding(landing, now, dt, 0.0f, false, 0.35f, 20.0f, false);
    lowest = std::min(lowest, landing.landValue);
    now += dt;
  }
  // The dip goes down for half of 0.35 s at 20 a second: 7 steps of 0.5 make 3.5.
  EXPECT_NEAR(lowest, -3.5f, 0.01f);
  EXPECT_FLOAT_EQ(landing.landValue, 0.0f);
  EXPECT_FLOAT_EQ(drop, 0.0f);
  EXPECT_GE(lowest / 96.0f, -3.5f / 96.0f - 1e-4f);
  // A new fall and landing dips again; aiming halves the weapon's drop.
  M::StepLanding(landing, now, dt, 3.0f, true, 0.35f, 20.0f, true);
  // The step in the air clears the landed state. Without it the next step on the ground would not
  // start a new dip.
  EXPECT_FALSE(landing.landState);
  now += dt;
  const float aimed = M::StepLanding(landing, now, dt, 0.0f, false, 0.35f, 20.0f, true);
  // One step of the new dip is 20 x 0.025 = 0.5. Aiming divides it by 192 instead of 96, which
  // halves the drop.
  EXPECT_FLOAT_EQ(aimed, -20.0f * dt / 192.0f);
}

TEST(ImpactSurfaces, TableVolumesAndMarks) {
  EXPECT_EQ(ImpactSurfaces::For("Stone", true).impact, "stoneImpactMelee");
  // Stone has its own melee impact but shares the dirt marks.
  EXPECT_EQ(ImpactSurfaces::For("Stone", true).marks, "dirtMarksMelee");
  EXPECT_EQ(ImpactSurfaces::For("Glass", true).sounds, "glassImpactSounds");
  // A surface missing from the table gets the dirt impact with the default sounds, not an empty
  // entry.
  EXPECT_EQ(ImpactSurfaces::For("Carpet", false).impact, "dirtImpact");
  EXPECT_EQ(ImpactSurfaces::For("Carpet", false).sounds, "defaultImpactSounds");
  EXPECT_EQ(ImpactSurfaces::For("Water", false).impact, "waterImpact");
  // Raising the second argument from 1 to 8 lowers the volume on wood from 0.8 to 0.2.
  EXPECT_FLOAT_EQ(ImpactSurfaces::HitVolume("Wood", 8, false), 0.2f);
  EXPECT_FLOAT_EQ(ImpactSurfaces::HitVolume("Wood", 1, false), 0.8f);
  EXPECT_FLOAT_EQ(ImpactSurfaces::HitVolume("Flesh", 8, true), 1.0f);
  // Each of the three refusals differs from the accepted case below them in one argument: the
  // surface, the number or the flag.
  EXPECT_FALSE(ImpactSurfaces::PlacesMark(true, 0, "Water"));
  EXPECT_FALSE(ImpactSurfaces::PlacesMark(true, 25, "Stone"));
  EXPECT_FALSE(ImpactSurfaces::PlacesMark(false, 0, "Stone"));
  EXPECT_TRUE(ImpactSurfaces::PlacesMark(true, 0, "Stone"));
  EXPECT_FALSE(ImpactSurfaces::ShowsSmokeAndDebris(13));
  EXPECT_FLOAT_EQ(ImpactSurfaces::EmitterOffset("FastSplash").alongNormal, -0.15f);
}

}  // namespace
