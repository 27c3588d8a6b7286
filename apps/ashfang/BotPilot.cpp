#include "apps/ashfang/BotPilot.h"

#include "engine/GameObject.h"
#include "engine/TagManager.h"
#include "engine/Transform.h"
#include "engine/input/InputInjector.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "missions/objects/CollectableItem.h"
#include "missions/objects/MoneyPickup.h"
#include "missions/zombies/AIZombie.h"
#include "missions/zombies/BodyParts.h"
#include "player/body/FPSPlayer.h"
#include "player/input/SmoothMouseLook.h"
#include "player/weapons/WeaponRules.h"
#include "ui/UiDriver.h"

#include <algorithm>
#include <cmath>
#include <vector>

using engine::GameObject;
using engine::InputInjector;
using engine::Vector2;
using engine::Vector3;

namespace {

// The share of the aim error turned per frame. The look eases the view toward where it is
// told, so the bot asks for part of the way and lets the next frame see the rest.
constexpr float kTurnGain = 0.3f;
// The most look input per frame, so a target behind the bot is turned to over a few frames.
constexpr float kMaxLookInput = 8.0f;
constexpr float kScanInput = 1.5f;
constexpr float kMinAimTolerance = 1.0f;  // degrees
constexpr float kHeadRadius = 0.12f;       // metres
constexpr float kWalkToleranceDegrees = 30.0f;

bool LiveZombie(const GameObject& object) {
  if (!object.activeInHierarchy()) return false;
  const AIZombie* brain = object.GetComponent<AIZombie>();
  return !brain || !brain->IsDead;
}

float Sqr(const Vector3& a, const Vector3& b) { return engine::SqrMagnitude(a - b); }

}  // namespace

BotPilot::BotPilot(ui::UiDriver& ui, BotGoal goal, std::uint32_t seed) : ui_(ui), goal_(goal), random_(seed + 1) {}

BotPilot::~BotPilot() { Release(); }

