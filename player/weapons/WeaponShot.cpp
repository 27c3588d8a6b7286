/*
 * Turns one shot into rays and each ray's hit into its consequences. Fire draws a spread direction
 * per projectile, casts it and passes what it struck to HitObject, which chooses the damage path
 * by the object's layer and the visual effects by its tag. Hits on player parts go on to
 * HitPlayer, which asks WeaponRules for a verdict before sending a message. The caller's context
 * is read but not changed, and the counts gather in one Result shared by the shot's projectiles.
 * FindTarget casts a single ray without spread and only classifies what it meets, so it deals no
 * damage.
 */
#include "player/weapons/WeaponShot.h"

#include "core/Helpers.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "player/weapons/WeaponHitReceiver.h"

#include <algorithm>

namespace {

float Draw(const WeaponShot::Context& ctx) { return ctx.random ? ctx.random() : engine::Random::value(); }

WeaponHitReceiver* ReceiverOf(const engine::RaycastHit& hit) {
  engine::Collider* collider = hit.collider.Get();
  return collider ? collider->gameObject().GetComponent<WeaponHitReceiver>() : nullptr;
}

// Leaves readiness out on purpose of the answer: FindTarget checks it afterwards, so that an
// opponent who is not ready gives NotReady instead of FriendlyOrInvalid.
bool IsValidPlayerTarget(const WeaponShot::Context& ctx, const WeaponHitReceiver& r) {
  return (ctx.teamGame && r.TargetTeam() != ctx.localTeam) || ctx.deathmatch;
}

void HitPlayer(const WeaponShot::Context& ctx, WeaponHitReceiver& target, const engine::RaycastHit& hit,
               WeaponShot::Result& result) {
  // Players are only ever hurt through the match; in solo play there is no one to tell.
  if (!ctx.networkGame) {
    ++result.refused;
    return;
  }
  const std::string targetName = target.TargetId();
  // This check only logs. The verdict below still decides whether the hit is sent.
  if (ctx.teamGame && Helpers::IsDebugBuildThreadSafe() && (ctx.localTeam == 0 || target.TargetTeam() == 0))
    engine::Log::Error("Fatal error! Team 'none' is invalid for team play! Shooting player name: " + ctx.localName +
                       " ; shot player name: " + targetName);
  const auto verdict =
      WeaponRules::CanHitPlayer(ctx.teamGame, ctx.deathmatch, ctx.localTeam, target.TargetTeam(), target.TargetReady());
  switch (verdict) {
    case WeaponRules::PlayerHit::SameTeam:
      engine::Log::Info("WeaponBehavior hit object: Will not shoot player " + targetName + " from the same team as " +
                        ctx.localName);
      ++result.refused;
      return;
    case WeaponRules::PlayerHit::NotReady:
      engine::Log::Warning(targetName + " is not ready (WeaponBehavior)");
      ++result.refused;
      return;
    case WeaponRules::PlayerHit::NotAllowedInMode:
      ++result.refused;
      return;
    case WeaponRules::PlayerHit::Allowed:
      break;
  }
  const std::string colliderName = hit.collider ? hit.collider->name() : std::string();
  const bool headshot = target.IsHeadshot(colliderName);
  int damage = WeaponRules::PlayerHitDamage(ctx.damage, headshot);
  // The cap comes after the headshot doubling, so it bounds the final number: 40 damage on the
  // head becomes 80, and a weapon maximum of 70 would send 70. Without a catalogue record the
  // damage goes out uncapped.
  if (ctx.weaponRecord) damage = std::min(damage, WeaponRules::MaxPlayerHitDamage(*ctx.weaponRecord));
  if (ctx.sendPlayerHit) ctx.sendPlayerHit({&target, colliderName, damage, ctx.localUserId});
  ++result.playerHitsSent;
}

}  // namespace

engine::Vector3 WeaponShot::SprayDirection(const Context& ctx) {
  // Two separate statements fix the order of the draws. As arguments of one call they could be
  // evaluated in either order, and a scripted random source would give different directions.
  const float r1 = Draw(ctx);
  const float r2 = Draw(ctx);
  return engine::Rotate(ctx.frame, WeaponRules::SprayLocal(ctx.aim, r1, r2));
}

