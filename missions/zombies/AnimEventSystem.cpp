/*
 * Turns the running time of an animator state into calls on the zombie that plays it. Entering the
 * state stores its time; an update compares the new time with the stored one to find the marks
 * passed in between, then triggers the zombie's event, sound or end of animation as the three
 * flags direct.
 */
#include "missions/zombies/AnimEventSystem.h"

#include "core/Helpers.h"
#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "missions/zombies/AIZombie.h"
#include "missions/MissionHooks.h"

#include <cmath>

engine::StateMachineBehaviour::Factory AnimEventSystem::Make(bool attack, bool hit, bool boss) {
  return [attack, hit, boss] {
    auto hook = std::make_unique<AnimEventSystem>();
    hook->IsAttackAnimation = attack;
    hook->IsHitAnimation = hit;
    hook->IsBossAnimation = boss;
    return hook;
  };
}

void AnimEventSystem::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int) {
  if (!currentAI) currentAI = animator.GetComponent<AIZombie>();
  // Starting from the entry time, not zero, keeps marks before it from firing when a state begins
  // part way through.
  lastTime_ = state.normalizedTime;
}

bool AnimEventSystem::Crossed(float mark, float now) const {
  // Every cycle's mark between the last update (excluded) and this one (included).
  const double first = std::ceil(static_cast<double>(lastTime_) - mark);
  // With lastTime_ 1.2, now 1.4 and mark 0.3, first is ceil(0.9) = 1, and 1.3 lies between the two
  // times, so the mark counts.
  for (double cycle = first; cycle + mark <= now + 1e-6; ++cycle)
    if (cycle + mark > lastTime_ + 1e-6) return true;
  return false;
}

void AnimEventSystem::OnStateUpdate(engine::Animator&, const engine::AnimatorStateInfo& state, int) {
  const float now = state.normalizedTime;
  // The destructor stores the time on the early returns too, so marks passed during a pause are
  // dropped and do not fire on resuming.
  struct Advance {
    AnimEventSystem& self;
    float now;
    ~Advance() { self.lastTime_ = now; }
  } advance{*this, now};
  MissionHooks& hooks = MissionHooks::Current();
  if (!hooks.NetworkGame() && (hooks.Paused() || hooks.PlayerDead())) return;
  AIZombie* ai = currentAI.Get();
  if (!ai) return;
  if (IsAttackAnimation) {
    if (hooks.GameEnded()) {
      ai->EndAnimation();
      return;
    }
    if (ai->WithinAttackRange) {
      // A long frame may pass both marks; each still fires once.
      if (Crossed(ATTACK_SFX, now)) ai->CurrentEvent(1);
      if (Crossed(ATTACK_SEND, now)) ai->CurrentEvent(0);
      if (now >= state.length) ai->EndAnimation();
    } else {
      ai->EndAnimation();
    }
  }
  if (IsHitAnimation && now >= 0.7f * state.length) ai->EndAnimation();
  if (IsBossAnimation) {
    if (Crossed(ATTACK_SFX, now) && ai->IsBoss && Helpers::RandomRange(0, 2) == 1) ai->PlayBossSound();
    if (now >= 0.7f * state.length) ai->EndAnimation();
  }
}
