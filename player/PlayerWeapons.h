#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <vector>

class FPSPlayer;
class WeaponBehavior;

// The holder of the local player's weapon objects: the ordered weapon list (number 0 is the empty
// hand) and the one weapon in hand.
class PlayerWeapons : public engine::Component {
 public:
  engine::Ref<FPSPlayer> FPSPlayerComponent;
  engine::Ref<WeaponBehavior> CurrentWeaponBehaviorComponent;
  std::vector<engine::Ref<engine::GameObject>> weaponOrder;
  int firstWeapon = 0;
  int backupWeapon = 1;
  int currentWeapon = 0;
  int totalWeapons = 0;
  bool wasInit = false;

  void Init();
  // Selects the weapon of that number 0.2 s later. A number outside the list selects weapon 1
  // (the empty hand when the list holds nothing else).
  void SetWeapon(int number);
  void UpdateTotalWeapons();
  // The weapon object whose name is the item id, or nullptr.
  engine::GameObject* GetWeaponObject(std::string_view id) const;

  const engine::MessageTable* Messages() const override;

 private:
  void SelectWeaponInvoke();
  void SelectWeapon(int number);
  int requested_ = 0;
};
