#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Local preferences: typed values by key, kept in one file in the application's data folder
// (Application::persistentDataPath() / "prefs.json"). Every change is written at once and
// atomically (a temporary file, flushed to disk, renamed over the old one), so a crash leaves
// either the old file or the new one, never a torn one. When the folder changes, the file of
// the new folder is read. Thread-safe.
class Prefs {
 public:
  // A key holding another type reads as absent (the default).
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetString(std::string_view key, std::string_view value);
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static std::vector<std::string> Keys();

  // Writes what a failed write left unsaved. False, with a warning, when the file cannot be
  // written; the values stay in memory and the old file stays as it was.
  static bool Save();

  static std::filesystem::path filePath();
  // Forgets the values in memory and reads the file again (unsaved changes are lost).
  static void Reload();
};

}  // namespace engine
