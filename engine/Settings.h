#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The build's and the deployment's settings: addresses, ids, keys and switches, read from a JSON
// file at start-up and overridden by command-line flags. Keys are flat; nested JSON objects are
// reached with dots ("cloud.address"). An override wins over any file value, whenever either was
// given. Values are kept as text; the typed getters read them in the invariant culture. Values
// are never logged (they may be secrets). Thread-safe.
class Settings {
 public:
  // Adds the file's values (later files win over earlier ones). False, with a warning naming the
  // file, when it cannot be read or is not a JSON object; the settings are left as they were.
  static bool LoadFile(const std::filesystem::path& path);
  static bool LoadJson(std::string_view text);

  static void SetOverride(std::string_view key, std::string_view value);
  // "key=value", as given after --set on the command line. False when there is no '=' or no key.
  static bool ApplyOverride(std::string_view assignment);

  static bool Has(std::string_view key);
  static std::optional<std::string> Get(std::string_view key);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  // A value that does not read as the type gives the default and a warning naming the key.
  static int GetInt(std::string_view key, int defaultValue = 0);
  static double GetDouble(std::string_view key, double defaultValue = 0.0);
  static bool GetBool(std::string_view key, bool defaultValue = false);  // true/false, 1/0, yes/no, on/off

  static std::vector<std::string> Keys();
  // Forgets every value (tests).
  static void Clear();
};

}  // namespace engine
