/*
 * Tracks by elapsed time what one source is playing: its main clip, and any number of one-shots
 * beside it. Update moves them forward and drops what has ended; a natural end leaves no record,
 * unlike the explicit calls, which go through Record. One pause flag covers the main clip and the
 * one-shots together. It is set only while something sounds, and Update advances nothing while it
 * is set, so UnPause can still name a clip.
 */
#include "engine/audio/AudioSource.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AudioSource::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::SetBus(std::string bus) {
  if (!Engine::Current().Service<AudioSystem>().HasBus(bus)) {
    Log::Warning("AudioSource on '" + gameObject().name() + "': no bus named '" + bus + "', keeping " + bus_);
    return;
  }
  bus_ = std::move(bus);
}

void AudioSource::Record(AudioRecordKind kind, const std::string& clipName, float volume) {
  AudioRecord record;
  record.kind = kind;
  record.clip = clipName;
  record.source = gameObject().name();
  record.bus = bus_;
  record.position = transform().position();
  record.volume = volume;
  record.pitch = pitch_;
  // Judges only the source's own mute and the volume passed in; the bus goes along by name.
  record.audible = !mute_ && volume > 0.0f;
  Engine::Current().Service<AudioSystem>().Record(std::move(record));
}

void AudioSource::Play() {
  if (!clip_) {
    Log::Warning("AudioSource on '" + gameObject().name() + "': no clip to play");
    return;
  }
  // Restarts the clip if it already plays. Clearing the pause also lets paused one-shots run on,
  // since they share the flag.
  playing_ = true;
  paused_ = false;
  pausedByTime_ = false;
  time_ = 0.0f;
  Record(AudioRecordKind::Play, clip_.name, volume_);
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
  if (!clip) {
    Log::Warning("AudioSource on '" + gameObject().name() + "': PlayOneShot without a clip");
    return;
  }
  // On a paused source the one-shot is recorded now but does not advance until the pause ends.
  oneShots_.push_back({clip, 0.0f});
  Record(AudioRecordKind::PlayOneShot, clip.name, volume_ * volumeScale);
}

void AudioSource::Stop() {
  if (!Sounding()) return;
  // Copied before the list is cleared, as the name may live in the last one-shot. One record
  // stands for everything stopped: the main clip if it plays, else the newest one-shot.
  const std::string name = playing_ ? clip_.name : oneShots_.back().clip.name;
  playing_ = false;
  paused_ = false;
  pausedByTime_ = false;
  time_ = 0.0f;
  oneShots_.clear();
  Record(AudioRecordKind::Stop, name, volume_);
}

void AudioSource::Pause() {
  if (!Sounding() || paused_) return;
  paused_ = true;
  Record(AudioRecordKind::Pause, playing_ ? clip_.name : oneShots_.back().clip.name, volume_);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  pausedByTime_ = false;
  Record(AudioRecordKind::UnPause, playing_ ? clip_.name : oneShots_.back().clip.name, volume_);
}

bool AudioSource::isPlaying() const { return Sounding() && !paused_; }

void AudioSource::SetTime(float seconds) {
  time_ = std::max(seconds, 0.0f);
  // An unknown length sets no upper limit; with a length of 3, a time of 5 becomes 3.
  if (clip_.length > 0.0f) time_ = std::min(time_, clip_.length);
}

void AudioSource::PlayClipAtPoint(const AudioClip& clip, const Vector3& position, float volume) {
  if (!clip) {
    Log::Warning("AudioSource: PlayClipAtPoint without a clip");
    return;
  }
  AudioRecord record;
  record.kind = AudioRecordKind::PlayAtPoint;
  record.clip = clip.name;
  record.bus = "SFX";
  record.position = position;
  record.volume = volume;
  Engine::Current().Service<AudioSystem>().Record(std::move(record));
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
  if (pauseWhenTimeStops_) {
    const bool stopped = Time::timeScale() == 0.0f;
    if (stopped && isPlaying()) {
      Pause();
      // Marks the pause as the source's own. One made by a Pause call before time stopped leaves
      // this false, so it is not lifted when time runs again.
      pausedByTime_ = true;
    } else if (!stopped && pausedByTime_) {
      UnPause();
    }
  }
  if (paused_ || !Sounding()) return;
  // Unscaled time keeps sounds at their pace in slow motion. The sign of the pitch is dropped: at
  // -2, a 0.1 s frame advances 0.2 s.
  const float step = Time::unscaledDeltaTime() * std::fabs(pitch_);
  if (playing_) {
    time_ += step;
    if (clip_.length > 0.0f && time_ >= clip_.length) {
      if (loop_) {
        // Keeps the overshoot so that loops do not drift: 2.3 s into a 2 s clip becomes 0.3.
        time_ = std::fmod(time_, clip_.length);
      } else {
        playing_ = false;
        time_ = 0.0f;
      }
    } else if (clip_.length <= 0.0f && !loop_) {
      playing_ = false;  // an unknown length ends once it has started
      time_ = 0.0f;
    }
  }
  for (OneShot& s : oneShots_) s.elapsed += step;
  // A one-shot of length 0 goes at the first Update that advances it.
  std::erase_if(oneShots_, [](const OneShot& s) { return s.elapsed >= s.clip.length; });
}

}  // namespace engine
