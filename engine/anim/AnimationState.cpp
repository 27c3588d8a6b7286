/*
 * Builds a clip's state and settles which wrap mode applies to it.
 */
#include "engine/anim/AnimationState.h"

namespace engine {

AnimationState::AnimationState(AnimationClip clip) : clip_(std::move(clip)) {}

// A state on Default with a Loop clip gives Loop; both on Default give Once.
WrapMode AnimationState::EffectiveWrapMode() const {
  if (wrapMode_ != WrapMode::Default) return wrapMode_;
  return clip_.wrapMode != WrapMode::Default ? clip_.wrapMode : WrapMode::Once;
}

}  // namespace engine
