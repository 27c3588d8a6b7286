/*
 * Plays clips by name through a ClipPlayer and keeps a record of each request that names a clip.
 * Play, CrossFade, Stop and Rewind first ask the player; a success goes into the record log, a
 * refusal becomes a warning. The log is a service of the current Engine, so the animations of one
 * engine share it. Enabling may start the default clip, and LateUpdate then moves the player on.
 */
#include "engine/anim/Animation.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

#include <deque>

namespace engine {

namespace {

struct AnimationLog {
  // Record drops the oldest entry once this is exceeded, so the 4097th record pushes out the
  // first.
  static constexpr std::size_t kKept = 4096;
  std::deque<AnimationRecord> records;
};

AnimationLog& Log_() { return Engine::Current().Service<AnimationLog>(); }

}  // namespace

// Hands out a copy, so later records or a ClearRecords call don't disturb a caller still reading
// it.
std::vector<AnimationRecord> Animation::Records() {
  const auto& records = Log_().records;
  return {records.begin(), records.end()};
}

void Animation::ClearRecords() { Log_().records.clear(); }

void Animation::Record(AnimationRecordKind kind, std::string_view name) {
  AnimationRecord record;
  record.kind = kind;
  record.object = gameObject().name();
  record.clip = std::string(name);
  // Speed is read at the time of the request; without such a state the record keeps its default of
  // 1.
  if (const AnimationState* state = player_.State(name)) record.speed = state->speed();
  record.time = Time::time();
  auto& records = Log_().records;
  records.push_back(std::move(record));
  if (records.size() > AnimationLog::kKept) records.pop_front();
}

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
  if (player_.Play(name)) {
    Record(AnimationRecordKind::Play, name);
    return true;
  }
  Missing(name);
  return false;
}

bool Animation::CrossFade(std::string_view name, float fadeLength) {
  if (player_.CrossFade(name, fadeLength)) {
    Record(AnimationRecordKind::CrossFade, name);
    return true;
  }
  Missing(name);
  return false;
}

// Unlike the named form, this adds no record.
void Animation::Stop() { player_.Stop(); }

void Animation::Stop(std::string_view name) {
  if (player_.Stop(name))
    Record(AnimationRecordKind::Stop, name);
  else
    Missing(name);
}

void Animation::Rewind() { player_.Rewind(); }

void Animation::Rewind(std::string_view name) {
  if (player_.Rewind(name))
    Record(AnimationRecordKind::Rewind, name);
  else
    Missing(name);
}

void Animation::OnEnable() {
  // The empty check keeps an object without a default clip from logging a warning each time it is
  // enabled.
  if (playAutomatically_ && !defaultClip_.empty()) Play(defaultClip_);
}

void Animation::LateUpdate() { player_.Advance(Time::deltaTime()); }

}  // namespace engine
