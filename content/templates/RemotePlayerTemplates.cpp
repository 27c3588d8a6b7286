/*
 * Builds the avatar under a given root and the animation controller it plays. BuildRemoteAvatar
 * registers the controller once, creates the model with its animator, aiming, reach and recoil
 * components, then adds bone objects and stores links to them in BodyParts, AvatarAim, AvatarIK
 * and RemotePlayer. The bones have to be created before those links are made. MakeController
 * describes the states and the parameter values that switch between them.
 */
#include "content/templates/Templates.h"

#include "core/Layers.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "missions/zombies/BodyParts.h"
#include "multiplayer/player/AvatarAim.h"
#include "multiplayer/player/AvatarIK.h"
#include "multiplayer/player/AvatarRecoil.h"
#include "multiplayer/player/PlayerTransformSync.h"
#include "multiplayer/player/RemoteAvatarAnimation.h"
#include "multiplayer/player/RemoteCharacterController.h"
#include "multiplayer/player/RemotePlayer.h"
#include "multiplayer/player/RemotePlayerHitZone.h"

#include <memory>
#include <mutex>
#include <string>

namespace {

using engine::AnimatorConditionMode;
using engine::AnimatorControllerParameterType;
using engine::GameObject;

constexpr std::string_view kController = "RemoteAvatarController";

// The third-person avatar: locomotion driven by "Speed" and "Direction" on the base layer, the
// combat actions on a layer of their own over it.
std::shared_ptr<engine::AnimatorController> MakeController() {
  auto c = std::make_shared<engine::AnimatorController>();
  c->name = std::string(kController);
  c->AddParameter("Speed", AnimatorControllerParameterType::Float);
  c->AddParameter("Direction", AnimatorControllerParameterType::Float);
  c->AddParameter("Stance", AnimatorControllerParameterType::Float);
  c->AddParameter("ReloadEquipAnim", AnimatorControllerParameterType::Int);
  c->AddParameter("GrenadeThrow", AnimatorControllerParameterType::Bool);
  c->AddParameter("MeleeAttack", AnimatorControllerParameterType::Bool);

  engine::AnimatorControllerLayer& base = c->AddLayer("Base Layer");
  engine::AnimatorState& idle = base.AddState("Idle", 1.0f, true);
  engine::AnimatorState& move = base.AddState("Locomotion", 0.8f, true);
  base.defaultState = "Idle";
  // Idle and Locomotion switch on either side of 0.1; a Speed of exactly 0.1 meets neither
  // condition and keeps the current state.
  idle.AddTransition("Locomotion").When("Speed", AnimatorConditionMode::Greater, 0.1f).Duration(0.15f);
  move.AddTransition("Idle").When("Speed", AnimatorConditionMode::Less, 0.1f).Duration(0.15f);

  engine::AnimatorControllerLayer& combat = c->AddLayer("Combat");
  // The resting state of this layer; each action below blends back to it when done.
  combat.AddState("Empty", 1.0f, true);
  combat.defaultState = "Empty";
  const struct {
    const char* name;
    float length;
    int reloadEquip;  // 0: started by a flag instead
    const char* flag;
  } actions[] = {
      {"Reload_Pistol", 1.5f, RemoteCharacterController::RELOAD_PISTOL, nullptr},
      {"Reload_Rifle", 2.0f, RemoteCharacterController::RELOAD_RIFLE, nullptr},
      {"EquipPistol", 0.6f, RemoteCharacterController::EQUIP_PISTOL, nullptr},
      {"EquipRifle", 0.8f, RemoteCharacterController::EQUIP_RIFLE, nullptr},
      {"Melee", 0.6f, 0, "MeleeAttack"},
      {"GrenadeThrow", 1.0f, 0, "GrenadeThrow"},
  };
  for (const auto& a : actions) {
    engine::AnimatorState& state = combat.AddState(a.name, a.length, false);
    state.AddBehaviour<RemoteAvatarAnimation>();
    // Started from any state, so an action can begin while another is still playing, for instance
    // a melee swing during a reload.
    engine::AnimatorStateTransition& start = combat.AddAnyStateTransition(a.name);
    if (a.flag) {
      start.When(a.flag, AnimatorConditionMode::If).Duration(0.05f);
      // The flag must be cleared and the clip must have run through once: a MeleeAttack flag
      // dropped after 0.2 s still leaves the 0.6 s swing to finish. A flag left set keeps this way
      // back closed.
      state.AddTransition("Empty").When(a.flag, AnimatorConditionMode::IfNot).ExitTime(1.0f).Duration(0.1f);
    } else {
      // Each number in the table must differ from 0 and from the others, since 0 is the way back
      // to Empty and a shared number would match two actions at once.
      start.When("ReloadEquipAnim", AnimatorConditionMode::Equals, static_cast<float>(a.reloadEquip)).Duration(0.05f);
      state.AddTransition("Empty").When("ReloadEquipAnim", AnimatorConditionMode::Equals, 0.0f).Duration(0.1f);
    }
  }
  return c;
}

GameObject& Part(GameObject& parent, const std::string& name, const engine::Vector3& at) {
  GameObject& part = GameObject::Create(name, &parent.transform());
  part.transform().SetLocalPosition(at);
  return part;
}

// A hit zone that other players' shots find: a trigger on the body-part layer answering as the
// player.
GameObject& HitZone(GameObject& parent, const std::string& name, const engine::Vector3& at) {
  GameObject& zone = Part(parent, name, at);
  zone.SetLayer(BodyParts::LAYER_RAGDOLL);
  zone.AddComponent<RemotePlayerHitZone>();
  return zone;
}

}  // namespace

