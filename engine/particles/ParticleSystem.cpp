/*
 * Keeps the play state and clock of a particle system and logs each call made on it; no particles
 * are simulated here. The public calls go through Apply to ApplySelf on each system of the family,
 * which changes the state and then records it. The log belongs to the current engine, so recording
 * and reading both need one.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"

#include <deque>

namespace engine {

namespace {

struct ParticleRecords {
  // Beyond this many entries the oldest are dropped.
  static constexpr std::size_t kMax = 20000;
  std::deque<ParticleRecord> records;
};

ParticleRecords& Store() { return Engine::Current().Service<ParticleRecords>(); }

}  // namespace

void ParticleSystem::Record(ParticleRecordKind kind) const {
  ParticleRecord r;
  r.kind = kind;
  r.object = gameObject().name();
  r.position = transform().position();
  r.rotation = transform().rotation();
  r.simulationSpeed = main_.simulationSpeed;
  r.startColor = main_.startColor;
  r.startSize = main_.startSize;
  r.emission = emission_.enabled;
  r.time = Time::time();
  r.frame = Time::frameCount();
  ParticleRecords& store = Store();
  store.records.push_back(std::move(r));
  while (store.records.size() > ParticleRecords::kMax) store.records.pop_front();
}

void ParticleSystem::ApplySelf(Op op) {
  switch (op) {
    case Op::Play:
      // A paused system still counts as playing, so Play resumes it where it was; only a stopped
      // one starts again from zero.
      if (!playing_) time_ = 0.0f;
      playing_ = true;
      paused_ = false;
      Record(ParticleRecordKind::Play);
      break;
    case Op::Stop:
      playing_ = false;
      paused_ = false;
      Record(ParticleRecordKind::Stop);
      break;
    case Op::Pause:
      // Pausing a stopped system changes nothing but is still recorded.
      if (playing_) paused_ = true;
      Record(ParticleRecordKind::Pause);
      break;
    case Op::Clear:
      // Leaves state and clock alone.
      Record(ParticleRecordKind::Clear);
      break;
  }
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) const {
  // The system itself comes first. The cast lets const callers share this list with Apply, which
  // needs mutable pointers.
  std::vector<ParticleSystem*> family{const_cast<ParticleSystem*>(this)};
  if (!withChildren) return family;
  // Then the systems of active objects below, in hierarchy order.
  for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>())
    if (ps != this) family.push_back(ps);
  return family;
}

void ParticleSystem::Apply(Op op, bool withChildren) {
  for (ParticleSystem* ps : Family(withChildren)) ps->ApplySelf(op);
}

void ParticleSystem::Play(bool withChildren) { Apply(Op::Play, withChildren); }
void ParticleSystem::Stop(bool withChildren) { Apply(Op::Stop, withChildren); }
void ParticleSystem::Pause(bool withChildren) { Apply(Op::Pause, withChildren); }
void ParticleSystem::Clear(bool withChildren) { Apply(Op::Clear, withChildren); }

bool ParticleSystem::IsAlive(bool withChildren) const {
  for (const ParticleSystem* ps : Family(withChildren))
    if (ps->playing_) return true;
  return false;
}

void ParticleSystem::OnEnable() {
  // Starts this system only, not those below it.
  if (main_.playOnAwake) ApplySelf(Op::Play);
}

void ParticleSystem::OnDisable() {
  // Unlike Stop, this leaves no record.
  playing_ = false;
  paused_ = false;
}

void ParticleSystem::Update() {
  if (!playing_ || paused_) return;
  time_ += Time::deltaTime() * main_.simulationSpeed;
  // Only a system that does not loop ends by itself: with duration 5, a clock at 5.1 is set back
  // to 5 and playing stops without a record. A looping clock runs on past the duration.
  if (!main_.loop && time_ >= main_.duration) {
    playing_ = false;
    time_ = main_.duration;
  }
}

std::vector<ParticleRecord> ParticleSystem::Records() {
  const auto& records = Store().records;
  // Returns a copy, which later calls and ClearRecords do not affect.
  return {records.begin(), records.end()};
}

void ParticleSystem::ClearRecords() { Store().records.clear(); }

}  // namespace engine
