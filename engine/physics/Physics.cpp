/*
 * Forwards static physics calls to the current PhysicsWorld, which is looked up anew on each call.
 * Scene queries first turn their trigger option into a plain yes or no through HitsTriggers and
 * leave the geometry to the world. Without a world, queries find nothing, changes meant for the
 * world are dropped and getters return fixed defaults.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// Ignore and Collide override the world's own setting; UseGlobal leaves the switch to read it.
bool HitsTriggers(const PhysicsWorld& world, QueryTriggerInteraction triggers) {
  switch (triggers) {
    case QueryTriggerInteraction::Ignore: return false;
    case QueryTriggerInteraction::Collide: return true;
    case QueryTriggerInteraction::UseGlobal: break;
  }
  return world.queriesHitTriggers();
}

}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  PhysicsWorld* world = PhysicsWorld::Current();
  // The null test has to come first, because HitsTriggers is given the dereferenced world. The
  // final nullptr stands for a caller that wants no hit details.
  return world && world->Raycast(origin, direction, maxDistance, layerMask, HitsTriggers(*world, triggers), nullptr);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
  PhysicsWorld* world = PhysicsWorld::Current();
  // Without a world hit is left untouched, so its contents mean something only after a true
  // result.
  return world && world->Raycast(origin, direction, maxDistance, layerMask, HitsTriggers(*world, triggers), &hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
  PhysicsWorld* world = PhysicsWorld::Current();
  // An empty list can mean no hit or no world; the caller cannot tell the two apart.
  if (!world) return {};
  return world->RaycastAll(origin, direction, maxDistance, layerMask, HitsTriggers(*world, triggers));
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, int layerMask, QueryTriggerInteraction triggers) {
  // The direction is passed unnormalised and the length separately: a line from (0, 0, 0) to (3,
  // 0, 4) gives direction (3, 0, 4) and a maximum distance of 5, so nothing beyond the end point
  // is asked for.
  return Raycast(start, end - start, Magnitude(end - start), layerMask, triggers);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction triggers) {
  return Raycast(start, end - start, hit, Magnitude(end - start), layerMask, triggers);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world && world->SphereCast(origin, radius, direction, maxDistance, layerMask, HitsTriggers(*world, triggers),
                                    &hit);
}

bool Physics::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                          float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world && world->CapsuleCast(point1, point2, radius, direction, maxDistance, layerMask,
                                     HitsTriggers(*world, triggers), nullptr);
}

bool Physics::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                          RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  PhysicsWorld* world = PhysicsWorld::Current();
  return world && world->CapsuleCast(point1, point2, radius, direction, maxDistance, layerMask,
                                     HitsTriggers(*world, triggers), &hit);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
  PhysicsWorld* world = PhysicsWorld::Current();
  if (!world) return {};
  return world->OverlapSphere(position, radius, layerMask, HitsTriggers(*world, triggers));
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  // A request made without a world is not kept for a later one.
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->IgnoreLayerCollision(layer1, layer2, ignore);
}

// SetDefaultIgnore is static and so can be called before there is a world. When it returns false
// the current world is left alone too; otherwise the pair is also applied to the world that is
// already running, if any.
void Physics::IgnoreLayerCollisionByDefault(int layer1, int layer2, bool ignore) {
  if (!PhysicsWorld::SetDefaultIgnore(layer1, layer2, ignore)) return;
  IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  PhysicsWorld* world = PhysicsWorld::Current();
  // Without a world this is false even for a pair set through IgnoreLayerCollisionByDefault, since
  // only the current world is asked.
  return world && world->GetIgnoreLayerCollision(layer1, layer2);
}

Vector3 Physics::gravity() {
  PhysicsWorld* world = PhysicsWorld::Current();
  // Callers get a usable downward gravity even without a world. A SetGravity made at such a time
  // is dropped, so it does not change this value.
  return world ? world->gravity() : Vector3(0.0f, -9.81f, 0.0f);
}

void Physics::SetGravity(const Vector3& gravity) {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->SetGravity(gravity);
}

bool Physics::queriesHitTriggers() {
  PhysicsWorld* world = PhysicsWorld::Current();
  // The answer without a world is true, although queries then hit nothing at all.
  return !world || world->queriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool hit) {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->SetQueriesHitTriggers(hit);
}

void Physics::SyncTransforms() {
  if (PhysicsWorld* world = PhysicsWorld::Current()) world->SyncTransforms();
}

}  // namespace engine
