#include "engine/anim/Animation.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

AnimationState& Animation::AddClip(AnimationClip clip) { return player_.AddClip(std::move(clip)); }

void Animation::RemoveClip(std::string_view name) { player_.RemoveClip(name); }

void Animation::Missing(std::string_view name) const {
  Log::Warning("Animation on '" + gameObject().name() + "': no clip named '" + std::string(name) + "'");
}

AnimationState* Animation::operator[](std::string_view name) {
  AnimationState* s = player_.State(name);
  if (!s) Missing(name);
  return s;
}

bool Animation::Play() {
  if (defaultClip_.empty()) {
    Log::Warning("Animation on '" + gameObject().name() + "': no default clip to play");
    return false;
  }
  return Play(defaultClip_);
}

bool Animation::Play(std::string_view name) {
  if (player_.Play(name)) return true;
  Missing(name);
  return false;
}

bool Animation::CrossFade(std::string_view name, float fadeLength) {
  if (player_.CrossFade(name, fadeLength)) return true;
  Missing(name);
  return false;
}

void Animation::Stop() { player_.Stop(); }

void Animation::Stop(std::string_view name) {
  if (!player_.Stop(name)) Missing(name);
}

void Animation::Rewind() { player_.Rewind(); }

void Animation::Rewind(std::string_view name) {
  if (!player_.Rewind(name)) Missing(name);
}

void Animation::OnEnable() {
  if (playAutomatically_ && !defaultClip_.empty()) Play(defaultClip_);
}

void Animation::LateUpdate() { player_.Advance(Time::deltaTime()); }

}  // namespace engine
