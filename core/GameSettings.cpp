/*
 * Keeps the settings as a name-to-text table that is never edited once published. LoadFile passes
 * a file's text to LoadText, which fills a new table and swaps it in under the mutex. Get takes a
 * shared pointer through Current and searches with the lock released, so a load cannot disturb a
 * lookup in progress. A failed load leaves the previous table in force.
 */
#include "core/GameSettings.h"

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace {

using Table = std::map<std::string, std::string, std::less<>>;

struct State {
  std::mutex mutex;
  // Starting with an empty table rather than a null pointer lets Get search before anything has
  // been loaded.
  std::shared_ptr<const Table> table = std::make_shared<const Table>();
};

State& Settings() {
  static State state;
  return state;
}

std::shared_ptr<const Table> Current() {
  State& s = Settings();
  std::lock_guard lock(s.mutex);
  return s.table;
}

}  // namespace

bool GameSettings::LoadText(std::string_view json) {
  // Parse messages quote the text near the fault, which may be a secret: only the kind of fault
  // is logged.
  const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    engine::Log::Warning("GameSettings: the settings are not a JSON object");
    return false;
  }
  auto table = std::make_shared<Table>();
  for (const auto& [name, value] : parsed.items()) {
    if (value.is_string()) {
      table->emplace(name, value.get<std::string>());
    } else if (value.is_number() || value.is_boolean()) {
      // Numbers and flags are stored as their JSON text: true becomes "true" and 30 becomes "30".
      table->emplace(name, value.dump());
    } else {
      engine::Log::Warning("GameSettings: the setting \"" + name + "\" is not a text, number or flag");
      // One null, array or nested object rejects the whole load, so a half-read table is never
      // published.
      return false;
    }
  }
  State& s = Settings();
  std::lock_guard lock(s.mutex);
  s.table = std::move(table);
  return true;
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

std::optional<std::string> GameSettings::Get(std::string_view name) {
  const std::shared_ptr<const Table> table = Current();
  const auto it = table->find(name);
  if (it == table->end()) return std::nullopt;
  // Returns a copy, because a later load may release this table once the local pointer is gone.
  return it->second;
}

std::string GameSettings::GetString(std::string_view name, std::string_view fallback) {
  std::optional<std::string> value = Get(name);
  return value ? std::move(*value) : std::string(fallback);
}

std::string GameSettings::SaveKey() { return GetString(SAVE_KEY); }
