/*
 * Describes in code the objects a mission spawns and registers them as named templates.
 * RegisterMissionTemplates does its work once: it sets the layer rules, registers the two animator
 * controllers, then ties each template name to a builder that fills a given root object.
 * BuildZombie, BuildExplosive and BuildSupply do most of that filling, and Bone adds one body part
 * at a time for BuildZombie. Zombies find their controller by name, so the controllers have to be
 * registered before a zombie is built.
 */
#include "content/MissionTemplates.h"

#include "backend/SpawnAction.h"
#include "core/Layers.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "player/weapons/WeaponRules.h"
#include "missions/zombies/AIZombie.h"
#include "missions/zombies/AnimEventSystem.h"
#include "missions/zombies/BodyDamage.h"
#include "missions/zombies/BodyParts.h"
#include "missions/zombies/CharacterDamage.h"
#include "missions/objects/CollectableItem.h"
#include "missions/waves/EnemyRegistry.h"
#include "missions/objects/ExplodingObject.h"
#include "missions/objects/MoneyPickup.h"
#include "missions/zombies/RemoteAIController.h"
#include "missions/zombies/SliceHandler.h"

#include <memory>
#include <mutex>
#include <string>

namespace {

using engine::AnimatorConditionMode;
using engine::AnimatorControllerParameterType;
using engine::GameObject;
using engine::Vector3;

// The same two names register the controllers and find them again in BuildZombie.
constexpr std::string_view kController = "ZombieController";
constexpr std::string_view kBossController = "ZombieBossController";

// Walk cycle at full "Forward": 1.6 m/s for ordinary zombies; bosses lumber.
std::shared_ptr<engine::AnimatorController> MakeController(bool boss) {
  auto c = std::make_shared<engine::AnimatorController>();
  c->name = std::string(boss ? kBossController : kController);
  c->AddParameter("Forward", AnimatorControllerParameterType::Float);
  c->AddParameter("Turn", AnimatorControllerParameterType::Float);
  c->AddParameter("Animate", AnimatorControllerParameterType::Bool);
  c->AddParameter("AnimateInt", AnimatorControllerParameterType::Int);
  engine::AnimatorControllerLayer& base = c->AddLayer("Base Layer");
  engine::AnimatorState& walk = base.AddState("Locomotion", 1.0f, true);
  walk.rootVelocity = {0.0f, 0.0f, boss ? 1.2f : 1.6f};
  // The cycle's speed follows "Forward", and the distance covered with it: at 0.5 an ordinary
  // zombie makes 0.8 m/s and a boss 0.6 m/s.
  walk.speedParameter = "Forward";
  base.defaultState = "Locomotion";
  // Each row ties a state to the AIZombie number that requests it through "AnimateInt"; `attack`
  // picks the clip length, the events and the way into the state.
  const struct {
    const char* name;
    int number;
    bool attack;
  } states[] = {
      {"AttackSwipeLeft", AIZombie::ATTACK_SWIPE_LEFT, true}, {"AttackSwipeRight", AIZombie::ATTACK_SWIPE_RIGHT, true},
      {"AttackBash", AIZombie::ATTACK_BASH, true},            {"GotHitGut", AIZombie::GOT_HIT_GUT, false},
      {"GotHitFront", AIZombie::GOT_HIT_FRONT, false},
  };
  for (const auto& s : states) {
    engine::AnimatorState& state = base.AddState(s.name, s.attack ? 1.0f : 0.8f, false);
    // The first flag is set for attacks, the second for hit reactions, and the third only for a
    // boss's attacks.
    state.behaviours.push_back(AnimEventSystem::Make(s.attack, !s.attack, boss && s.attack));
    // There are two ways back to the walk: at the end of the clip, or earlier, once "Animate" is
    // cleared.
    state.AddTransition("Locomotion").ExitTime(1.0f).Duration(0.1f);
    state.AddTransition("Locomotion").When("Animate", AnimatorConditionMode::IfNot).Duration(0.1f);
    // An attack starts from the walk and plays out, however often the request is renewed; a
    // hit reaction cuts into whatever plays.
    engine::AnimatorStateTransition& start =
        s.attack ? walk.AddTransition(s.name) : base.AddAnyStateTransition(s.name);
    // Both conditions must hold. An integer parameter holds some number at any time, so "Animate"
    // is what tells a live request from a leftover one.
    start.When("Animate", AnimatorConditionMode::If)
        .When("AnimateInt", AnimatorConditionMode::Equals, static_cast<float>(s.number))
        .Duration(0.05f);
  }
  return c;
}

// Adds one body part: a kinematic trigger body on the ragdoll layer with a BodyDamage, joined to
// `connected` when one is given. `sphere` picks the lighter round shape over the capsule. The
// parts are children of the root and not of one another; only the joints link them.
GameObject& Bone(GameObject& root, std::string name, const Vector3& at, engine::Rigidbody* connected, bool sphere,
                 BodyParts& body) {
  GameObject& bone = GameObject::Create(std::move(name), &root.transform());
  bone.transform().SetLocalPosition(at);
  bone.SetLayer(Layers::ENEMY_RAGDOLL_LAYER);
  auto& rb = bone.AddComponent<engine::Rigidbody>();
  rb.SetMass(sphere ? 5.0f : 10.0f);
  // Starts kinematic, so physics does not move the part and it stays where its parent carries it.
  rb.SetIsKinematic(true);
  if (sphere) {
    bone.AddComponent<engine::SphereCollider>().SetRadius(0.13f);
  } else {
    auto& capsule = bone.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(0.16f);
    capsule.SetHeight(0.6f);
  }
  // Asks for the base class, so one line serves both the sphere and the capsule.
  bone.GetComponent<engine::Collider>()->SetIsTrigger(true);
  if (connected) {
    auto& joint = bone.AddComponent<engine::CharacterJoint>();
    joint.SetConnectedBody(connected);
    joint.SetSwing1Limit(40.0f);
    joint.SetSwing2Limit(40.0f);
  }
  bone.AddComponent<BodyDamage>();
  // Appended in build order, which BuildZombie makes spine, head, left hand, right hand.
  body.Rigidbodies.emplace_back(rb);
  return bone;
}

void BuildZombie(GameObject& root, ZombieType kind, bool boss) {
  // The scale reaches the children too: a boss's pivot, set at 2.2, ends up 2.75 above its root.
  root.transform().SetLocalScale(boss ? Vector3(1.25f) : Vector3(1.0f));
  auto& rb = root.AddComponent<engine::Rigidbody>();
  rb.SetMass(boss ? 150.0f : 60.0f);
  // Without this the upright capsule could tip over in a collision.
  rb.SetFreezeRotation(true);
  // The movement capsule encloses the body parts; shots pass it by its layer.
  root.SetLayer(Layers::ZOMBIE_CAPSULE_LAYER);
  auto& capsule = root.AddComponent<engine::CapsuleCollider>();
  capsule.SetRadius(0.35f);
  capsule.SetHeight(1.8f);
  auto& agent = root.AddComponent<engine::NavMeshAgent>();
  // The agent neither turns the body nor accelerates on its own; the displacement comes from the
  // animator's root motion, switched on below.
  agent.SetUpdateRotation(false);
  agent.SetAcceleration(0.0f);
  auto& animator = root.AddComponent<engine::Animator>(
      engine::AnimatorController::Find(boss ? kBossController : kController));
  animator.SetApplyRootMotion(true);
  root.AddComponent<RemoteAIController>();
  auto& body = root.AddComponent<BodyParts>();
  body.ZombieType = kind;
  auto& zombie = root.AddComponent<AIZombie>();
  zombie.IsBoss = boss;
  root.AddComponent<CharacterDamage>();
  root.AddComponent<SliceHandler>();

  GameObject& pivot = GameObject::Create("Pivot", &root.transform());
  pivot.transform().SetLocalPosition({0.0f, 2.2f, 0.0f});
  // The spine comes first and has no joint, because its rigid body is what the head and hands are
  // joined to.
  GameObject& spine = Bone(root, "Spine", {0.0f, 1.15f, 0.0f}, nullptr, false, body);
  engine::Rigidbody* spineBody = spine.GetComponent<engine::Rigidbody>();
  GameObject& head = Bone(root, "Head", {0.0f, 1.65f, 0.0f}, spineBody, true, body);
  GameObject& left = Bone(root, "LeftHand", {-0.4f, 1.2f, 0.0f}, spineBody, false, body);
  GameObject& right = Bone(root, "RightHand", {0.4f, 1.2f, 0.0f}, spineBody, false, body);
  body.Spine = &spine.transform();
  body.Head = &head.transform();
  body.LeftHand = &left.transform();
  body.RightHand = &right.transform();
}

// Grenades and mines get a rigid body and a fuse. The shoot-and-explode kind gets neither; it
// keeps ExplodingObject's own DetonateDelay and receives a pivot 1.6 above its origin.
void BuildExplosive(GameObject& root, ExplosionObjectType type) {
  auto& explosive = root.AddComponent<ExplodingObject>();
  explosive.ObjectType = type;
  switch (type) {
    case ExplosionObjectType::GRENADE:
      explosive.TriggerRadius = 6.0f;
      explosive.DetonateDelay = 2.5f;
      explosive.DespawnDelay = 2.0f;
      root.AddComponent<engine::SphereCollider>().SetRadius(0.08f);
      root.AddComponent<engine::Rigidbody>().SetMass(0.4f);
      break;
    case ExplosionObjectType::MINE:
      explosive.TriggerRadius = 3.0f;
      explosive.DetonateDelay = 0.3f;
      explosive.DespawnDelay = 2.0f;
      root.AddComponent<engine::BoxCollider>().SetSize({0.3f, 0.08f, 0.3f});
      root.AddComponent<engine::Rigidbody>().SetMass(0.8f);
      break;
    case ExplosionObjectType::SHOOT_AND_EXPLODE:
      explosive.TriggerRadius = 7.0f;
      explosive.DespawnDelay = 1.0f;
      root.SetLayer(WeaponRules::ExplodingObjectLayer);  // where shots look for explosives
      root.AddComponent<engine::CapsuleCollider>().SetHeight(1.2f);
      GameObject::Create("Pivot", &root.transform()).transform().SetLocalPosition({0.0f, 1.6f, 0.0f});
      break;
  }
  // A type added to the enum later would get a fuse here unless it is excluded, but no collider or
  // radius until it has a case above.
  if (type != ExplosionObjectType::SHOOT_AND_EXPLODE) {
    GameObject& fuse = GameObject::Create("Fuse", &root.transform());
    fuse.AddComponent<engine::ParticleSystem>();
  }
}

// Gas cans and ammo boxes share this shape and mass; `kind` on the CollectableItem is the only
// difference between them.
void BuildSupply(GameObject& root, CollectableItem::ThingToCollect kind) {
  root.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.6f, 0.5f});
  root.AddComponent<engine::Rigidbody>().SetMass(5.0f);
  root.AddComponent<CollectableItem>().Type = kind;
  GameObject::Create("Pivot", &root.transform()).transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
}

}  // namespace

