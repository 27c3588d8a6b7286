/*
 * Turns the trigger events of a ladder into SetClimbing messages for the player and ignores other
 * objects.
 */
#include "engine/physics/LadderTrigger.h"

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

GameObject* PlayerOf(Collider& other) {
  GameObject* object = &other.gameObject();
  // A collider with a rigid body is judged by the body's object, so a tag on a child that merely
  // carries the collider does not count.
  if (Rigidbody* body = other.attachedRigidbody()) object = &body->gameObject();
  return object->CompareTag("Player") ? object : nullptr;
}

void Tell(Collider& other, bool climbing) {
  if (GameObject* player = PlayerOf(other))
    player->SendMessage("SetClimbing", MessageArg(climbing), SendMessageOptions::DontRequireReceiver);
}

}  // namespace

void LadderTrigger::OnTriggerEnter(Collider& other) { Tell(other, true); }
// Repeating true restores climbing when the exit from one of two overlapping ladders has just sent
// false.
void LadderTrigger::OnTriggerStay(Collider& other) { Tell(other, true); }
void LadderTrigger::OnTriggerExit(Collider& other) { Tell(other, false); }

}  // namespace engine
