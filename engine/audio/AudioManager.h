#pragma once

#include "engine/Math.h"
#include "engine/audio/AudioClip.h"

#include <string_view>
#include <vector>

namespace engine {

// Sounds by clip-group name on the buses "MUSIC" and "SFX". Groups are content, registered once
// per process; what plays, the buses and the records belong to the current engine. A group name
// the manager does not know plays nothing and says so in the log.
class AudioManager {
 public:
  static constexpr std::string_view MUSIC = "MUSIC";
  static constexpr std::string_view SFX = "SFX";

  static void RegisterGroup(AudioClipGroup group);  // replaces a group of the same name
  static bool HasGroup(std::string_view name);

  // Once, not placed in the world, at volume x the group's volume, with the group's pitch or
  // the one given. False when nothing was played.
  static bool PlaySound(std::string_view group, float volume = 1.0f);
  static bool PlaySound(std::string_view group, float volume, float pitch);
  static bool PlaySoundAtPosition(std::string_view group, const Vector3& position, float volume = 1.0f);
  // Stops every playing instance of the group; returns how many there were.
  static int StopSound(std::string_view group);
  static bool IsPlaying(std::string_view group);

  static void SetBusMute(std::string_view bus, bool muted);
  static bool IsBusMuted(std::string_view bus);
  static void SetBusVolume(std::string_view bus, float volume);  // 0..1
  static float GetBusVolume(std::string_view bus);

  // Everything played, stopped, paused and resumed in this engine, oldest first.
  static std::vector<AudioRecord> Records();
  static void ClearRecords();
};

}  // namespace engine
