/*
 * Registers one weapon object per row of kWeapons and finishes with the remote models. Each
 * builder writes the row's values into a WeaponBehavior, lets ApplyCombatTuning add or replace
 * values from the combat table, then creates the view mesh, its clips and, for guns, the muzzle
 * points. The two tables meet by id, and both say whether a weapon is melee: here by
 * meleeSwingDelay above 0, there by meleeReach above 0. A new weapon must agree in both, or it
 * mixes gun clips with swing sounds or the reverse.
 */
#include "content/templates/Templates.h"

#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/Resources.h"
#include "content/templates/WeaponCombatTuning.h"
#include "engine/Transform.h"
#include "engine/anim/Animation.h"
#include "multiplayer/player/RemoteWeaponInfo.h"
#include "player/weapons/WeaponBehavior.h"
#include "player/weapons/WeaponRules.h"
#include "player/weapons/WeaponTemplates.h"

#include <algorithm>
#include <string>

namespace {

struct WeaponTuning {
  const char* id;
  int maxAmmo;
  int clip;
  float fireRate;
  float range;
  float reloadTime;
  float meleeSwingDelay;
};

// Editor values of the weapon objects (the inventory record gives damage and spare rounds).
constexpr WeaponTuning kWeapons[] = {
    {"Baretta92", 200, 15, 0.25f, 60, 1.6f, 0},      {"USPMatch", 200, 12, 0.25f, 60, 1.6f, 0},
    {"UZI9MM", 320, 32, 0.08f, 50, 1.8f, 0},         {"DesertEagleGold", 120, 7, 0.4f, 70, 1.8f, 0},
    {"AS_VAL", 300, 20, 0.09f, 80, 2.2f, 0},         {"9A91", 300, 20, 0.1f, 80, 2.2f, 0},
    {"PPSH", 360, 71, 0.07f, 60, 2.6f, 0},           {"ak47", 300, 30, 0.1f, 90, 2.3f, 0},
    {"M4", 300, 30, 0.09f, 90, 2.2f, 0},             {"M16A2", 300, 30, 0.1f, 95, 2.2f, 0},
    {"FNC", 300, 30, 0.1f, 90, 2.2f, 0},             {"G3SG1", 120, 10, 0.35f, 150, 2.8f, 0},
    {"Mossberg500", 96, 6, 0.9f, 30, 0.5f, 0},       {"R870", 96, 6, 0.85f, 30, 0.5f, 0},
    {"KS23", 80, 4, 1.0f, 30, 0.6f, 0},              {"Jackhammer", 120, 10, 0.3f, 30, 2.8f, 0},
    {"M249_USA", 400, 100, 0.08f, 90, 4.0f, 0},      {"PKM", 400, 100, 0.09f, 95, 4.2f, 0},
    {"M249_Toxic", 400, 100, 0.08f, 90, 4.0f, 0},    {"Kabar", 0, 1, 0.5f, 2, 0, 0.25f},
    {"BaseballBat", 0, 1, 0.7f, 2, 0, 0.35f},        {"Katana", 0, 1, 0.6f, 2, 0, 0.3f},
};

// The combat numbers, the sounds and the casings of each kind of weapon.
void ApplyCombatTuning(WeaponBehavior& weapon, std::string_view id) {
  const WeaponCombatStats* stats = FindWeaponCombatTuning(id);
  // An id without combat numbers keeps what the builder has set so far and gets no sounds or
  // casings here.
  if (!stats) return;
  weapon.shotSpread = stats->shotSpread;
  weapon.kickUp = stats->kickUp;
  weapon.kickSide = stats->kickSide;
  weapon.projectileCount = stats->projectileCount;
  // 0 stands for the whole clip and leaves the value set by the builder: Mossberg500 drops from 6
  // to 1, Jackhammer stays at 10.
  if (stats->bulletsToReload > 0) weapon.bulletsToReload = stats->bulletsToReload;
  weapon.semiAuto = stats->semiAuto;
  weapon.fireModeSelectable = stats->fireModeSelectable;
  weapon.useRecoilIncrease = stats->useRecoilIncrease;
  // True for guns other than shotguns: M4 gets it, R870 and Katana do not.
  weapon.useViewClimb = !stats->isShotgun && stats->meleeReach <= 0.0f;
  weapon.IsPistol = stats->isPistol;
  weapon.IsShotgun = stats->isShotgun;
  weapon.Is2HandedMelee = stats->isTwoHandedMelee;
  weapon.PistolSprintAnim = stats->isPistol;
  weapon.zoomFOV = stats->zoomFOV;
  weapon.noammoSnd = "dry_fire";
  if (stats->meleeReach > 0.0f) {
    // The combat table's reach replaces the row's range, so Kabar goes from 2 to 1.6. The return
    // below leaves melee weapons without reload sounds and casings.
    weapon.range = stats->meleeReach;
    weapon.fireSnd = "swing_melee";
    weapon.readySnd = "ready_melee";
    return;
  }
  weapon.readySnd = "ready_gun";
  if (stats->isShotgun) {
    weapon.fireSnd = "fire_shotgun";
    weapon.reloadSnd = "reload_shell";
    weapon.reloadLastSnd = "reload_shell_last";
    weapon.shellPrefabRB = "ShellShotgunRB";
    weapon.shellPrefabMesh = "ShellShotgunMesh";
    return;
  }
  // The pistol flag is tested first, so UZI9MM sounds like a pistol. Among the rest a clip of 70
  // or more picks the lmg sounds: PPSH with 71 does, ak47 with 30 does not.
  weapon.fireSnd = stats->isPistol ? "fire_pistol" : (weapon.bulletsPerClip >= 70 ? "fire_lmg" : "fire_rifle");
  weapon.reloadSnd = stats->isPistol ? "reload_pistol" : (weapon.bulletsPerClip >= 70 ? "reload_lmg" : "reload_rifle");
  weapon.shellPrefabRB = stats->isPistol ? "ShellPistolRB" : "ShellRifleRB";
  weapon.shellPrefabMesh = stats->isPistol ? "ShellPistolMesh" : "ShellRifleMesh";
}

}  // namespace

