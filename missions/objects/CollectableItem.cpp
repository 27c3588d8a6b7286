#include "missions/objects/CollectableItem.h"

#include "core/SoundManagerWrapper.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "missions/zombies/DistanceTools.h"
#include "missions/MissionHooks.h"

#include <cmath>

const engine::MessageTable* CollectableItem::Messages() const {
  static const auto table = engine::MessageTable::Of<CollectableItem>({
      {"MakeStatic", &CollectableItem::MakeStatic},
      {"PickUpItem", &CollectableItem::PickUpItem},
  });
  return &table;
}

std::string_view CollectableItem::PrefabName(int kind) { return kind == 1 ? "AMMO_BOX" : "GAS_CAN"; }
std::string_view CollectableItem::KindName(int kind) { return kind == 1 ? "AMMO_BOX" : "GAS_CAN"; }

void CollectableItem::Init() {
  pickedUp = false;
  wasInit = true;
  player = MissionHooks::Current().Player();
  InitLabel();
  Invoke("MakeStatic", 3.0f);
}

void CollectableItem::InitLabel() { pivot = transform().Find("Pivot"); }

void CollectableItem::MakeStatic() {
  // Nothing moves it any more: its bodies stop being simulated.
  for (engine::Rigidbody* body : GetComponentsInChildren<engine::Rigidbody>(true)) body->SetIsKinematic(true);
}

void CollectableItem::Tween() {
  rimPower = m_MinIntensity + std::fabs(std::cos(engine::Time::time() * m_Rate) * (m_MaxIntensity - m_MinIntensity));
}

void CollectableItem::LateUpdate() {
  if (!wasInit) return;
  Tween();
  MissionHooks& hooks = MissionHooks::Current();
  if (hooks.Paused() || hooks.PlayerDead() || pickedUp || !player) return;
  if (DistanceTools::IsWithinDistance(transform(), *player, PICKUP_DISTANCE, sqr)) {
    PickUpItem();
    pickedUp = true;
  }
}

void CollectableItem::PickUpItem() {
  MissionHooks& hooks = MissionHooks::Current();
  if (hooks.Paused() || hooks.PlayerDead() || pickedUp) return;
  SoundManagerWrapper::PlaySound(SoundManagerWrapper::COLECT_PACKAGE, 1.0f);
  pickedUp = true;
  if (hooks.triggerQuestTask) hooks.triggerQuestTask();
  engine::Destroy(gameObject());
}
