#pragma once

#include <string>
#include <string_view>

namespace engine {

// Preferences whose key names and values are not stored in the clear. They live among the local
// preferences (engine/Prefs.h, so they share its crash-safe file): each name is replaced by a
// keyed hash and each value is sealed with AES-256-GCM under keys derived from the crypto key,
// which the game sets from its settings. A value that was altered, or sealed under another key,
// reads as absent and logs a warning. Without a crypto key nothing is read or written (warning).
// Thread-safe.
class ObscuredPrefs {
 public:
  static void SetCryptoKey(std::string_view key);
  static bool hasCryptoKey();

  // A key holding another type reads as absent (the default).
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static bool GetBool(std::string_view key, bool defaultValue = false);
  static void SetString(std::string_view key, std::string_view value);
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetBool(std::string_view key, bool value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  // Deletes every obscured preference (whatever key sealed it); plain preferences stay.
  static void DeleteAll();
  static bool Save();
};

}  // namespace engine
