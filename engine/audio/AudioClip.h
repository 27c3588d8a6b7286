#pragma once

#include "engine/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

// A sound as content names it. Nothing is decoded headless: the length (seconds) tells when a
// sound that was started has ended; 0 means unknown, and such a sound counts as ended once started
// unless it loops.
struct AudioClip {
  std::string name;
  float length = 0.0f;
  explicit operator bool() const { return !name.empty(); }
};

// A named set of variations played as one sound on a bus.
struct AudioClipGroup {
  std::string name;
  std::vector<AudioClip> clips;  // one is picked at random for each play
  std::string bus = "SFX";
  float volume = 1.0f;  // times the volume of each play
  float pitch = 1.0f;   // used when a play gives none
  bool loop = false;    // plays until stopped by name
};

enum class AudioRecordKind { Play, PlayOneShot, PlayAtPoint, Stop, Pause, UnPause };

// One thing that happened to a sound, as headless runs keep them for tests and bots.
struct AudioRecord {
  AudioRecordKind kind = AudioRecordKind::Play;
  std::string clip;
  std::string group;   // the clip group, for sounds played by name
  std::string source;  // the object of the audio source, empty for the audio manager
  std::string bus;
  std::optional<Vector3> position;  // for sounds placed in the world
  float volume = 1.0f;  // as asked, before the bus
  float pitch = 1.0f;
  bool audible = true;  // false when the bus or the source was muted
  float time = 0.0f;    // scaled engine time
  int frame = 0;
};

}  // namespace engine