void RegisterWeaponTemplates() {
  for (const WeaponTuning& tuning : kWeapons) {
    WeaponTemplates::Register(tuning.id);
    engine::Resources::RegisterTemplate(tuning.id, [tuning](engine::GameObject& root) {
      auto& weapon = root.AddComponent<WeaponBehavior>();
      weapon.maxAmmo = tuning.maxAmmo;
      weapon.bulletsPerClip = weapon.bulletsToReload = tuning.clip;
      weapon.fireRate = tuning.fireRate;
      weapon.range = tuning.range;
      weapon.bulletMask = WeaponRules::ShotMask();
      weapon.reloadTime = tuning.reloadTime;
      weapon.meleeSwingDelay = tuning.meleeSwingDelay;
      weapon.canZoom = tuning.meleeSwingDelay <= 0.0f;
      // Must come after the row's values: it reads bulletsPerClip to choose sounds and replaces
      // bulletsToReload and range for some weapons, which a later assignment would undo.
      ApplyCombatTuning(weapon, tuning.id);
      weapon.SetEnabled(false);
      engine::GameObject& mesh = engine::GameObject::Create("weaponMesh", &root.transform());
      mesh.AddComponent<engine::Renderer>();
      // The part of the model a remote avatar keeps in its hand.
      if (const RemoteWeaponInfo* remote = RemoteWeaponInfo::Find(tuning.id))
        engine::GameObject::Create(remote->GunTransformName, &mesh.transform()).AddComponent<engine::Renderer>();
      // The view model's clips; their lengths follow the weapon's own timing.
      auto& clips = mesh.AddComponent<engine::Animation>();
      clips.SetPlayAutomatically(false);
      clips.AddClip({"Ready", 0.6f, engine::WrapMode::Once});
      clips.AddClip({"Neutral", 0.5f, engine::WrapMode::Once});
      // Melee weapons get two swings, each lasting one fire interval, in place of Fire and Reload.
      if (tuning.meleeSwingDelay > 0.0f) {
        clips.AddClip({"MeleeSwingLeft", tuning.fireRate, engine::WrapMode::Once});
        clips.AddClip({"MeleeSwingRight", tuning.fireRate, engine::WrapMode::Once});
      } else {
        // The clip is at most as long as the gap between shots and is capped at 0.3: M4 keeps
        // 0.09, while Mossberg500 gets 0.3 of its 0.9.
        clips.AddClip({"Fire", std::min(tuning.fireRate, 0.3f), engine::WrapMode::Once});
        clips.AddClip({"Reload", tuning.reloadTime, engine::WrapMode::Once});
      }
      // A second Animation on the root, apart from the mesh's own, so a sprint pose and a weapon
      // clip need not share one player. ClampForever holds the pose's last frame.
      auto& poses = root.AddComponent<engine::Animation>();
      poses.SetPlayAutomatically(false);
      poses.AddClip({"RifleSprinting", 1.0f, engine::WrapMode::ClampForever});
      poses.AddClip({"PistolSprinting", 1.0f, engine::WrapMode::ClampForever});
      if (tuning.meleeSwingDelay <= 0.0f) {
        weapon.barrelSmokeShots = 5;  // a short string leaves the barrel smoking
        engine::GameObject& smoke = engine::GameObject::Create("barrelSmokePos", &mesh.transform());
        smoke.transform().SetLocalPosition({0, 0.02f, 0.62f});
        engine::GameObject& flash = engine::GameObject::Create("muzzle_flash", &mesh.transform());
        flash.transform().SetLocalPosition({0, 0.02f, 0.6f});
        engine::GameObject& eject = engine::GameObject::Create("ShellEjectPos", &mesh.transform());
        eject.transform().SetLocalPosition({0.03f, 0.03f, 0.1f});
      }
    });
  }
  // Called from here, so a caller of RegisterWeaponTemplates gets the remote models as well.
  RegisterRemoteModelTemplates();
}