namespace {

std::vector<GameObject*> LiveZombies() {
  std::vector<GameObject*> candidates;
  for (AIZombie* brain : engine::FindObjectsOfType<AIZombie>())
    if (!brain->IsDead) candidates.push_back(&brain->gameObject());
  // Maps that tag no one define no such tag, and asking for it would only warn.
  if (engine::TagManager::Exists(BotPilot::NPC_TAG))
    for (GameObject* tagged : GameObject::FindGameObjectsWithTag(BotPilot::NPC_TAG))
      if (std::find(candidates.begin(), candidates.end(), tagged) == candidates.end()) candidates.push_back(tagged);
  std::erase_if(candidates, [](const GameObject* candidate) { return !LiveZombie(*candidate); });
  return candidates;
}

template <typename Accept>
GameObject* Nearest(const std::vector<GameObject*>& candidates, const Vector3& from, Accept accept) {
  GameObject* best = nullptr;
  float bestDistance = 0.0f;
  for (GameObject* candidate : candidates) {
    const float distance = Sqr(candidate->transform().position(), from);
    if ((!best || distance < bestDistance) && accept(*candidate)) {
      best = candidate;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace

GameObject* BotPilot::NearestZombie(const Vector3& from) {
  return Nearest(LiveZombies(), from, [](GameObject&) { return true; });
}

GameObject* BotPilot::NearestZombieInSight(const Vector3& from) {
  return Nearest(LiveZombies(), from, [&](GameObject& zombie) { return InLineOfFire(from, zombie); });
}

bool BotPilot::InLineOfFire(const Vector3& from, GameObject& zombie) { return ClearShot(from, HeadOf(zombie), zombie.transform()); }

bool BotPilot::ClearShot(const Vector3& from, const Vector3& point, const engine::Transform& target) {
  const Vector3 toPoint = point - from;
  const float distance = engine::Magnitude(toPoint);
  if (distance < 1e-4f) return true;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(from, toPoint / distance, hit, distance, WeaponRules::ShotMask())) return true;
  return hit.collider && hit.collider->transform().IsChildOf(target);
}

Vector3 BotPilot::HeadOf(GameObject& zombie) {
  BodyParts* body = nullptr;
  if (AIZombie* brain = zombie.GetComponent<AIZombie>()) body = brain->bodyParts.Get();
  if (!body) body = zombie.GetComponentInChildren<BodyParts>();
  if (body && body->Head) return body->Head->position();
  return zombie.transform().position() + Vector3(0.0f, HEAD_HEIGHT, 0.0f);
}

GameObject* BotPilot::NearestSupply(const Vector3& from) {
  GameObject* best = nullptr;
  float bestDistance = 0.0f;
  for (CollectableItem* item : engine::FindObjectsOfType<CollectableItem>()) {
    if (item->pickedUp) continue;
    const float distance = Sqr(item->transform().position(), from);
    if (!best || distance < bestDistance) {
      best = &item->gameObject();
      bestDistance = distance;
    }
  }
  return best;
}

GameObject* BotPilot::NearestCash(const Vector3& from, float range) {
  GameObject* best = nullptr;
  float bestDistance = range * range;
  for (MoneyPickup* cash : engine::FindObjectsOfType<MoneyPickup>()) {
    if (cash->pickedUp) continue;
    const float distance = Sqr(cash->transform().position(), from);
    if (distance <= bestDistance) {
      best = &cash->gameObject();
      bestDistance = distance;
    }
  }
  return best;
}

Vector3 BotPilot::NextCorner(const Vector3& eye, const Vector3& goal) {
  engine::NavMeshHit from, to;
  if (!engine::NavMesh::HasMesh() || !engine::NavMesh::SamplePosition(eye, from, kNavSearch, engine::NavMesh::AllAreas) ||
      !engine::NavMesh::SamplePosition(goal, to, kNavSearch, engine::NavMesh::AllAreas))
    return goal;
  engine::NavMeshPath path;
  if (!engine::NavMesh::CalculatePath(from.position, to.position, engine::NavMesh::AllAreas, path)) return goal;
  for (const Vector3& corner : path.corners) {
    const Vector3 flat(corner.x - eye.x, 0.0f, corner.z - eye.z);
    if (engine::SqrMagnitude(flat) > kCornerReached * kCornerReached) return corner;
  }
  return goal;
}

Vector2 BotPilot::AngleTo(const engine::Transform& view, const Vector3& point) {
  const Vector3 local = view.InverseTransformDirection(point - view.position());
  const float flat = std::sqrt(local.x * local.x + local.z * local.z);
  if (flat < 1e-6f && std::fabs(local.y) < 1e-6f) return {0.0f, 0.0f};
  return {std::atan2(local.x, local.z) * engine::Mathf::Rad2Deg, std::atan2(local.y, flat) * engine::Mathf::Rad2Deg};
}

Vector2 BotPilot::Steer(const engine::Transform& view, const Vector3& point) {
  const Vector2 error = AngleTo(view, point);
  const SmoothMouseLook* look = engine::FindObjectOfType<SmoothMouseLook>();
  const float sensitivity = look && look->sensitivityAmt > 0.0f ? look->sensitivityAmt : 1.0f;
  const auto input = [&](float degrees) {
    return std::clamp(degrees * kTurnGain / sensitivity, -kMaxLookInput, kMaxLookInput);
  };
  InputInjector::SetAxis(LOOK_X, input(error.x));
  InputInjector::SetAxis(LOOK_Y, input(error.y));
  return error;
}

bool BotPilot::Detouring(const Vector3& eye) {
  if (detourFrames_ > 0) {
    --detourFrames_;
    return true;
  }
  if (progressFrames_++ == 0) progressFrom_ = eye;
  if (progressFrames_ < kStuckFrames) return false;
  const Vector3 moved(eye.x - progressFrom_.x, 0.0f, eye.z - progressFrom_.z);
  progressFrames_ = 0;
  if (engine::SqrMagnitude(moved) >= kHeadway * kHeadway) return false;
  detourSide_ = (random_() & 1u) ? 1.0f : -1.0f;
  detourFrames_ = kDetourFrames;
  return true;
}

void BotPilot::SetMove(float x, float y) {
  InputInjector::SetAxis(MOVE_X, x);
  InputInjector::SetAxis(MOVE_Y, y);
}

void BotPilot::Frame() {
  SmoothMouseLook* look = engine::FindObjectOfType<SmoothMouseLook>();
  if (!look) {
    Release();
    return;
  }
  // The shots leave from the camera, which carries the kick's small turn below the look.
  const FPSPlayer* body = look->FPSPlayerComponent.Get();
  const engine::Transform& view = body && body->MainCamTransform ? *body->MainCamTransform : look->transform();
  const Vector3 eye = view.position();

  // What it cannot shoot it does not fight: a zombie held up behind the stairs would otherwise
  // pin it in place, firing into the steps.
  GameObject* zombie = NearestZombieInSight(eye);
  targetInSight_ = zombie != nullptr;
  if (!zombie) zombie = NearestZombie(eye);
  target_ = zombie;
  const float zombieDistance = zombie ? engine::Magnitude(zombie->transform().position() - eye) : 0.0f;
  const bool threat = targetInSight_ && zombieDistance < THREAT_RANGE;
  // A collect quest's supplies are the goal wherever they are; anything else is picked up on
  // the way, when near.
  GameObject* supply = NearestSupply(eye);
  if (supply && goal_ != BotGoal::COLLECT && Sqr(supply->transform().position(), eye) > PICKUP_RANGE * PICKUP_RANGE)
    supply = nullptr;
  if (!supply) supply = NearestCash(eye, PICKUP_RANGE);
  supply_ = supply;

  if (supply && !threat) {
    // Walk to the supply along the navigation mesh, facing the path's next corner at eye
    // height so each leg goes straight; walls between would otherwise hold the walk for good.
    // Where the body makes no headway (a corner the mesh reaches and a body cannot, such as a
    // car's roof), it heads straight for the supply for a while, sliding to one side.
    const bool detour = Detouring(eye);
    Vector3 point = detour ? supply->transform().position() : NextCorner(eye, supply->transform().position());
    point.y = eye.y;
    aimError_ = Steer(view, point);
    SetFire(false);
    const bool facing = std::fabs(aimError_.x) < kWalkToleranceDegrees;
    SetMove(detour ? 0.6f * detourSide_ : 0.0f, facing || detour ? 1.0f : 0.0f);
    return;
  }
  progressFrames_ = 0;

  if (!zombie) {
    // Nothing in sight: turn slowly to look around, one way or the other for a while.
    if (scanFrames_-- <= 0) {
      scanDirection_ = (random_() & 1u) ? 1.0f : -1.0f;
      scanFrames_ = 60 + static_cast<int>(random_() % 120u);
    }
    InputInjector::SetAxis(LOOK_X, kScanInput * scanDirection_);
    InputInjector::SetAxis(LOOK_Y, 0.0f);
    aimError_ = {0.0f, 0.0f};
    SetFire(false);
    SetMove(0.0f, 0.0f);
    return;
  }

  aimError_ = Steer(view, HeadOf(*zombie));
  const float tolerance =
      std::max(kMinAimTolerance, std::atan2(kHeadRadius, std::max(zombieDistance, 0.01f)) * engine::Mathf::Rad2Deg);
  SetFire(targetInSight_ && zombieDistance < FIRE_RANGE && std::fabs(aimError_.x) < tolerance &&
          std::fabs(aimError_.y) < tolerance);

  if (goal_ == BotGoal::SURVIVE && threat) {
    // Back away while shooting, sliding to one side so a wall behind does not pin it.
    if (strafeFrames_-- <= 0) {
      strafe_ = (random_() & 1u) ? 1.0f : -1.0f;
      strafeFrames_ = 90 + static_cast<int>(random_() % 120u);
    }
    SetMove(0.5f * strafe_, -1.0f);
  } else {
    SetMove(0.0f, 0.0f);
  }
}

void BotPilot::Release() {
  SetFire(false);
  for (const char* axis : {LOOK_X, LOOK_Y, MOVE_X, MOVE_Y}) InputInjector::ClearAxis(axis);
}
