/*
 * Lets the player collect a quest item by walking up to it, and hangs an icon for it on the HUD.
 * Init arms the item, and LateUpdate then checks the distance each frame until PickUpItem plays
 * the sound, reports to the quest and destroys the object. Pausing or the player's death holds the
 * pickup back without cancelling it.
 */
#include "missions/objects/CollectableItem.h"

#include "core/SoundManagerWrapper.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "missions/zombies/DistanceTools.h"
#include "missions/GameManager.h"
#include "missions/MissionHooks.h"
#include "core/text/LocMan.h"
#include "player/hud/HUDManager.h"
#include "ui/UIFollowTarget.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"
#include "ui/UITools.h"

#include <cmath>

const engine::MessageTable* CollectableItem::Messages() const {
  static const auto table = engine::MessageTable::Of<CollectableItem>({
      {"MakeStatic", &CollectableItem::MakeStatic},
      {"PickUpItem", &CollectableItem::PickUpItem},
  });
  return &table;
}

// Kind 1 is the ammo box; every other number, not just 0, falls back to the gas can.
std::string_view CollectableItem::PrefabName(int kind) { return kind == 1 ? "AMMO_BOX" : "GAS_CAN"; }
std::string_view CollectableItem::KindName(int kind) { return kind == 1 ? "AMMO_BOX" : "GAS_CAN"; }

void CollectableItem::Init() {
  pickedUp = false;
  wasInit = true;
  player = MissionHooks::Current().Player();
  InitLabel();
  // Gives the item three seconds to fall and settle before its bodies are frozen. The string must
  // match the name registered in Messages.
  Invoke("MakeStatic", 3.0f);
}

void CollectableItem::InitLabel() {
  pivot = transform().Find("Pivot");
  HUDManager* hud = HUDManager::Instance();
  // Without a HUD or an icon prefab the item simply has no label; it can still be picked up.
  if (!hud || hud->CollectableIcon.empty()) return;
  engine::GameObject* icon = ui::UITools::AddChild(hud->gameObject(), hud->CollectableIcon);
  if (!icon) return;
  ui::UILabel* text = icon->GetComponentInChildren<ui::UILabel>(true);
  if (!text) {
    engine::GameObject& child = engine::GameObject::Create("lblCollect", &icon->transform());
    text = &child.AddComponent<ui::UILabel>();
  }
  label = text;
  if (ui::UISprite* sprite = icon->GetComponentInChildren<ui::UISprite>(true))
    if (const GameManager* game = engine::FindObjectOfType<GameManager>()) sprite->SetSpriteName(game->CurrentGameIcon);
  ui::UIFollowTarget* follow = icon->GetComponent<ui::UIFollowTarget>();
  if (!follow) follow = &icon->AddComponent<ui::UIFollowTarget>();
  // An item without a child named Pivot has its icon follow its own origin.
  follow->target = pivot.Get() ? pivot.Get() : &transform();
  text->SetText(LocMan::Get("QUEST_TITLE_COLLECT"));
}

void CollectableItem::MakeStatic() {
  // Nothing moves it any more: its bodies stop being simulated.
  for (engine::Rigidbody* body : GetComponentsInChildren<engine::Rigidbody>(true)) body->SetIsKinematic(true);
}

void CollectableItem::Tween() {
  // The absolute cosine keeps the glow between the two limits: with a minimum of 1 and a maximum
  // of 3, a cosine of 0 gives 1, while 1 and -1 both give 3.
  rimPower = m_MinIntensity + std::fabs(std::cos(engine::Time::time() * m_Rate) * (m_MaxIntensity - m_MinIntensity));
}

void CollectableItem::LateUpdate() {
  if (!wasInit) return;
  Tween();
  MissionHooks& hooks = MissionHooks::Current();
  if (hooks.Paused() || hooks.PlayerDead() || pickedUp || !player) return;
  if (DistanceTools::IsWithinDistance(transform(), *player, PICKUP_DISTANCE, sqr)) {
    PickUpItem();
    // Must follow the call, since PickUpItem returns at once when the flag is already set.
    pickedUp = true;
  }
}

void CollectableItem::PickUpItem() {
  MissionHooks& hooks = MissionHooks::Current();
  // The same conditions are tested again because PickUpItem can also be reached by message,
  // without passing through LateUpdate.
  if (hooks.Paused() || hooks.PlayerDead() || pickedUp) return;
  SoundManagerWrapper::PlaySound(SoundManagerWrapper::COLECT_PACKAGE, 1.0f);
  if (HUDManager* hud = HUDManager::Instance()) hud->AddTextPickup(LocMan::Get("UI_MSG_COLLECTED"));
  // Set before the quest hook runs, so a second call during or after it cannot count the item
  // twice.
  pickedUp = true;
  if (hooks.triggerQuestTask) hooks.triggerQuestTask();
  engine::Destroy(gameObject());
}
