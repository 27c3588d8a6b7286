#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "player/body/PlayerDamageRules.h"

#include <string>
#include <vector>

namespace engine {
class AudioSource;
class Camera;
class CapsuleCollider;
}  // namespace engine
namespace ui {
class Crosshair;
}
class CameraKick;
class Footsteps;
class FPSRigidBodyWalker;
class HorizontalBob;
class InputControl;
class Ironsights;
class NetworkedAvatar;
class PlayerWeapons;
class SmoothMouseLook;
class VerticalBob;
class WeaponBehavior;
class WeaponEffects;
namespace engine {
class WorldRecenter;
}

enum class ReticleType { NORMAL = 0, PICKUP = 1, ENEMY = 2 };

// The local player's body: health, damage, healing and death, the crosshair's visibility and
// colour, the aim toggle and the short use ray. It holds the links to the other first-person
// components, which reach one another through it.
class FPSPlayer : public engine::Component {
 public:
  // Links, wired by the player bootstrap.
  engine::Ref<Ironsights> IronsightsComponent;
  engine::Ref<InputControl> InputComponent;
  engine::Ref<FPSRigidBodyWalker> FPSWalkerComponent;
  engine::Ref<PlayerWeapons> PlayerWeaponsComponent;
  engine::Ref<engine::WorldRecenter> WorldRecenterComponent;
  engine::Ref<WeaponBehavior> WeaponBehaviorComponent;
  engine::Ref<SmoothMouseLook> MouseLookComponent;
  engine::Ref<WeaponEffects> WeaponEffectsComponent;
  engine::Ref<VerticalBob> VerticalBobComponent;
  engine::Ref<HorizontalBob> HorizontalBobComponent;
  engine::Ref<CameraKick> CameraKickComponent;
  engine::Ref<Footsteps> FootStepsComponent;
  engine::Ref<NetworkedAvatar> RemotePlayer;
  std::vector<engine::Ref<engine::GameObject>> children;
  engine::Ref<engine::GameObject> WeaponCamera;
  engine::Ref<engine::Transform> MainCamTransform;
  engine::Ref<engine::Camera> MainCamera;
  engine::Ref<engine::CapsuleCollider> CapsuleCollider;
  engine::Ref<ui::Crosshair> CrosshairGuiObjInstance;

  // Health.
  float armor = 0.0f;
  float hitPoints = 100.0f;
  float maximumHitPoints = 400.0f;
  bool regenerateHealth = false;
  float maxRegenHealth = 100.0f;
  float healthRegenDelay = 7.0f;
  float healthRegenRate = 25.0f;
  float timeLastDamaged = 0.0f;
  float gotHitTimer = -1.0f;
  float painScreenKickAmt = 0.016f;

  // Survival options (off unless content turns them on).
  bool usePlayerHunger = false;
  float maxHungerPoints = 100.0f, hungerInterval = 7.0f, hungerPoints = 0.0f, lastHungerTime = 0.0f,
        lastStarveTime = 0.0f, starveInterval = 3.0f, starveAmt = -5.0f;
  bool usePlayerThirst = false;
  float maxThirstPoints = 100.0f, thirstInterval = 7.0f, thirstPoints = 0.0f, lastThirstTime = 0.0f,
        lastThirstDamTime = 0.0f, thirstDamInterval = 3.0f, thirstDamAmt = -5.0f;

  // Time.
  bool allowBulletTime = true;
  float bulletTimeSpeed = 0.35f;
  bool bulletTimeActive = false;
  float pausedTime = 1.0f;
  bool allowRestart = false;
  bool restarting = false;

  // Aim.
  bool zoomed = false;
  bool zoomBtnState = true;
  float zoomStopTime = 0.0f;
  float zoomStart = -2.0f;
  bool zoomStartState = false;
  float zoomEnd = 0.0f;
  bool zoomEndState = false;
  float zoomDelay = 0.4f;

  // Crosshair and use ray.
  bool crosshairEnabled = true;
  bool crosshairVisibleState = true;
  bool crosshairTextureState = false;
  engine::Color pickupReticleColor = engine::Color::Green();
  engine::Color reticleColor = engine::Color::White();
  engine::Color normalReticleColor = engine::Color::White();
  engine::Color enemyReticleColor = engine::Color::Red();
  int rayMask = ~0;
  bool pickUpBtnState = true;

  // Sound clips; empty names are skipped.
  std::string painLittle = "pain_small";
  std::string painBig = "pain_large";
  std::string painDrown;
  std::string enterBulletTimeFx, exitBulletTimeFx;
  bool wasInit = false;

  void Init();
  void ApplyDamage(float damage);
  void ApplyDamage(float damage, const std::string& enemyID);
  void HealPlayer(float healAmt);
  float GetHealth() const { return hitPoints; }
  // A new life: the health and the death guard.
  void SetHealthForNewLife(float health);
  void SetCrosshairActive(bool active);
  void UpdateReticle(ReticleType reticleType);
  void Die();
  void UpdateHunger(float amount);
  void UpdateThirst(float amount);
  engine::Routine BodyFallSound();
  // Sends "Die" to every component of the player object that answers it, each once, the
  // body's own first whatever the component order.
  void BroadcastDie();

  void Update() override;
  void LateUpdate() override;
  const engine::MessageTable* Messages() const override;

 private:
  void ShowHealth(float health) const;
  void TimeScaleKeeper();
  void AimToggle();
  void CrosshairState();
  void UseRay();
  bool died_ = false;
  bool zoomHeldLast_ = false;
};
