#pragma once

#include "engine/Ref.h"
#include "engine/anim/StateMachineBehaviour.h"

class RemotePlayer;

// On the avatar's combat states: the reload sound of a state entered during a reload, and the
// end of a throw or swing halfway through its state.
class RemoteAvatarAnimation : public engine::StateMachineBehaviour {
 public:
  engine::Ref<RemotePlayer> remotePlayer;
  float lastNormalizedTime = 0.0f;

  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layerIndex) override;
  void OnStateUpdate(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layerIndex) override;
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layerIndex) override;

 private:
  RemotePlayer* Player(engine::Animator& animator);
  bool searched_ = false;
};
