#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "missions/objects/ExplosionObjectType.h"
#include "player/manager/PlacedExplosive.h"
#include "player/weapons/WeaponHitReceiver.h"

#include <any>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Collider;
class Rigidbody;
class Transform;
class ParticleSystem;
struct Collision;
}  // namespace engine
namespace ui {
class UIProgressBar;
}

// A mine, grenade or shootable barrel: detonates once, shows the explosion and damages every
// zombie (and the local player) inside its radius, once each. Barrels set off barrels.
class ExplodingObject : public engine::Component, public PlacedExplosive, public WeaponHitReceiver {
 public:
  static constexpr std::string_view BARELL = "beczka";
  static constexpr std::string_view KILL_SEPARATOR = "{*}";
  static constexpr float THROW_GRENADE = 10.0f;
  static constexpr float THROW_MINE = 8.5f;

  ExplosionObjectType ObjectType = ExplosionObjectType::SHOOT_AND_EXPLODE;
  float MaxHealth = 200;
  float Health = 200;
  // Damage of one hit of the blast; the thrower sets a mine's or grenade's from its own kit.
  int Damage = 300;
  float TriggerRadius = 5;
  int blastMask = ~0;
  float DetonateDelay = 0;
  float DespawnDelay = 3;
  bool detonated = false;
  bool triggered = false;
  bool init = false;
  bool lockList = false;
  bool throwObj = false;
  engine::Ref<engine::Transform> myTransf;
  engine::Ref<engine::Collider> col;
  engine::Ref<engine::Rigidbody> rigid;
  engine::Ref<engine::ParticleSystem> part;
  engine::Vector3 sprayDir{0.0f};
  std::vector<std::string> alreadySent;
  // The network view's owner (actor number): the thrower of a mine or grenade; 0 for a barrel of
  // the map, which the room's master controls, and in solo play.
  int ownerActor = 0;
  // The view's name the match layer addresses calls to.
  std::string viewName;
  engine::Ref<engine::Transform> pivot;
  engine::Ref<engine::GameObject> childHpBar;
  engine::Ref<ui::UIProgressBar> healthBar;
  std::string userWhoShoot;
  std::string ThrownByPlayer;

  void Init(const engine::Vector3& startPosition);
  void ApplyDamage(std::string_view userId, float damage);
  void Detonate();
  void ExplodeGrenade();
  void Destroy();
  void DamageBeczka(std::string_view userId, float damage);
  void NetworkDetonate();
  int GetDmg() const { return Damage; }

  // WeaponHitReceiver: a shot at a barrel.
  Kind WeaponHitKind() const override { return Kind::ExplodingObject; }
  bool IsLiveTarget() const override { return !detonated; }
  void ApplyWeaponHit(const WeaponHit& hit) override { ApplyDamage(hit.attackerId, static_cast<float>(hit.damage)); }
  void InitHealthBar();
  void SetHealthBarEnabled(bool on);
  engine::Routine HideHealthBar();
  engine::Routine SetInit();
  void Throw() { throwObj = true; }
  engine::Routine StopThrow();
  void SetForce(const engine::Vector3& force);
  static bool IsBarellKill(std::string_view id, std::string& playerId);

  // A call that arrived from another peer through the room service; senderActor is the
  // server-stamped sender. Calls that change the object are taken only from its owner or the
  // master client.
  bool ReceiveRpc(std::string_view name, int senderActor, const std::vector<std::any>& args);
  // Whether this peer controls the object's view in a match.
  bool OwnedHere() const;

  int ExplosiveKind() const override { return static_cast<int>(ObjectType); }

  void Awake() override;
  void LateUpdate() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  const engine::MessageTable* Messages() const override;

 private:
  bool damageTaken_ = false;  // a thrown explosive keeps the damage it was thrown with
  bool removalAsked_ = false;  // the owner has told every peer to remove the object
  void Send(std::string_view rpc, const std::vector<std::any>& args, bool buffered) const;
  void DamageInRadius();
  void NetworkBlast();
  bool TriggersInMatch(const engine::Collider& collider) const;
  // Whether the rules of the match let this explosive hurt that player (readiness aside).
  bool MayHurtPlayer(const WeaponHitReceiver& player) const;
};