void RegisterMissionTemplates() {
  // A second call returns without registering anything again, and one made at the same time from
  // another thread waits until the first has finished.
  static std::once_flag once;
  std::call_once(once, [] {
    // Body parts are triggers on bodies of their own: their pairs with one another and with the
    // movement capsules, which enclose them, would be kept for no one. Shots reach them by their
    // ray masks, which the matrix leaves alone.
    engine::Physics::IgnoreLayerCollisionByDefault(Layers::ENEMY_RAGDOLL_LAYER, Layers::ENEMY_RAGDOLL_LAYER);
    engine::Physics::IgnoreLayerCollisionByDefault(Layers::ENEMY_RAGDOLL_LAYER, Layers::ZOMBIE_CAPSULE_LAYER);
    engine::AnimatorController::Register(std::string(kController), MakeController(false));
    engine::AnimatorController::Register(std::string(kBossController), MakeController(true));
    // A default-built registry supplies the kinds and base names. Each template is registered
    // under the base name plus NETWORK_SUFFIX, so a spawn has to ask for the name with the suffix.
    const EnemyRegistry defaults;
    for (const auto& [kind, name] : defaults.Zombies) {
      // These three kinds get the boss build: scale 1.25, mass 150, the boss controller and the
      // IsBoss flag.
      const bool boss = kind == ZombieType::GORVASH || kind == ZombieType::TRUNMOR || kind == ZombieType::MUTANT;
      // The builder keeps its own copies of kind and flag, because `defaults` is gone once this
      // function ends.
      engine::Resources::RegisterTemplate(std::string(name) + std::string(EnemyRegistry::NETWORK_SUFFIX),
                                          [type = kind, boss](GameObject& root) { BuildZombie(root, type, boss); });
    }
    // Makes a builder for one type. The type is captured by value, since the parameter ends with
    // this call while the builder is kept.
    const auto explosive = [](ExplosionObjectType type) {
      return [type](GameObject& root) { BuildExplosive(root, type); };
    };
    engine::Resources::RegisterTemplate("Grenade", explosive(ExplosionObjectType::GRENADE));
    engine::Resources::RegisterTemplate("MineNew", explosive(ExplosionObjectType::MINE));
    // The network names use the same builders as the plain ones, so a change to a grenade or mine
    // affects both.
    engine::Resources::RegisterTemplate("GrenadeNetwork", explosive(ExplosionObjectType::GRENADE));
    engine::Resources::RegisterTemplate("MineNetwork", explosive(ExplosionObjectType::MINE));
    engine::Resources::RegisterTemplate("ExplodingBarrelNew", explosive(ExplosionObjectType::SHOOT_AND_EXPLODE));
    engine::Resources::RegisterTemplate("GAS_CAN",
                                        [](GameObject& root) { BuildSupply(root, CollectableItem::ThingToCollect::GAS_CAN); });
    engine::Resources::RegisterTemplate("AMMO_BOX",
                                        [](GameObject& root) { BuildSupply(root, CollectableItem::ThingToCollect::AMMO_BOX); });
    // Unlike the supplies, cash gets no collider or rigid body from its builder.
    engine::Resources::RegisterTemplate("Cash_Pickup_New", [](GameObject& root) {
      root.AddComponent<MoneyPickup>();
      GameObject::Create("Pivot", &root.transform()).transform().SetLocalPosition({0.0f, 0.6f, 0.0f});
    });
    // Both effects share this builder, which sets one second of play without a loop; they differ
    // only in name.
    const auto effect = [](GameObject& root) {
      auto& particles = root.AddComponent<engine::ParticleSystem>();
      particles.main().loop = false;
      particles.main().duration = 1.0f;
    };
    engine::Resources::RegisterTemplate("BloodFX_impact_col_mobile", effect);
    engine::Resources::RegisterTemplate("MobileExplosion3D_6", effect);
  });
}
