#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationState.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

// The timing of a legacy clip set: which clips play, their times, and cross-fades between them.
// All clips share one layer: Play and CrossFade stop (or fade out) every other clip.
class ClipPlayer {
 public:
  // Replaces a clip of the same name. The state lives until the clip is removed.
  AnimationState& AddClip(AnimationClip clip);
  void RemoveClip(std::string_view name);
  int clipCount() const { return static_cast<int>(states_.size()); }
  AnimationState* State(std::string_view name);
  const AnimationState* State(std::string_view name) const;
  const std::vector<std::unique_ptr<AnimationState>>& states() const { return states_; }

  // False for an unknown clip. Play stops the others at once and does not rewind the clip when
  // it already plays.
  bool Play(std::string_view name);
  // Fades the clip in and every other playing clip out over fadeLength seconds (at once for 0 or
  // less), without rewinding; faded-out clips stop (and rewind) when their weight reaches 0.
  bool CrossFade(std::string_view name, float fadeLength);
  void Stop();
  bool Stop(std::string_view name);  // stops and rewinds
  void Rewind();
  bool Rewind(std::string_view name);
  bool IsPlaying(std::string_view name) const;
  bool isPlaying() const;

  void Advance(float deltaTime);

 private:
  static void StopState(AnimationState& s);
  std::vector<std::unique_ptr<AnimationState>> states_;
};

}  // namespace engine
