#pragma once

#include "core/items/BaseItem.h"
#include "engine/Math.h"

#include <optional>
#include <string_view>

class WeaponInfo;

// The weapon rules that the weapon component, the match code and the tests share: spread,
// recoil, what a hit may do by layer, what damage a hit on another player may carry, and the
// reload steps. Plain functions over small records.
class WeaponRules {
 public:
  // Physics layers a shot tells apart.
  static constexpr int FallingObjectLayer = 9;
  static constexpr int ExplodingObjectLayer = 19;
  static constexpr int BodyPartLayer = 25;
  static constexpr int WaterLayer = 18;
  // What a weapon's shot is cast on: everything but the rays' own ignore layer, the local
  // player's body, and the movement capsules of the zombies and of the other players, which
  // enclose the body parts a shot must reach.
  static int ShotMask();

  enum class HitKind { World, FallingObject, ExplodingObject, BodyPart };
  static HitKind ClassifyLayer(int layer);

  // ---- spread and recoil ----
  struct Aim {
    float shotSpread = 0.0f;
    bool aiming = false;   // aiming down the sights
    bool gun = true;       // meleeSwingDelay == 0
    bool crouched = false;
    bool fireModeSelectable = false;
    bool semiAuto = false;
    bool useRecoilIncrease = false;
    int bulletsJustFired = 0;  // before this shot is counted
    int shotsBeforeRecoil = 4;
    float aimDirRecoilIncrease = 2.0f;
  };
  // The spread of one shot (shotSpreadAmt), before the recoil factor.
  static float SpreadAmount(const Aim& aim);
  // The factor that grows the spread along a string of shots.
  static float RecoilFactor(const Aim& aim);
  // The shot direction in the weapon's own frame for two uniform draws in [0, 1]: a square of
  // half-width factor x spread at unit distance (not normalised).
  static engine::Vector3 SprayLocal(const Aim& aim, float r1, float r2);

  struct Kick {
    float up = 0.0f;
    float side = 0.0f;
  };
  // The kick amounts of a gun shot: full while aiming or prone, else 1.75 times (2.75 crouched
  // and moving).
  static Kick KickAmounts(float kickUp, float kickSide, bool aimingOrProne, bool crouchedAndMoving);
  // What a shot adds to the look's recoil for a kick of k degrees.
  struct ViewClimb {
    bool useViewClimb = false;
    float viewClimbUp = 1.0f;
    bool useRecoilIncrease = false;
    bool prone = false;
    int bulletsJustFired = 0;
    int shotsBeforeRecoil = 4;
    float viewKickIncrease = 1.75f;
  };
  static float ViewClimbRecoil(const ViewClimb& climb, float k);
  static float MuzzleFlashReduction(int projectileCount, bool semiAuto);

  // ---- hits on other players ----
  enum class PlayerHit { Allowed, SameTeam, NotReady, NotAllowedInMode };
  // Whether a shot at another player may hurt: in team games only the other team's ready
  // players, outside them only ready players in deathmatch.
  static PlayerHit CanHitPlayer(bool teamGame, bool deathmatch, int localTeam, int targetTeam, bool targetReady);
  // The damage a hit sends: the weapon's damage, doubled for a headshot.
  static int PlayerHitDamage(int weaponDamage, bool headshot);
  // The most one projectile of that weapon can do to a player: fully upgraded, with the damage
  // boost, on the head.
  static int MaxPlayerHitDamage(const WeaponInfo& weapon);
  // A hit as it arrives at the hit player's peer. The shooter is the sender the room service
  // stamped, not what the arguments say, and the damage must fit the weapon the shooter holds.
  struct ReceivedHit {
    std::string_view claimedShooterId;
    std::string_view senderId;  // stamped by the server
    int damage = 0;
    const WeaponInfo* shooterWeapon = nullptr;  // the catalogue record of the weapon in the shooter's hand
  };
  // The damage to apply, or nothing when the hit is not to be believed.
  static std::optional<int> AcceptReceivedHit(const ReceivedHit& hit);
  // Whether an id that another peer names as its weapon is a weapon of the catalogue.
  // The catalogue is the built-in item list.
  static const WeaponInfo* FindCatalogueWeapon(std::string_view id, const ItemList& catalogue);
  // Whether an id that another peer names as its worn item is an item of the catalogue.
  static bool IsCatalogueItem(std::string_view id, const ItemList& catalogue);
  // Whether an id is a head-wear item of the customisation catalogue (title data).
  static bool IsCatalogueHeadWear(std::string_view id);

  // ---- ammunition ----
  struct Ammo {
    int ammo = 150;             // spare rounds
    int bulletsLeft = 0;        // in the clip
    int bulletsPerClip = 30;
    int bulletsToReload = 50;
    int bulletsReloaded = 0;    // loaded in the current bullet-by-bullet sequence
  };
  static bool ReloadsByClip(const Ammo& a) { return a.bulletsToReload == a.bulletsPerClip; }
  // An unlimited weapon's reserve never drops under one reload step.
  static void TopUp(Ammo& a, bool unlimited);
  // One whole-clip reload. Answers false when nothing could be loaded.
  static bool ClipReload(Ammo& a, bool unlimited);
  struct BulletStep {
    int needed = 0;         // bullets the clip lacked before the step
    bool fullBefore = false;  // the clip was already full: the sequence ends
    bool moreNeeded = false;  // another step will follow with its normal sound
  };
  // One step of a bullet-by-bullet reload.
  static BulletStep BulletReload(Ammo& a, bool unlimited);
  // Whether a bullet-by-bullet weapon may fire while its reload runs.
  static bool CanFireDuringBulletReload(const Ammo& a, float now, float reloadEndTime, float reloadTime);
  // Whether an interrupted clip reload counts as done: past half its time and not started by a sprint.
  static bool InterruptedReloadCompletes(float now, float reloadStartTime, float reloadTime, bool sprintReloadState);
  // The local direction a spent shell flies for three uniform draws in [0, 1].
  static engine::Vector3 ShellDirection(float side, float up, float forward, float r1, float r2, float r3);

  // ---- quick bar ----
  // The item cooldown in whole seconds from the title-data value (10 when unset, 1 in the editor).
  static int ItemCooldownSeconds(int titleValue, bool isEditor);
  // A quick-bar item may be used only while its cooldown is over, in solo play as in matches,
  // and never by a dead avatar in a match.
  static bool CanUseQuickItem(bool cooldownRunning, bool networkGame, bool avatarDead);
};
