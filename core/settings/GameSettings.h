#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The build's settings: a flat JSON object of names and values read at start-up (the default
// file is content/data/settings.json). Secrets such as the save key live here, never in code.
// The values land in engine::Settings, the one settings store of the program; this class adds
// the check that the file is flat, and the game's names for what it reads.
class GameSettings {
 public:
  // The save key string: the password of the enciphered resources and the scrambler's key.
  static constexpr std::string_view SAVE_KEY = "save_key";

  GameSettings() = delete;

  // Adds the file's settings (later loads win). A missing, unreadable, malformed or nested file
  // changes nothing, is logged (without any value) and answers false.
  static bool LoadFile(const std::filesystem::path& path);
  static bool LoadText(std::string_view json);

  static std::optional<std::string> Get(std::string_view name);
  static std::string GetString(std::string_view name, std::string_view fallback = {});
  // The value of SAVE_KEY; empty when the settings hold none.
  static std::string SaveKey();
};
