#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <string_view>
#include <vector>

namespace engine {
class AudioSource;
}
class FPSPlayer;
class WeaponBehavior;

// The holder of the local player's weapon objects: the ordered weapon list (number 0 is the empty
// hand), the one weapon in hand, switching with a short lowering and raising, the next, previous,
// number, holster and drop keys, and telling the other players in a match what is in hand.
class PlayerWeapons : public engine::Component {
 public:
  engine::Ref<FPSPlayer> FPSPlayerComponent;
  engine::Ref<WeaponBehavior> CurrentWeaponBehaviorComponent;
  std::vector<engine::Ref<engine::GameObject>> weaponOrder;
  int firstWeapon = 0;
  int backupWeapon = 1;
  int maxWeapons = 10;
  int currentWeapon = 0;
  int totalWeapons = 0;
  bool OverrideLayerMask = false;
  int BulletLayerMask = 0;
  engine::Color waterMuzzleFlashColor{0.6f, 0.8f, 1.0f, 0.5f};
  float switchTime = -10.0f;
  float sprintSwitchTime = -10.0f;
  bool switching = false;
  // The holder's audio sources; the second carries the weapons' sounds and pauses with time.
  std::vector<engine::Ref<engine::AudioSource>> aSources;
  bool audioPaused = false;
  bool sprintSwitching = false;
  bool dropWeapon = false;
  bool deadDropped = false;
  std::string changesnd;  // the switch sound's group
  bool wasInit = false;

  void Init();
  // Selects the weapon of that number 0.2 s later. A number outside the list selects weapon 1
  // (the empty hand when the list holds nothing else).
  void SetWeapon(int number);
  engine::Routine SelectWeapon(int number);
  void DropWeapon(int number);
  void UpdateTotalWeapons();
  // The weapon whose object name is the item id (case and outer spaces aside), or nullptr.
  WeaponBehavior* GetWeaponBehavior(std::string_view id) const;
  // The weapon object whose name is the item id, or nullptr.
  engine::GameObject* GetWeaponObject(std::string_view id) const;
  void SendRemoteWeaponUpdate();
  void SetWeaponOrder(std::vector<engine::Ref<engine::GameObject>> order) { weaponOrder = std::move(order); }

  void Update() override;
  void LateUpdate() override;
  const engine::MessageTable* Messages() const override;

 private:
  void SelectWeaponInvoke();
  WeaponBehavior* WeaponAt(int number) const;
  bool Owned(int number) const;
  int requested_ = 0;
};
