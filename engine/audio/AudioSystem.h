#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The audio state of one engine (Engine::Service): the buses, the record of what was played and
// stopped, and the sounds the audio manager started by name. No sound reaches a device.
class AudioSystem {
 public:
  AudioSystem();

  bool HasBus(std::string_view bus) const;
  bool SetBusMute(std::string_view bus, bool muted);  // false for an unknown bus
  bool IsBusMuted(std::string_view bus) const;
  bool SetBusVolume(std::string_view bus, float volume);
  float BusVolume(std::string_view bus) const;

  // Stamps time and frame when the engine runs, and drops the oldest records beyond a bound so a
  // long unattended run keeps a steady footprint.
  void Record(AudioRecord record);
  const std::deque<AudioRecord>& records() const { return records_; }
  void ClearRecords() { records_.clear(); }
  static constexpr std::size_t kMaxRecords = 20000;

  struct Voice {
    std::string group;
    std::string clip;
    std::string bus;
    float startTime = 0;  // unscaled
    float length = 0;
    float pitch = 1;
    bool loop = false;
    std::optional<Vector3> position;
    float volume = 1;
  };
  std::vector<Voice>& voices() { return voices_; }
  // Drops the group voices that have ended by now (unscaled time).
  void PruneVoices(float now);
  static bool VoicePlaying(const Voice& v, float now);

  std::mt19937& random() { return random_; }

 private:
  struct Bus {
    std::string name;
    bool muted = false;
    float volume = 1.0f;
  };
  Bus* FindBus(std::string_view name);
  const Bus* FindBus(std::string_view name) const;
  std::vector<Bus> buses_;
  std::deque<AudioRecord> records_;
  std::vector<Voice> voices_;
  std::mt19937 random_;
};

}  // namespace engine
