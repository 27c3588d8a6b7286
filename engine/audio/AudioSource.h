#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/audio/AudioClip.h"

#include <string>
#include <vector>

namespace engine {

// Plays clips from its object's position on a bus ("SFX" unless set). Plays advance in real time
// times the pitch. Every play, stop, pause and resume goes to the engine's audio records.
// Switching the component or its object off stops it.
class AudioSource final : public Component {
 public:
  const AudioClip& clip() const { return clip_; }
  void SetClip(AudioClip clip) { clip_ = std::move(clip); }
  float volume() const { return volume_; }
  void SetVolume(float volume);  // 0..1
  float pitch() const { return pitch_; }
  void SetPitch(float pitch) { pitch_ = pitch; }
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool mute() const { return mute_; }
  void SetMute(bool mute) { mute_ = mute; }
  const std::string& bus() const { return bus_; }
  void SetBus(std::string bus);  // "MUSIC" or "SFX"
  // Off by default: content that wants a sound as its object appears says so.
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
  // While the time scale is 0 the source pauses itself, and resumes when time runs again.
  bool pauseWhenTimeStops() const { return pauseWhenTimeStops_; }
  void SetPauseWhenTimeStops(bool pause) { pauseWhenTimeStops_ = pause; }

  void Play();  // the clip from its start
  void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);  // beside what plays
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const;  // false while paused
  bool isPaused() const { return paused_; }
  float time() const { return time_; }
  void SetTime(float seconds);

  // Placed once at a point in the world, on "SFX", with no source behind it.
  static void PlayClipAtPoint(const AudioClip& clip, const Vector3& position, float volume = 1.0f);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct OneShot {
    AudioClip clip;
    float elapsed = 0;
  };
  void Record(AudioRecordKind kind, const std::string& clipName, float volume);
  bool Sounding() const { return playing_ || !oneShots_.empty(); }

  AudioClip clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = false;
  bool pauseWhenTimeStops_ = false;
  std::string bus_ = "SFX";

  bool playing_ = false;
  bool paused_ = false;
  bool pausedByTime_ = false;
  float time_ = 0.0f;
  std::vector<OneShot> oneShots_;
};

}  // namespace engine
