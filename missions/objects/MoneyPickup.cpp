/*
 * Pays out its cash once, when the player comes near or when the waiting time runs out. Init sets
 * up the HUD text and starts the timer, while LateUpdate spins the object and measures the
 * distance. Both ways end in PickUpItem, where `pickedUp` keeps the later one from paying again.
 */
#include "missions/objects/MoneyPickup.h"

#include "core/SoundManagerWrapper.h"
#include "core/SpawnPoolWrapper.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "missions/zombies/DistanceTools.h"
#include "missions/MissionHooks.h"
#include "core/save/SaveManager.h"
#include "player/hud/HUDManager.h"
#include "ui/HUDText.h"
#include "ui/UIFollowTarget.h"
#include "ui/UITools.h"

const engine::MessageTable* MoneyPickup::Messages() const {
  static const auto table = engine::MessageTable::Of<MoneyPickup>({{"PickUpItem", &MoneyPickup::PickUpItem}});
  return &table;
}

void MoneyPickup::OnEnable() {
  player = MissionHooks::Current().Player();
  myTransform = &transform();
  pickedUp = false;
}

void MoneyPickup::Init() {
  pickedUp = false;
  InitCashFloatingText();
  player = MissionHooks::Current().Player();
  myTransform = &transform();
  // The previous timer is stopped first, so that a repeated Init does not leave two running.
  StopCoroutine(autoPickup_);
  autoPickup_ = StartCoroutine(PickupIfNotPickedUp());
}

void MoneyPickup::InitCashFloatingText() {
  pivot = transform().Find("Pivot");
  HUDManager* hud = HUDManager::Instance();
  if (!hud || hud->FloatingTextTemplate.empty()) return;
  engine::GameObject* object = ui::UITools::AddChild(hud->gameObject(), hud->FloatingTextTemplate);
  if (!object) return;
  ui::HUDText* text = object->GetComponentInChildren<ui::HUDText>(true);
  if (!text) return;
  text->fontSize = 33;
  text->iconName = "cash";
  text->iconSize = {70.0f, 70.0f};
  text->iconOffset = 7.0f;
  ui::UIFollowTarget* follow = object->GetComponent<ui::UIFollowTarget>();
  if (!follow) follow = &object->AddComponent<ui::UIFollowTarget>();
  follow->target = pivot.Get() ? pivot.Get() : &transform();
  // An early return above skips this line; PickUpItem tests for a missing text and pays the cash
  // all the same.
  pickupText = text;
}

engine::Routine MoneyPickup::PickupIfNotPickedUp() {
  co_await engine::WaitForSeconds(TIME_TO_AUTO_PICKUP);
  if (!pickedUp) PickUpItem();
}

void MoneyPickup::LateUpdate() {
  MissionHooks& hooks = MissionHooks::Current();
  if (hooks.Paused() || hooks.PlayerDead() || pickedUp || !player) return;
  transform().Rotate(engine::Vector3(120.0f * engine::Time::deltaTime(), 0.0f, 0.0f));
  if (DistanceTools::IsWithinDistance(transform(), *player, PICKUP_DISTANCE, sqr)) {
    PickUpItem();
    pickedUp = true;
  }
}

void MoneyPickup::PickUpItem() {
  MissionHooks& hooks = MissionHooks::Current();
  // The checks are repeated here because the timer and the message table reach this method without
  // passing through LateUpdate.
  if (hooks.Paused() || hooks.PlayerDead() || pickedUp) return;
  if (hooks.addCash) hooks.addCash(cashToAdd);
  if (ui::HUDText* text = pickupText.Get()) text->Add(std::to_string(cashToAdd), SaveManager::Colors::COLOR_GREEN, -1.2f);
  if (!pickupSound.empty()) SoundManagerWrapper::PlaySound(SoundManagerWrapper::COLLECT_CASH, 1.0f);
  // Set before the object goes back to the pool, so a late call finds it already collected.
  pickedUp = true;
  if (removeOnUse) SpawnPoolWrapper::Despawn(SpawnPoolWrapper::PICKUPS, gameObject());
}

// Keeps a timer from this use from paying out after the object is disabled.
void MoneyPickup::OnDisable() { StopCoroutine(autoPickup_); }
