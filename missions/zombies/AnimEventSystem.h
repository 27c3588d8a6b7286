#pragma once

#include "engine/Ref.h"
#include "engine/anim/StateMachineBehaviour.h"

class AIZombie;

// The hook on the zombie's attack, hit and boss states: times the swoosh and the hit of an
// attack and ends attack and hit animations. Each mark fires once per pass of the state's time
// over it, whatever the frame rate.
class AnimEventSystem : public engine::StateMachineBehaviour {
 public:
  static constexpr float ATTACK_SFX = 0.3f;
  static constexpr float ATTACK_SEND = 0.75f;

  bool IsBossAnimation = false;
  bool IsAttackAnimation = false;
  bool IsHitAnimation = false;
  engine::Ref<AIZombie> currentAI;

  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layerIndex) override;
  void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layerIndex) override;

  // A factory for a controller state with the given flags.
  static Factory Make(bool attack, bool hit, bool boss);

 private:
  // Whether the state's time passed the mark since the last update.
  bool Crossed(float mark, float now) const;
  float lastTime_ = 0.0f;
};
