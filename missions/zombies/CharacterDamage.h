#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

class AIZombie;

// A separate pool of hit points for the first-person kit's landmine; when it runs out the zombie
// dies.
class CharacterDamage : public engine::Component {
 public:
  engine::Ref<engine::Component> AIComponent;
  float hitPoints = 100;
  float bodyStayTime = 15;
  engine::Vector3 attackerPos2{0.0f};
  engine::Vector3 attackDir2{0.0f};
  int raymask = 512;
  engine::Ref<AIZombie> aizombie;

  void ApplyDamage(float damage, const engine::Vector3& direction, const engine::Vector3& attackerPos);
  void Start() override;
};