WeaponShot::Result WeaponShot::Fire(const Context& ctx) {
  Result result;
  // A projectile count of zero or less still fires one ray.
  const int projectiles = std::max(1, ctx.projectileCount);
  for (int i = 0; i < projectiles; ++i) {
    const engine::Vector3 direction = SprayDirection(ctx);
    engine::RaycastHit hit;
    ++result.rays;
    if (ctx.melee) {
      // The height modifier lengthens only the sphere sweep: range 2 with modifier 0.5 reaches 2 +
      // 2 x 0.5 x 0.5 = 2.5. The thin ray tried after a missed sweep keeps the plain range of 2,
      // and such a swing counts as two rays.
      const float reach = ctx.range + ctx.range * ctx.playerHeightMod * 0.5f;
      if (engine::Physics::SphereCast(ctx.origin, ctx.meleeRadius, direction, hit, reach, ctx.bulletMask)) {
        HitObject(ctx, hit, direction, result);
      } else {
        ++result.rays;
        if (engine::Physics::Raycast(ctx.origin, direction, hit, ctx.range, ctx.bulletMask))
          HitObject(ctx, hit, direction, result);
      }
      continue;
    }
    if (!engine::Physics::Raycast(ctx.origin, direction, hit, ctx.range, ctx.bulletMask)) continue;
    HitObject(ctx, hit, direction, result);
    if (hit.collider && hit.collider->gameObject().tag() == "Water") {
      // Water does not stop a bullet: a second ray goes on from the surface point in the same
      // direction, with the liquid mask and the full range again. With range 100 and water 30
      // away, it can reach 130 from the camera.
      engine::RaycastHit below;
      ++result.rays;
      if (engine::Physics::Raycast(hit.point, direction, below, ctx.range, ctx.liquidMask))
        HitObject(ctx, below, direction, result);
    }
  }
  return result;
}

void WeaponShot::HitObject(const Context& ctx, const engine::RaycastHit& hit, const engine::Vector3& direction,
                           Result& result) {
  engine::Collider* collider = hit.collider.Get();
  if (!collider) return;
  ++result.hits;
  engine::GameObject& object = collider->gameObject();
  WeaponHitReceiver* receiver = ReceiverOf(hit);
  const WeaponHit local{ctx.damage, direction, ctx.origin, hit, ctx.localUserId};
  // Layer and receiver kind must agree before damage is dealt; an object on a damage layer without
  // a matching receiver still gets the effects below.
  switch (WeaponRules::ClassifyLayer(object.layer())) {
    case WeaponRules::HitKind::FallingObject:
      if (receiver && receiver->WeaponHitKind() == WeaponHitReceiver::Kind::FallingObject) receiver->ApplyWeaponHit(local);
      break;
    case WeaponRules::HitKind::ExplodingObject:
      if (receiver && receiver->WeaponHitKind() == WeaponHitReceiver::Kind::ExplodingObject)
        receiver->ApplyWeaponHit(local);
      break;
    case WeaponRules::HitKind::BodyPart:
      if (!receiver) break;
      if (receiver->WeaponHitKind() == WeaponHitReceiver::Kind::ZombiePart) {
        // In a match the zombie hit is handed to the send callback and not applied here; solo play
        // applies it directly.
        if (ctx.networkGame) {
          if (ctx.sendZombieHit)
            ctx.sendZombieHit({receiver->TargetId(), ctx.damage, direction, ctx.origin, collider->name(), ctx.localUserId});
        } else {
          receiver->ApplyWeaponHit(local);
        }
      } else if (receiver->WeaponHitKind() == WeaponHitReceiver::Kind::PlayerPart) {
        HitPlayer(ctx, *receiver, hit, result);
      }
      break;
    case WeaponRules::HitKind::World:
      break;
  }
  if (object.tag() == "Flesh") {
    ++result.fleshHits;
    // The count spans the whole shot, so eight pellets in flesh play one impact effect, not eight.
    // Flesh gets no bullet mark.
    if (result.fleshHits == 1 && ctx.impactEffects) ctx.impactEffects(hit);
  } else if (object.tag() != "Player") {
    if (ctx.impactEffects) ctx.impactEffects(hit);
    if (ctx.bulletMarks) ctx.bulletMarks(hit);
  }
}

WeaponShot::Target WeaponShot::FindTarget(const Context& ctx, engine::Vector3 direction) {
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(ctx.origin, direction, hit, ctx.range, ctx.bulletMask)) return Target::None;
  WeaponHitReceiver* receiver = ReceiverOf(hit);
  if (!receiver || !receiver->IsLiveTarget()) return Target::None;
  switch (receiver->WeaponHitKind()) {
    case WeaponHitReceiver::Kind::ZombiePart:
    case WeaponHitReceiver::Kind::ExplodingObject:
      return Target::Enemy;
    case WeaponHitReceiver::Kind::PlayerPart:
      if (!IsValidPlayerTarget(ctx, *receiver)) return Target::FriendlyOrInvalid;
      return receiver->TargetReady() ? Target::Enemy : Target::NotReady;
    case WeaponHitReceiver::Kind::FallingObject:
      return Target::None;
  }
  return Target::None;
}
