/*
 * Maps hit zones to bones and switches a body between animated and ragdoll form. While animated,
 * the ragdoll bodies are kinematic triggers; death makes them physical and pushes the spine's body
 * away from the attack. Offline, the removal timer starts at once, while in a network game the
 * master client picks the delay and hands it to the network object. Bones and ragdoll bodies are
 * matched by object name, so the names in Rigidbodies need to be distinct.
 */
#include "missions/zombies/BodyParts.h"

#include "missions/zombies/ZombieNetwork.h"

#include "core/Helpers.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "missions/zombies/AIZombie.h"
#include "missions/LevelManager.h"
#include "missions/MissionHooks.h"

// Does nothing once the table has entries, so repeated calls are harmless. In the main menu just
// the weapon holders are entered; in a mission the holders and the Y rotation bone are added for
// players alone.
void BodyParts::FillTable() {
  if (LevelManager::IsMainMenu()) {
    if (bodyParts.empty()) {
      bodyParts[BodyPartType::WEAPON_HOLDER_LEFT] = WeaponHolderLeft;
      bodyParts[BodyPartType::WEAPON_HOLDER_RIGHT] = WeaponHolderRight;
    }
    return;
  }
  if (!bodyParts.empty()) return;
  bodyParts[BodyPartType::HEAD] = Head;
  bodyParts[BodyPartType::SPINE] = Spine;
  bodyParts[BodyPartType::LEFT_HAND] = LeftHand;
  bodyParts[BodyPartType::RIGHT_HAND] = RightHand;
  if (IsPlayer) {
    bodyParts[BodyPartType::WEAPON_HOLDER_LEFT] = WeaponHolderLeft;
    bodyParts[BodyPartType::WEAPON_HOLDER_RIGHT] = WeaponHolderRight;
    bodyParts[BodyPartType::Y_ROTATION] = YRot;
  }
}

void BodyParts::Init() {
  // The name is kept for GetHitReaction. If it stays empty, as in the main menu, hits there
  // resolve to the spine.
  if (!LevelManager::IsMainMenu() && Head) headPartName = Head->gameObject().name();
  FillTable();
  WasInit = true;
}

void BodyParts::Awake() {
  if (!WasInit) Init();
}

void BodyParts::OnEnable() {
  if (LevelManager::IsMainMenu()) return;
  // Enabling returns the body to its animated form, whatever state an earlier ragdoll left it in.
  SetKinametic(true);
  if (!IsPlayer) InitRagdoll();
}

void BodyParts::SetKinametic(bool kinematic) {
  for (const auto& body : Rigidbodies) {
    if (!body) continue;
    body->SetIsKinematic(kinematic);
    // As triggers, the parts can still be found by queries that include triggers but do not push
    // against the world or the zombie's own capsule.
    for (engine::Collider* c : body->gameObject().GetComponents<engine::Collider>()) c->SetIsTrigger(kinematic);
  }
}

void BodyParts::InitRagdoll() {
  for (const auto& body : Rigidbodies) {
    if (!body) continue;
    // Projection pulls a joint back together when the solver lets it drift too far apart, which
    // hard impulses can cause.
    if (auto* joint = body->GetComponent<engine::CharacterJoint>()) joint->SetEnableProjection(true);
    if (auto* capsule = body->GetComponent<engine::CapsuleCollider>()) capsule->SetRadius(capsule->radius() * 1.1f);
    if (auto* sphere = body->GetComponent<engine::SphereCollider>()) sphere->SetRadius(sphere->radius() * 1.2f);
  }
}

BodyPartType BodyParts::GetHitReaction(std::string_view name, const engine::Vector3&) const {
  // Anything but an exact match with the head's name counts as the spine, limbs included. The test
  // for an empty name stops an unnamed collider from matching a head that was never set.
  return !headPartName.empty() && name == headPartName ? BodyPartType::HEAD : BodyPartType::SPINE;
}

engine::Transform* BodyParts::GetBodyPart(BodyPartType type) const {
  const auto it = bodyParts.find(type);
  // A zone without an entry and a bone that no longer exists end the same way, with a log entry
  // and nullptr, so callers have to check the result. FillTable enters no leg zones.
  if (it == bodyParts.end() || !it->second) {
    engine::Log::Error("GetBodyPart - requsted body part is null");
    return nullptr;
  }
  return it->second.Get();
}

