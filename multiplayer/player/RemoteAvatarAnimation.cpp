/*
 * Reacts to animator states on a remote avatar. Entering a state looks up the player on the
 * animator's parent and may start its reload sound; updates clear the throw and melee flags, each
 * only in its own state.
 */
#include "multiplayer/player/RemoteAvatarAnimation.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "multiplayer/player/RemotePlayer.h"

#include <cmath>

RemotePlayer* RemoteAvatarAnimation::Player(engine::Animator& animator) {
  // Marked before the lookup, so a failed search is not repeated on later state entries.
  if (!searched_) {
    searched_ = true;
    if (engine::Transform* parent = animator.transform().parent())
      remotePlayer = parent->gameObject().GetComponent<RemotePlayer>();
  }
  return remotePlayer.Get();
}

void RemoteAvatarAnimation::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int) {
  // Rounded to two decimals: 0.456 becomes 0.46.
  lastNormalizedTime = std::round(state.normalizedTime * 100.0f) / 100.0f;
  if (RemotePlayer* player = Player(animator); player && player->IsReloading) player->PlayReloadSound();
}

void RemoteAvatarAnimation::OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state, int) {
  if (state.normalizedTime < state.length * 0.5f) return;
  if (state.IsName("Combat.GrenadeThrow") && animator.GetBool("GrenadeThrow")) animator.SetBool("GrenadeThrow", false);
  if (state.IsName("Combat.Melee") && animator.GetBool("MeleeAttack")) animator.SetBool("MeleeAttack", false);
}

void RemoteAvatarAnimation::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) {}
