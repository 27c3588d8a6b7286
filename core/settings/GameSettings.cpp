/*
 * Checks a settings text and passes it on unchanged to the engine's store, which the getters read
 * directly. LoadFile goes through LoadText, so a file and a text meet the same checks, and nothing
 * is cached here.
 */
#include "core/settings/GameSettings.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Settings.h"

bool GameSettings::LoadText(std::string_view json) {
  // Parse messages quote the text near the fault, which may be a secret: only the kind of fault
  // is logged.
  const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
  // With exceptions turned off, a syntax error comes back as a discarded value; valid JSON such as
  // [1] is refused as well.
  if (parsed.is_discarded() || !parsed.is_object()) {
    engine::Log::Warning("GameSettings: the settings are not a JSON object");
    return false;
  }
  // The whole object is checked before the store is touched, so {"a": 1, "b": null} adds neither
  // setting.
  for (const auto& [name, value] : parsed.items()) {
    if (!value.is_string() && !value.is_number() && !value.is_boolean()) {
      engine::Log::Warning("GameSettings: the setting \"" + name + "\" is not a text, number or flag");
      return false;
    }
  }
  // One settings store for the whole program: the engine's.
  return engine::Settings::LoadJson(json);
}

bool GameSettings::LoadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    engine::Log::Warning("GameSettings: cannot read " + path.string());
    return false;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!LoadText(text)) {
    engine::Log::Warning("GameSettings: " + path.string() + " was not loaded");
    return false;
  }
  return true;
}

std::optional<std::string> GameSettings::Get(std::string_view name) { return engine::Settings::Get(name); }

std::string GameSettings::GetString(std::string_view name, std::string_view fallback) {
  std::optional<std::string> value = Get(name);
  // The fallback stands in only when Get finds nothing; an empty value is returned as it is.
  return value ? std::move(*value) : std::string(fallback);
}

std::string GameSettings::SaveKey() { return GetString(SAVE_KEY); }
