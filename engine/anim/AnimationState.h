#pragma once

#include "engine/anim/AnimationClip.h"

#include <string>

namespace engine {

// One clip of a legacy Animation as it plays: speed, time and weight. Time is not wrapped: for
// looping and clamped clips it keeps counting, so normalizedTime passes 1 after the first cycle.
class AnimationState {
 public:
  explicit AnimationState(AnimationClip clip);

  const std::string& name() const { return clip_.name; }
  const AnimationClip& clip() const { return clip_; }
  float length() const { return clip_.length; }

  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  float time() const { return time_; }
  void SetTime(float seconds) { time_ = seconds; }
  float normalizedTime() const { return clip_.length > 0.0f ? time_ / clip_.length : 0.0f; }
  void SetNormalizedTime(float t) { time_ = t * clip_.length; }
  // The state's own mode; Default falls back to the clip's, and Once when that is Default too.
  WrapMode wrapMode() const { return wrapMode_; }
  void SetWrapMode(WrapMode mode) { wrapMode_ = mode; }
  WrapMode EffectiveWrapMode() const;

  // A state plays while enabled. Enabling one directly leaves the other states as they are.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  float weight() const { return weight_; }
  void SetWeight(float weight) {
    weight_ = weight;
    fading_ = false;
  }

 private:
  friend class ClipPlayer;
  AnimationClip clip_;
  WrapMode wrapMode_ = WrapMode::Default;
  float speed_ = 1.0f;
  float time_ = 0.0f;
  float weight_ = 0.0f;
  bool enabled_ = false;
  bool fading_ = false;
  float fadeTarget_ = 0.0f;
  float fadeRate_ = 0.0f;  // weight per second
};

}  // namespace engine
