/*
 * Declares the zombie component together with the state its coroutines, hits and animation events
 * share. Callers set it up with Init and SetStats, after which it runs itself through LateUpdate
 * and one of two decision loops. Missions use CheckDistance with the local player, matches use
 * CheckDistanceNetwork with a player chosen by ID. The flags timerExecute, wasInit and IsDead
 * control what may still happen, so code that changes them also changes when loops end and hits
 * count.
 */
#pragma once

#include "engine/Component.h"
#include "engine/DateTime.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Animator;
class CapsuleCollider;
class GameObject;
class Rigidbody;
class Transform;
struct RaycastHit;
}  // namespace engine
namespace ui {
class HUDText;
class UIProgressBar;
}  // namespace ui
class UIDamageIndicator;
class BodyParts;
class NetworkedAvatar;
class RemoteAIController;
struct MissionHooks;

// The zombie: set-up from a spawn record, target choice, the decision loop (chase or attack),
// attacks timed by its animator, sounds, health bar, damage by body part, death as a ragdoll
// and loot.
class AIZombie : public engine::Component {
 public:
  // Names of the two animator parameters; Init turns them into the hashes kept below.
  static constexpr std::string_view ANIMATE = "Animate";
  static constexpr std::string_view ANIMATE_INT = "AnimateInt";
  // Values written to the AnimateInt parameter. Zero is not among them because EndAnimation uses
  // it for no action.
  static constexpr std::uint8_t GOT_HIT_LEFT = 1;
  static constexpr std::uint8_t GOT_HIT_RIGHT = 2;
  static constexpr std::uint8_t GOT_HIT_GUT = 3;
  static constexpr std::uint8_t GOT_HIT_FRONT = 4;
  static constexpr std::uint8_t ATTACK_SWIPE_LEFT = 8;
  static constexpr std::uint8_t ATTACK_SWIPE_RIGHT = 9;
  static constexpr std::uint8_t ATTACK_BASH = 10;
  static constexpr std::uint8_t EMERGE_FROM_GRAVE = 20;

  // Drawn from the registry in missions. In a match Init leaves it alone, and it identifies the
  // zombie in network messages.
  std::string ID;
  bool CanExplode = false;
  float currentHealth = 0;
  float maxHealth = 0;
  // Selects the longer attack distance, the boss sounds and the boss scores, and suppresses the
  // flinch animations.
  bool IsBoss = false;
  bool IsDead = false;
  float damage = 0;
  // Seconds the zombie stands still after a hit; zero or less means it does not pause.
  float pauseDelay = 0;
  // Factor on the damage of a head hit, so 1 gives no bonus and 0 would make head hits harmless.
  float headShotBoostDmg = 0;
  float moveSpeed = 0;
  float healthBarDistance = 20;
  float stopDistance = 2.5f;
  float bossAttackDistance = 6;
  float attackDistance = 4;
  float reachDistance = 2;
  float minDistance = 4;
  engine::Vector3 LastAttackPos{0.0f};
  engine::Vector3 LastAttackDir{0.0f};
  // The ID last asked for, stored even if no such player was found.
  std::string currentTargetID;
  engine::Ref<engine::Transform> playerTransform;
  // In a match, the networked player it chases.
  engine::Ref<NetworkedAvatar> remotePlayer;
  engine::Ref<BodyParts> bodyParts;
  engine::Ref<RemoteAIController> remoteAI;
  engine::Ref<engine::Transform> pivot;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::CapsuleCollider> col;
  engine::Ref<engine::Rigidbody> rig;
  engine::Ref<engine::Transform> thisTransform;
  engine::Ref<ui::UIProgressBar> healthBar;
  engine::Ref<engine::GameObject> hpBarParent;
  engine::Ref<ui::HUDText> enemyFloatingText;
  // The HUD arrows toward this zombie: its last attack and its arrival.
  engine::Ref<UIDamageIndicator> indicator;
  engine::Ref<UIDamageIndicator> spawnIndicator;
  engine::Ref<engine::Transform> customWaypoint;
  std::string lastHitByPlayer;
  // When set before Die, the kill brings no score, quest progress or loot.
  bool IsGameEndKill = false;
  bool WithinExplodeRange = false;
  // Refreshed by LateUpdate while the zombie lives, then read by the loops; it can be up to a
  // frame old.
  bool WithinAttackRange = false;
  int hash_animate = 0;
  int hash_animate_int = 0;
  // Keeps the decision loop going; clearing it ends the loop at its next check.
  bool timerExecute = false;
  bool updateStats = false;
  bool pauseOnHit = false;
  // Set at the end of SetStats, not by Init.
  bool wasInit = false;
  // Counts hits by collider name, not blasts; Init resets it.
  int numberOfShots = 0;
  engine::DateTime LastTargetSelected;
  float distanceFromPlayer = 0;

