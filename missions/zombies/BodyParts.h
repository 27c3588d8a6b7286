#pragma once

#include "backend/SpawnAction.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "missions/zombies/BodyPartType.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine
class AIZombie;

// The body of a zombie or player avatar: its bones by hit zone, the ragdoll's bodies, the head
// test, the switch to a ragdoll and the removal of a dead body.
class BodyParts : public engine::Component {
 public:
  static constexpr int LAYER_RAGDOLL = 25;

  bool DEBUG = false;
  bool IsPlayer = false;
  ::ZombieType ZombieType = ::ZombieType::WOMAN_VEXINE;
  engine::Ref<engine::Transform> Head, Spine, LeftHand, RightHand, WeaponHolderLeft, WeaponHolderRight, YRot;
  float ForceAdd = 3;
  std::map<BodyPartType, engine::Ref<engine::Transform>> bodyParts;
  engine::Ref<AIZombie> parentAI;
  std::vector<engine::Ref<engine::Rigidbody>> Rigidbodies;
  float dissolveSpeed = 900;
  float sliceAmount = 0;
  bool dissolve = false;
  float hitForce = 1;
  std::string colliderName;
  std::string headPartName;
  engine::Ref<engine::Rigidbody> rigidBodyForce;
  engine::Vector3 forcePos{0.0f};
  bool WasInit = false;
  bool useTheForce = false;
  bool isExplosion = false;
  float despawnDelay = 0;
  engine::Ref<engine::Transform> bloodParticle;

  void Init();
  BodyPartType GetHitReaction(std::string_view colliderName, const engine::Vector3& direction = {}) const;
  engine::Transform* GetBodyPart(BodyPartType type) const;
  engine::Rigidbody* FindRigidbodyObject(const engine::Transform& bone) const;
  engine::Transform* FindRigidbodyObject(std::string_view name) const;
  // Kinematic: every ragdoll body follows its bone and its collider is a trigger; physical: the
  // reverse.
  void SetKinametic(bool kinematic);
  void InitRagdoll();
  void TurnAIRagdoll(AIZombie& zombie, bool explosive);
  void TurnPlayerRagdoll(bool kinematic);
  engine::Routine Despawn();
  void SetLayerForAllChildren();
  void DisableRigid();
  void Slice(BodyPartType type, AIZombie& zombie);

  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;

 private:
  void FillTable();
};
