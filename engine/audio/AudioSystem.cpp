/*
 * Holds the engine's audio bookkeeping as plain data: two fixed buses found by a linear name
 * search, a bounded log of records, and a list of voices whose end is worked out from the clock.
 * Record looks up the mute state at the moment of logging, so muting a bus later leaves earlier
 * records unchanged.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/Engine.h"
#include "engine/Time.h"

#include <algorithm>

namespace engine {

AudioSystem::AudioSystem() : buses_{{"MUSIC"}, {"SFX"}} {
  std::uint32_t seed = 1;
  // Without an engine the seed stays 1 and the sequence repeats from run to run. With one, a
  // configured 0 asks for a fresh seed and another value is used as it stands.
  if (Engine::HasCurrent()) {
    seed = Engine::Current().options().randomSeed;
    if (seed == 0) seed = std::random_device{}();
  }
  random_.seed(seed);
}

AudioSystem::Bus* AudioSystem::FindBus(std::string_view name) {
  for (Bus& b : buses_)
    if (b.name == name) return &b;
  return nullptr;
}

const AudioSystem::Bus* AudioSystem::FindBus(std::string_view name) const {
  for (const Bus& b : buses_)
    if (b.name == name) return &b;
  return nullptr;
}

bool AudioSystem::HasBus(std::string_view bus) const { return FindBus(bus) != nullptr; }

bool AudioSystem::SetBusMute(std::string_view bus, bool muted) {
  Bus* b = FindBus(bus);
  if (b) b->muted = muted;
  return b != nullptr;
}

bool AudioSystem::IsBusMuted(std::string_view bus) const {
  const Bus* b = FindBus(bus);
  return b && b->muted;
}

bool AudioSystem::SetBusVolume(std::string_view bus, float volume) {
  Bus* b = FindBus(bus);
  if (b) b->volume = std::clamp(volume, 0.0f, 1.0f);
  return b != nullptr;
}

float AudioSystem::BusVolume(std::string_view bus) const {
  const Bus* b = FindBus(bus);
  return b ? b->volume : 0.0f;
}

void AudioSystem::Record(AudioRecord record) {
  if (Engine::HasCurrent()) {
    record.time = Time::time();
    record.frame = Time::frameCount();
  }
  if (IsBusMuted(record.bus)) record.audible = false;
  records_.push_back(std::move(record));
  while (records_.size() > kMaxRecords) records_.pop_front();
}

bool AudioSystem::VoicePlaying(const Voice& v, float now) {
  if (v.loop) return true;
  // Pitch scales elapsed time: a length of 2 at pitch 2 ends after 1 second. A negative pitch
  // counts as 0, so that voice makes no progress.
  return v.length > 0.0f && (now - v.startTime) * std::max(v.pitch, 0.0f) < v.length;
}

void AudioSystem::PruneVoices(float now) {
  std::erase_if(voices_, [now](const Voice& v) { return !VoicePlaying(v, now); });
}

}  // namespace engine