  float MoveSpeed() const { return moveSpeed; }
  RemoteAIController* RemoteAI() const { return remoteAI.Get(); }
  engine::Transform* PlayerTransform() const { return playerTransform.Get(); }
  const std::string& CurrentTargetID() const { return currentTargetID; }

  void Init();
  void SetStats(float health, float damage, float speed, float pause, float headShotBoost, bool isSpawnOnStart);
  void SetWaypoint(engine::Transform& waypoint);
  // Ends the chase-or-attack loop but leaves the agent's present target and speed as they are.
  void StopDistance() { timerExecute = false; }
  void SelectTarget();
  // In a match: chase that networked player, unless already chasing it.
  void SelectCurrentTarget(std::string_view playerId);
  // On the master: ask for a new target and tell every peer.
  void RequestChooseTarget();
  void UpdateStats(std::string_view playerId, const engine::Vector3& position, const engine::Quaternion& rotation,
                   float health);
  std::array<float, 5> GetStatsAsArray() const;
  std::string GetZombieTypeAsString() const;

  // Animation-state hooks.
  void CurrentEvent(std::uint8_t kind);
  void EndAnimation();
  void PlayBossSound();

  void ExecuteAnimation(std::uint8_t animation);
  void ExecuteAttack();
  void RollDicePlaySound();
  void AliveSoundPlay();
  bool IsWithinAttackDistance();
  bool IsWithingReachDistance() const;
  void SetInRange(bool inRange) { WithinExplodeRange = inRange; }
  void SetHealthBar();
  void SetHealthBarEnabled(bool on);
  void HideHealthBar() { SetHealthBarEnabled(false); }
  void SendDamage(float amount);

  engine::Routine CheckDistance();
  engine::Routine CheckDistanceNetwork();
  engine::Routine ShowSpawnIndicator();
  engine::Routine DeleteSpawnIndicator();
  engine::Routine SetTargetDelay();
  // Unlike the version without a parameter, this one leaves a zombie with zero moveSpeed without a
  // target.
  engine::Routine SetTargetDelay(float delay);

  // Damage taken.
  void ApplyDamage(float damage, const engine::Vector3& direction, const engine::Vector3& attackerPos,
                   const engine::RaycastHit& hit);
  // The hit by collider name, the only form that tells head from body; the raycast form above ends
  // up here.
  void ApplyDamage(int damage, const engine::Vector3& direction, const engine::Vector3& attackerPos,
                   std::string_view colliderName, std::string_view playerId);
  void ApplyDamage(float damage, const engine::Vector3& direction, const engine::Vector3& attackerPos, bool canExplode);
  // A blast with a known player: the ID decides in a match who is credited.
  void ApplyDamage(float damage, const engine::Vector3& direction, const engine::Vector3& attackerPos, bool canExplode,
                   std::string_view playerId);
  void PlayRandomGotHitAnimation();
  engine::Routine PauseOnHit();
  bool CanCountScoresOnNetwork() const;
  void SendDieRPC();
  void Die();
  void SetDespawnDelay(float seconds);

  // Public operations content may start.
  void DetermineLoot();
  // Does nothing in a match; in a mission the cash amount comes from the registry.
  engine::Routine SpawnLoot();
  void Deaktivirung();
  void Slice();
  void PlaySmack();
  static void CopyTransformsRecurse(const engine::Transform& source, engine::Transform& destination);

  void LateUpdate() override;
  void OnDisable() override;
  const engine::MessageTable* Messages() const override;

 private:
  void SetParentInChildren();
  void InitHealthBar();
  void InitFloatingText();
  engine::Routine ShowScoreTexts(int kind);
  engine::Routine RemoveHudPieces();
  void Score(int kind);
  void RestartHideTimer();
  // Whether a hit counts now; a network hit remembers who landed it.
  bool AcceptsHit(MissionHooks& hooks, std::string_view playerId);
  void NoteHit(const engine::Vector3& direction, const engine::Vector3& attackerPos);
};
