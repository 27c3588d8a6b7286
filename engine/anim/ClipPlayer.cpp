/*
 * Keeps a set of animation states, each with a time, a weight and possibly a running fade. Play
 * and CrossFade set flags, weights and fade rates; Advance then carries them out over time. A
 * state goes back to its stopped form through StopState, whether it was stopped by name, replaced
 * by Play, ran past its end in Once mode or faded out to 0.
 */
#include "engine/anim/ClipPlayer.h"

#include <algorithm>

namespace engine {

// For a known name the state object is overwritten in place, so references handed out earlier stay
// valid and see the new clip with a fresh state. The unique_ptr keeps addresses steady when the
// vector grows.
AnimationState& ClipPlayer::AddClip(AnimationClip clip) {
  for (auto& s : states_)
    if (s->name() == clip.name) {
      *s = AnimationState(std::move(clip));
      return *s;
    }
  states_.push_back(std::make_unique<AnimationState>(std::move(clip)));
  return *states_.back();
}

void ClipPlayer::RemoveClip(std::string_view name) {
  std::erase_if(states_, [&](const auto& s) { return s->name() == name; });
}

AnimationState* ClipPlayer::State(std::string_view name) {
  for (auto& s : states_)
    if (s->name() == name) return s.get();
  return nullptr;
}

const AnimationState* ClipPlayer::State(std::string_view name) const {
  for (const auto& s : states_)
    if (s->name() == name) return s.get();
  return nullptr;
}

void ClipPlayer::StopState(AnimationState& s) {
  s.enabled_ = false;
  s.time_ = 0.0f;
  s.weight_ = 0.0f;
  s.fading_ = false;
}

bool ClipPlayer::Play(std::string_view name) {
  // Looked up before anything is stopped, so an unknown name leaves the playing clips alone.
  AnimationState* target = State(name);
  if (!target) return false;
  for (auto& s : states_)
    if (s.get() != target) StopState(*s);
  target->enabled_ = true;
  target->weight_ = 1.0f;
  target->fading_ = false;
  return true;
}

bool ClipPlayer::CrossFade(std::string_view name, float fadeLength) {
  // The negated test also sends NaN to Play, and it keeps the divisions below from dividing by
  // zero.
  if (!(fadeLength > 0.0f)) return Play(name);
  AnimationState* target = State(name);
  if (!target) return false;
  // A clip that already plays fades on from its present weight, so it does not jump.
  if (!target->enabled_) target->weight_ = 0.0f;
  target->enabled_ = true;
  target->fading_ = true;
  target->fadeTarget_ = 1.0f;
  // Rates are weight per second, sized so that both sides arrive together: over 0.5 s a target at
  // 0.4 rises by 1.2 per second while another clip at 0.6 falls by 1.2.
  target->fadeRate_ = std::max(1.0f - target->weight_, 0.0f) / fadeLength;
  for (auto& s : states_) {
    if (s.get() == target || !s->enabled_) continue;
    s->fading_ = true;
    s->fadeTarget_ = 0.0f;
    s->fadeRate_ = s->weight_ / fadeLength;
  }
  return true;
}

void ClipPlayer::Stop() {
  for (auto& s : states_) StopState(*s);
}

bool ClipPlayer::Stop(std::string_view name) {
  AnimationState* s = State(name);
  if (!s) return false;
  StopState(*s);
  return true;
}

void ClipPlayer::Rewind() {
  for (auto& s : states_) s->time_ = 0.0f;
}

bool ClipPlayer::Rewind(std::string_view name) {
  AnimationState* s = State(name);
  if (!s) return false;
  s->time_ = 0.0f;
  return true;
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
  const AnimationState* s = State(name);
  return s && s->enabled_;
}

bool ClipPlayer::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled_; });
}

void ClipPlayer::Advance(float deltaTime) {
  if (!(deltaTime > 0.0f)) return;
  for (auto& sp : states_) {
    AnimationState& s = *sp;
    if (!s.enabled_) continue;
    s.time_ += deltaTime * s.speed_;
    if (s.EffectiveWrapMode() == WrapMode::Once) {
      // Played backwards, a clip ends at 0 instead of at its length; speed 0 counts as forwards.
      const bool pastEnd = s.speed_ >= 0.0f ? s.time_ >= s.clip_.length : s.time_ <= 0.0f;
      if (pastEnd) {
        StopState(s);
        continue;
      }
    }
    if (s.fading_) {
      if (s.weight_ < s.fadeTarget_)
        s.weight_ = std::min(s.fadeTarget_, s.weight_ + s.fadeRate_ * deltaTime);
      else
        s.weight_ = std::max(s.fadeTarget_, s.weight_ - s.fadeRate_ * deltaTime);
      // The exact comparison works because min and max return the target itself once a step would
      // pass it.
      if (s.weight_ == s.fadeTarget_) {
        s.fading_ = false;
        if (s.fadeTarget_ == 0.0f) StopState(s);
      }
    }
  }
}

}  // namespace engine
