/*
 * Lets the player pick up a loose rigid body, hold it in front of the view and throw or drop it.
 * Update starts a grab by hanging the body on a spring joint, and the DragObject coroutine moves
 * the joint's holder along with the view until the button is let go, the body is thrown or it gets
 * too far away. If a body is still attached when that loop ends, DropObject restores its drag. The
 * joint's connected body is the record of what is carried, and dragState blocks a second grab.
 */
#include "player/body/DragRigidbody.h"

#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SpringJoint.h"
#include "player/body/FPSPlayer.h"
#include "player/body/FPSRigidBodyWalker.h"
#include "player/input/InputControl.h"
#include "player/manager/PlayerManager.h"

const engine::MessageTable* DragRigidbody::Messages() const {
  static const auto table = engine::MessageTable::Of<DragRigidbody>({
      {"DragObject", &DragRigidbody::DragObject},
  });
  return &table;
}

void DragRigidbody::Init() {
  if (!FPSPlayerComponent)
    if (PlayerManager* manager = PlayerManager::Instance()) FPSPlayerComponent = manager->fpsPlayer;
  if (FPSPlayerComponent) {
    FPSWalkerComponent = FPSPlayerComponent->FPSWalkerComponent;
    IronsightsComponent = FPSPlayerComponent->IronsightsComponent;
    InputComponent = FPSPlayerComponent->InputComponent;
    mainCamTransform = FPSPlayerComponent->MainCamTransform;
  }
  float capsuleHeight = 2.0f;
  if (FPSWalkerComponent && FPSWalkerComponent->capsule) capsuleHeight = FPSWalkerComponent->capsule->height();
  const float mod = FPSWalkerComponent ? FPSWalkerComponent->playerHeightMod : 0.0f;
  // Scales the reach with the player's height: a mod of 0.5 on a capsule of 2.0 gives
  // reachDistance / 0.75, a third more. The mod must stay below the capsule height.
  reachDistanceAmt = reachDistance / (1.0f - mod / capsuleHeight);
}

bool DragRigidbody::Aiming() const { return FPSPlayerComponent && FPSPlayerComponent->zoomed; }
// Without a player the health is 0, which keeps Update from starting a grab.
float DragRigidbody::Health() const { return FPSPlayerComponent ? FPSPlayerComponent->hitPoints : 0.0f; }

engine::Rigidbody* DragRigidbody::Carried() const { return springJoint ? springJoint->connectedBody() : nullptr; }

void DragRigidbody::Update() {
  const bool pressed = InputComponent && (InputComponent->movePress || InputComponent->moveHold);
  const bool pressedNow = pressed && !pressedLast_;
  // Stored before the checks below, so a press made while aiming is used up and does not become a
  // grab when the aim ends.
  pressedLast_ = pressed;
  if (!pressedNow || Aiming() || Health() < 1.0f || !mainCamTransform || dragState) return;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(mainCamTransform->position(), mainCamTransform->forward(), hit, reachDistanceAmt,
                                layersToDrag))
    return;
  engine::Rigidbody* body = hit.rigidbody.Get();
  if (!body || body->isKinematic()) return;
  // The holder is created once and reused for later grabs. It is kinematic, so the spring pulls
  // the body toward it and not the other way round.
  if (!springJoint) {
    engine::GameObject& holder = engine::GameObject::Create("Rigidbody dragger");
    auto& anchorBody = holder.AddComponent<engine::Rigidbody>();
    anchorBody.SetIsKinematic(true);
    springJoint = &holder.AddComponent<engine::SpringJoint>();
  }
  // The holder must move first: the anchor is worked out in its local space from this position.
  springJoint->transform().SetPosition(hit.point);
  springJoint->SetConnectedBody(body);
  springJoint->SetAnchor(attachToCenterOfMass
                             ? engine::Rotate(engine::Inverse(springJoint->transform().rotation()),
                                              body->worldCenterOfMass() - springJoint->transform().position())
                             : engine::Vector3(0.0f));
  springJoint->SetSpring(spring);
  springJoint->SetDamper(damper);
  springJoint->SetMaxDistance(distance);
  StartCoroutine(DragObject(hit.distance));
}

engine::Routine DragRigidbody::DragObject(float grabDistance) {
  engine::Rigidbody* body = Carried();
  if (!body) co_return;
  // The body's own values are saved only outside a drag; saving during one would store the
  // carrying drag, and DropObject would then leave that on the body.
  if (!dragState) {
    oldDrag = body->drag();
    oldAngularDrag = body->angularDrag();
    dragState = true;
  }
  // A body without gravity gets it on the first grab and keeps it, since DropObject does not turn
  // it off again. The sound's pitch follows the time scale, so it deepens in slow motion.
  if (!body->useGravity()) {
    if (auto* source = body->GetComponent<engine::AudioSource>()) {
      const float scale = engine::Time::timeScale();
      source->SetPitch(engine::Random::Range(0.75f * scale, scale));
      source->Play();
    }
    body->SetUseGravity(true);
  }
  body->SetDrag(drag);
  body->SetAngularDrag(angularDrag);
  // Carried() is asked again on each pass because OnCollisionStay can drop the body between two
  // frames.
  while (InputComponent && (InputComponent->moveHold || InputComponent->movePress) && Carried() && !Aiming() &&
         Health() > 0.0f && mainCamTransform) {
    const engine::Vector3 target = mainCamTransform->position() + mainCamTransform->forward() * grabDistance;
    springJoint->transform().SetPosition(target);
    if (InputComponent->throwHold) {
      engine::Rigidbody* thrown = Carried();
      thrown->AddForceAtPosition(mainCamTransform->forward() * ThrowImpulse(throwForce, thrown->mass()),
                                 springJoint->transform().position(), engine::ForceMode::Impulse);
      // Ends the loop so that DropObject below detaches the body; otherwise the spring would pull
      // against the throw.
      break;
    }
    // With a reach of 2.5 the body is let go once it is 3.5 or more from the view, for instance
    // when it is stuck behind something.
    if (engine::Distance(Carried()->position(), mainCamTransform->position()) >= 1.4f * reachDistanceAmt) break;
    if (FPSWalkerComponent) FPSWalkerComponent->holdingObject = true;
    co_await engine::NextFrame();
  }
  if (Carried()) {
    DropObject();
  } else if (FPSWalkerComponent) {
    FPSWalkerComponent->holdingObject = false;
  }
}

// Without a carried body this only clears the two flags, so a repeated call changes nothing more.
void DragRigidbody::DropObject() {
  if (FPSWalkerComponent) FPSWalkerComponent->holdingObject = false;
  if (engine::Rigidbody* body = Carried()) {
    body->SetDrag(oldDrag);
    body->SetAngularDrag(oldAngularDrag);
    springJoint->SetConnectedBody(nullptr);
  }
  dragState = false;
}

void DragRigidbody::OnCollisionStay(const engine::Collision& collision) {
  // Standing on or walking into what is carried would launch the player.
  if (Carried() && collision.rigidbody.Get() == Carried()) DropObject();
}