engine::Rigidbody* BodyParts::FindRigidbodyObject(const engine::Transform& bone) const {
  for (const auto& body : Rigidbodies)
    if (body && body->gameObject().name() == bone.gameObject().name()) return body.Get();
  return nullptr;
}

engine::Transform* BodyParts::FindRigidbodyObject(std::string_view name) const {
  for (const auto& body : Rigidbodies)
    if (body && body->gameObject().name() == name) return &body->transform();
  return nullptr;
}

void BodyParts::TurnAIRagdoll(AIZombie& zombie, bool explosive) {
  parentAI = &zombie;
  // This vector points from the body to the attacker, which is why the factors below are negative.
  // With the attacker 2 units along z, the normal factor gives an impulse of -160 on z and an
  // explosion -240. The push grows with distance, and a kill at the end of the game uses the weak
  // factor even for an explosion.
  const engine::Vector3 a = zombie.LastAttackPos - transform().position();
  if (Spine) rigidBodyForce = FindRigidbodyObject(*Spine);
  // Must come before the impulse, since a kinematic body ignores forces.
  SetKinametic(false);
  isExplosion = explosive;
  const float k = zombie.IsGameEndKill ? -10.0f : explosive ? -120.0f : -80.0f;
  if (rigidBodyForce) rigidBodyForce->AddForce(a * k, engine::ForceMode::Impulse);
  if (!MissionHooks::Current().NetworkGame()) {
    // Set before the routine starts, because Despawn reads the field for its wait.
    despawnDelay = static_cast<float>(Helpers::RandomRange(2, 5));
    StartCoroutine(Despawn());
    return;
  }
  // The master decides how long the body stays, the same for every peer.
  ZombieNetwork* network = ZombieNetwork::Current();
  // Peers that are not the master leave here with the ragdoll active and no removal timer started.
  if (!network || !network->IsMasterClient()) return;
  despawnDelay = static_cast<float>(zombie.IsBoss ? Helpers::RandomRange(5, 8) : Helpers::RandomRange(2, 5));
  network->SetDespawnDelay(zombie.ID, despawnDelay);
}

void BodyParts::TurnPlayerRagdoll(bool kinematic) {
  // Fills the table here as well, so the call does not depend on Awake having run.
  FillTable();
  if (Spine) rigidBodyForce = FindRigidbodyObject(*Spine);
  SetKinametic(kinematic);
  // Going back to kinematic needs no push, and one would have no effect.
  if (!kinematic && rigidBodyForce && Spine)
    rigidBodyForce->AddForceAtPosition(Spine->forward() * -150.0f, Spine->position(), engine::ForceMode::Impulse);
}

engine::Routine BodyParts::Despawn() {
  co_await engine::WaitForSeconds(despawnDelay);
  if (!parentAI) {
    parentAI = GetComponent<AIZombie>();
    if (MissionHooks::Current().NetworkGame()) engine::Log::Warning("ParentAI is null, " + gameObject().name());
  }
  engine::Destroy(gameObject());
  if (MissionHooks::Current().NetworkGame())
    if (ZombieNetwork* network = ZombieNetwork::Current()) network->RefreshAIList();
}

void BodyParts::SetLayerForAllChildren() {
  // Reaches this object and those holding ragdoll bodies; other children keep their layer.
  gameObject().SetLayer(LAYER_RAGDOLL);
  for (const auto& body : Rigidbodies)
    if (body) body->gameObject().SetLayer(LAYER_RAGDOLL);
}

void BodyParts::DisableRigid() {
  for (const auto& body : Rigidbodies)
    if (body)
      for (engine::Collider* c : body->gameObject().GetComponents<engine::Collider>()) c->SetEnabled(false);
}

void BodyParts::Slice(BodyPartType type, AIZombie& zombie) {
  engine::Transform* part = GetBodyPart(type);
  if (!part) return;
  if (engine::Rigidbody* body = FindRigidbodyObject(*part))
    body->AddForceAtPosition(zombie.LastAttackPos * 10.0f / engine::Time::fixedDeltaTime(), part->position());
}

void BodyParts::FixedUpdate() {
  if (!useTheForce || !rigidBodyForce || !parentAI) return;
  // The impulse is worked out anew in each physics step from the body's current position, so its
  // direction follows the body as it moves away from the attack point.
  rigidBodyForce->AddForce((parentAI->LastAttackPos - rigidBodyForce->position()) * (isExplosion ? -30.0f : -27.0f),
                           engine::ForceMode::Impulse);
}
