/*
 * Turns a group name into a playing voice and a record of it. The groups sit in a process-wide
 * registry behind a mutex, while voices, buses and records are reached through the current
 * engine's AudioSystem, looked up on each call. The public play functions all end in the local
 * Play, which picks a clip and stores the voice; StopSound and IsPlaying later find that voice by
 * its group name. Voices are timed in unscaled time, and ended ones are pruned whenever a sound is
 * played, stopped or asked about.
 */
#include "engine/audio/AudioManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/audio/AudioSystem.h"

#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>

namespace engine {

namespace {

struct GroupRegistry {
  std::mutex mutex;
  std::map<std::string, AudioClipGroup, std::less<>> groups;
};
GroupRegistry& Groups() {
  static GroupRegistry registry;
  return registry;
}

// Returns a copy, so the caller can go on using the group after the lock is released, even if
// another thread replaces it meanwhile.
std::optional<AudioClipGroup> FindGroup(std::string_view name) {
  GroupRegistry& r = Groups();
  const std::lock_guard lock(r.mutex);
  const auto it = r.groups.find(name);
  if (it == r.groups.end()) return std::nullopt;
  return it->second;
}

AudioSystem& System() { return Engine::Current().Service<AudioSystem>(); }

bool Play(std::string_view name, float volume, std::optional<float> pitch, std::optional<Vector3> position) {
  const std::optional<AudioClipGroup> group = FindGroup(name);
  if (!group) {
    Log::Warning("AudioManager: no sound group named '" + std::string(name) + "'");
    return false;
  }
  // An empty group has to be turned away here: size() - 1 below would wrap around to a huge upper
  // bound.
  if (group->clips.empty()) {
    Log::Warning("AudioManager: the sound group '" + group->name + "' holds no clip");
    return false;
  }
  AudioSystem& audio = System();
  // Both bounds are inclusive, so three clips give an index from 0 to 2. The generator belongs to
  // the AudioSystem, so each play advances its sequence.
  std::uniform_int_distribution<std::size_t> pick(0, group->clips.size() - 1);
  const AudioClip& clip = group->clips[pick(audio.random())];

  AudioSystem::Voice voice;
  voice.group = group->name;
  voice.clip = clip.name;
  // A group that names an unknown bus still plays, on SFX.
  voice.bus = audio.HasBus(group->bus) ? group->bus : std::string(AudioManager::SFX);
  voice.startTime = Time::unscaledTime();
  voice.length = clip.length;
  voice.pitch = pitch.value_or(group->pitch);
  voice.loop = group->loop;
  voice.position = position;
  // The two volumes multiply: a play at 0.5 of a group at 0.8 gives 0.4. The bus volume is not
  // part of it.
  voice.volume = volume * group->volume;
  audio.PruneVoices(voice.startTime);
  audio.voices().push_back(voice);

  AudioRecord record;
  record.kind = position ? AudioRecordKind::PlayAtPoint : AudioRecordKind::Play;
  record.clip = voice.clip;
  record.group = voice.group;
  record.bus = voice.bus;
  record.position = position;
  record.volume = voice.volume;
  record.pitch = voice.pitch;
  audio.Record(std::move(record));
  return true;
}

void WarnUnknownBus(std::string_view bus) {
  Log::Warning("AudioManager: no bus named '" + std::string(bus) + "' (the buses are MUSIC and SFX)");
}

}  // namespace

void AudioManager::RegisterGroup(AudioClipGroup group) {
  GroupRegistry& r = Groups();
  const std::lock_guard lock(r.mutex);
  // The key is a copy because the stored group must keep its own name, which Play puts into voices
  // and records.
  std::string name = group.name;
  r.groups[std::move(name)] = std::move(group);
}

bool AudioManager::HasGroup(std::string_view name) { return FindGroup(name).has_value(); }

// An absent pitch is passed as nullopt rather than 1, so that the group's own pitch applies.
bool AudioManager::PlaySound(std::string_view group, float volume) { return Play(group, volume, std::nullopt, std::nullopt); }

bool AudioManager::PlaySound(std::string_view group, float volume, float pitch) {
  return Play(group, volume, pitch, std::nullopt);
}

bool AudioManager::PlaySoundAtPosition(std::string_view group, const Vector3& position, float volume) {
  return Play(group, volume, std::nullopt, position);
}

int AudioManager::StopSound(std::string_view group) {
  AudioSystem& audio = System();
  const float now = Time::unscaledTime();
  // Pruned first, so that voices which have already ended are neither counted nor recorded as
  // stopped.
  audio.PruneVoices(now);
  int stopped = 0;
  // The predicate also records and counts. That works because erase_if tests each voice exactly
  // once; it must not add or remove voices itself.
  std::erase_if(audio.voices(), [&](const AudioSystem::Voice& v) {
    if (v.group != group) return false;
    AudioRecord record;
    record.kind = AudioRecordKind::Stop;
    record.clip = v.clip;
    record.group = v.group;
    record.bus = v.bus;
    record.position = v.position;
    record.volume = v.volume;
    record.pitch = v.pitch;
    audio.Record(std::move(record));
    ++stopped;
    return true;
  });
  return stopped;
}

bool AudioManager::IsPlaying(std::string_view group) {
  AudioSystem& audio = System();
  audio.PruneVoices(Time::unscaledTime());
  for (const AudioSystem::Voice& v : audio.voices())
    if (v.group == group) return true;
  return false;
}

void AudioManager::SetBusMute(std::string_view bus, bool muted) {
  if (!System().SetBusMute(bus, muted)) WarnUnknownBus(bus);
}

bool AudioManager::IsBusMuted(std::string_view bus) { return System().IsBusMuted(bus); }

void AudioManager::SetBusVolume(std::string_view bus, float volume) {
  if (!System().SetBusVolume(bus, volume)) WarnUnknownBus(bus);
}

float AudioManager::GetBusVolume(std::string_view bus) { return System().BusVolume(bus); }

// Hands out a copy, so the caller's list does not change when more is recorded or the records are
// cleared.
std::vector<AudioRecord> AudioManager::Records() {
  const auto& records = System().records();
  return {records.begin(), records.end()};
}

void AudioManager::ClearRecords() { System().ClearRecords(); }

}  // namespace engine
