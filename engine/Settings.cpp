/*
 * Holds settings as text in two maps, one for file values and one for overrides, behind a single
 * reader-writer lock. JSON input is parsed and flattened into dotted keys, then merged into the
 * file map; overrides go straight into theirs. Every getter goes through Get, which looks at the
 * overrides first, and the typed getters convert the copied text after the lock is released.
 */
#include "engine/Settings.h"

#include "engine/Culture.h"
#include "engine/GlobalState.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <shared_mutex>
#include <sstream>

namespace engine {

namespace {

struct Store {
  std::shared_mutex mutex;
  // Kept apart from the overrides so that a file loaded later cannot displace an override. The
  // transparent comparator lets find take a string_view without building a string.
  std::map<std::string, std::string, std::less<>> fileValues;
  std::map<std::string, std::string, std::less<>> overrides;
};

Store& TheStore() {
  static Store store;
  return store;
}

// Recurses with the dotted path so far as prefix: a member "port" holding 80 inside "cloud"
// becomes "cloud.port" with the text "80". An empty object adds no key. If two paths give the same
// name, the one visited last wins.
void Flatten(const nlohmann::json& node, const std::string& prefix, std::map<std::string, std::string, std::less<>>& out) {
  for (const auto& [key, value] : node.items()) {
    const std::string name = prefix.empty() ? key : prefix + "." + key;
    if (value.is_object()) {
      Flatten(value, name, out);
    } else if (value.is_string()) {
      out[name] = value.get<std::string>();
    } else if (value.is_boolean()) {
      out[name] = value.get<bool>() ? "true" : "false";
    } else if (value.is_number_integer()) {
      out[name] = value.dump();
    } else if (value.is_number_float()) {
      // Formatted independently of the machine's culture, to match the invariant parsing in
      // GetDouble.
      out[name] = Culture::Invariant().FormatRoundTrip(value.get<double>());
    } else if (value.is_null()) {
      // A null still creates the key, so Has finds it and GetString does not fall back to its
      // default.
      out[name] = "";
    } else {
      out[name] = value.dump();  // an array stays JSON text
    }
  }
}

bool Merge(std::string_view text, std::string_view origin) {
  // The false argument turns off parse exceptions; malformed text comes back as a discarded value,
  // tested below.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Warning("Settings: " + std::string(origin) + " is not a JSON object; nothing taken from it");
    return false;
  }
  // Everything is flattened into a local map before locking, so rejected input never touches the
  // store and readers wait only for the merge itself.
  std::map<std::string, std::string, std::less<>> values;
  Flatten(doc, "", values);
  Store& s = TheStore();
  const std::unique_lock lock(s.mutex);
  for (auto& [key, value] : values) s.fileValues.insert_or_assign(key, std::move(value));
  return true;
}

// Changes ASCII letters only, so the result does not depend on the locale.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lowered(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), Lower);
  return out;
}

void WarnUnreadable(std::string_view key, std::string_view type) {
  Log::Warning("Settings: \"" + std::string(key) + "\" is not " + std::string(type) + "; the default is used");
}

}  // namespace

bool Settings::LoadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Warning("Settings: cannot read " + path.string());
    return false;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return Merge(buffer.str(), path.string());
}

bool Settings::LoadJson(std::string_view text) { return Merge(text, "the settings text"); }

void Settings::SetOverride(std::string_view key, std::string_view value) {
  Store& s = TheStore();
  const std::unique_lock lock(s.mutex);
  s.overrides.insert_or_assign(std::string(key), std::string(value));
}

bool Settings::ApplyOverride(std::string_view assignment) {
  const std::size_t eq = assignment.find('=');
  // Splits at the first '=', so "a=b=c" sets a to "b=c". "a=" is accepted and sets an empty value,
  // while "=x" is refused.
  if (eq == std::string_view::npos || eq == 0) return false;
  SetOverride(assignment.substr(0, eq), assignment.substr(eq + 1));
  return true;
}

std::optional<std::string> Settings::Get(std::string_view key) {
  Store& s = TheStore();
  // Shared, so readers do not block one another. The value is returned as a copy because a writer
  // may change the map once the lock is gone.
  const std::shared_lock lock(s.mutex);
  if (const auto it = s.overrides.find(key); it != s.overrides.end()) return it->second;
  if (const auto it = s.fileValues.find(key); it != s.fileValues.end()) return it->second;
  return std::nullopt;
}

bool Settings::Has(std::string_view key) { return Get(key).has_value(); }

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) {
  return Get(key).value_or(std::string(defaultValue));
}

int Settings::GetInt(std::string_view key, int defaultValue) {
  const auto text = Get(key);
  if (!text) return defaultValue;
  const auto v = Culture::Invariant().ParseInt(*text);
  // Only text that is present but unreadable warns; an unset key gives the default silently.
  if (!v) WarnUnreadable(key, "a whole number");
  return v.value_or(defaultValue);
}

double Settings::GetDouble(std::string_view key, double defaultValue) {
  const auto text = Get(key);
  if (!text) return defaultValue;
  const auto v = Culture::Invariant().ParseDouble(*text);
  if (!v) WarnUnreadable(key, "a number");
  return v.value_or(defaultValue);
}

bool Settings::GetBool(std::string_view key, bool defaultValue) {
  const auto text = Get(key);
  if (!text) return defaultValue;
  // Case is ignored but spaces are not trimmed: "Yes" reads as true, " yes" warns and gives the
  // default.
  const std::string v = Lowered(*text);
  if (v == "true" || v == "1" || v == "yes" || v == "on") return true;
  if (v == "false" || v == "0" || v == "no" || v == "off") return false;
  WarnUnreadable(key, "true or false");
  return defaultValue;
}

std::vector<std::string> Settings::Keys() {
  Store& s = TheStore();
  const std::shared_lock lock(s.mutex);
  std::vector<std::string> keys;
  for (const auto& [key, value] : s.fileValues) keys.push_back(key);
  for (const auto& [key, value] : s.overrides) {
    // Skips keys already taken from the file map, so a key set in both is listed once. The sort is
    // needed because these are appended after the file keys.
    if (s.fileValues.find(key) == s.fileValues.end()) keys.push_back(key);
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

void Settings::Clear() {
  Store& s = TheStore();
  const std::unique_lock lock(s.mutex);
  s.fileValues.clear();
  s.overrides.clear();
}

namespace {
// Registers the reset during static initialisation; the flag exists only to make that call run.
[[maybe_unused]] const bool kReset = GlobalState::Register("settings", [] { Settings::Clear(); });
}  // namespace

}  // namespace engine