void BuildRemoteAvatar(GameObject& root, RemotePlayer& player, const engine::Color& tint) {
  static std::once_flag once;
  // Runs once however many avatars are built, and before the Animator below looks the controller
  // up by name.
  std::call_once(once, [] { engine::AnimatorController::Register(std::string(kController), MakeController()); });

  root.AddComponent<PlayerTransformSync>();
  player.audioSource = &root.AddComponent<engine::AudioSource>();
  // A source of its own, so reload sounds and the player's other sounds need not share one.
  player.reloadSource = &root.AddComponent<engine::AudioSource>();

  GameObject& model = GameObject::Create("PlayerModel", &root.transform());
  model.transform().SetLocalPosition({0.0f, -1.0f, 0.0f});  // the feet at the capsule's bottom
  model.AddComponent<engine::Renderer>().material.color = tint;
  model.AddComponent<engine::Animator>(engine::AnimatorController::Find(kController));
  model.AddComponent<RemoteCharacterController>();
  auto& aim = model.AddComponent<AvatarAim>();
  auto& reach = model.AddComponent<AvatarIK>();
  player.aim = aim;
  player.ik = reach;
  player.recoil = &model.AddComponent<AvatarRecoil>();
  player.PlayerAvatar = model;

  // The hit zones: the head is the sphere, the body the capsule; both are off while the player
  // is dead. Shots find them on the body-part layer.
  auto& body = model.AddComponent<BodyParts>();
  body.IsPlayer = true;
  // Heights here count from the feet. The capsule reaches from 0.55 to 1.75 and the head sphere
  // from 1.5 to 1.8, so the two overlap around the neck.
  GameObject& spine = HitZone(model, "Bip01 Spine", {0.0f, 1.15f, 0.0f});
  auto& flesh = spine.AddComponent<engine::CapsuleCollider>();
  flesh.SetRadius(0.3f);
  flesh.SetHeight(1.2f);
  flesh.SetIsTrigger(true);
  GameObject& head = HitZone(model, "Bip01 Head", {0.0f, 1.65f, 0.0f});
  auto& skull = head.AddComponent<engine::SphereCollider>();
  skull.SetRadius(0.15f);
  skull.SetIsTrigger(true);
  // Plain parts with no collider, so the hands are not hit zones. Spine, head and hands are
  // siblings under the model: turning the spine carries its capsule along but neither head nor
  // hands.
  GameObject& left = Part(model, "Bip01 L Hand", {-0.35f, 1.2f, 0.2f});
  GameObject& right = Part(model, "Bip01 R Hand", {0.35f, 1.2f, 0.2f});
  body.Spine = &spine.transform();
  body.Head = &head.transform();
  body.LeftHand = &left.transform();
  body.RightHand = &right.transform();
  body.YRot = &spine.transform();
  aim.spine = &spine.transform();
  aim.head = &head.transform();
  reach.aim = aim;
  reach.spine = &spine.transform();
  reach.rightHand = &right.transform();
  reach.leftHand = &left.transform();
  // Each holder hangs from its hand, so whatever is attached to it follows the hand.
  body.WeaponHolderLeft = &Part(left, "WeaponHolderLeft", {0.0f, 0.0f, 0.1f}).transform();
  body.WeaponHolderRight = &Part(right, "WeaponHolderRight", {0.0f, 0.0f, 0.1f}).transform();
  player.bodyParts = body;
  player.fleshCollider = flesh;
  player.bodyCollider = skull;

  // These two hang from the root rather than the model, so moving the model within the root leaves
  // them in place. The label sits 2.3 above the feet, the aim point 40 ahead.
  player.labelPivot = &Part(root, "labelPivot", {0.0f, 1.3f, 0.0f}).transform();
  player.target = &Part(root, "AimTarget", {0.0f, 0.6f, 40.0f}).transform();
}
