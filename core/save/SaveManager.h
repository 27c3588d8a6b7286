#pragma once

#include "core/save/TypedJson.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

// The process-wide key-value store of the player's persistent values, its queue of keys changed
// since the last push to the backend, and the JSON forms of the objects kept under those keys.
//
// Values are texts. Numbers are written and read in the calling thread's culture, flags are
// "True" / "False", objects are single-line JSON with type names. A value that does not read as
// the asked type gives the caller's default, silently.
//
// The store and the queue are guarded together by one lock, since saves on worker threads write
// keys while the main thread's push drains the queue. Parsing and serialising happen outside it.
class SaveManager {
 public:
  // The nested constant classes (SaveManagerConstants.h).
  struct SaveSettings;
  struct DefaultValues;
  struct Colors;
  struct INTS;
  struct STRINGS;
  struct PATH;
  struct TAGS;
  struct SpriteSize;
  struct SpriteSizes;
  struct StoreSpriteSetting;

  // Where LoadData reads: a packaged resource by name, or nothing (the backend holds the store).
  enum class SaveTo { RES = 0, DATA = 1, CLOUD = 2, CUSTOM = 3 };

  static constexpr std::string_view MODIFIED = "*";
  // The setting that holds the save key string.
  static constexpr std::string_view SAVE_KEY_SETTING = "save_key";

  SaveManager() = delete;

  // Reads the save key from the settings (engine::Settings, else the build's GameSettings) and
  // keeps it obscured in memory. Called once at start-up; false when no key is set.
  static bool LoadSettings();
  // The save key string: the password of the enciphered resources and of the obscured local
  // preferences. Empty before LoadSettings.
  static std::string SaveKey();

  // ---- The store ----

  // Replaces the store by a copy of values (any range of key / value pairs whose value is a text
  // or an optional text). The queue is not touched.
  template <class Map>
  static void InitCloud(const Map& values) {
    Store fresh;
    fresh.reserve(std::size(values));
    for (const auto& [key, value] : values) fresh.insert_or_assign(std::string(key), ToValue(value));
    ReplaceStore(std::move(fresh));
  }
  // Replaces the store by an empty one.
  static void InitCloud(std::nullopt_t);

  // The stored value; none when the store does not exist or the key is absent.
  static std::optional<std::string> GetValue(std::string_view key);
  // The stored value; none (or defaultValue) when absent, none or empty.
  static std::optional<std::string> GetString(std::string_view key);
  static std::string GetString(std::string_view key, std::string_view defaultValue);
  // A 32-bit integer in the current culture: white space around and a leading sign allowed.
  static int GetInt(std::string_view key, int defaultValue = 0);
  // A float in the current culture: sign, group separators, decimal separator, exponent.
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  // "True" / "False" in any letter case, white space around allowed.
  static bool GetBool(std::string_view key, bool defaultValue = false);

  // The one write path: an empty key changes nothing; otherwise the value (none and empty
  // included) is stored and the key queued once, keeping the place of its first queuing.
  static void SetValue(std::string_view key, std::optional<std::string> value);
  static void SetString(std::string_view key, std::string_view value);
  // Decimal text in the current culture, no group separators: "-5", "8000".
  static void SetInt(std::string_view key, int value);
  // General text in the current culture, up to 7 significant digits: "0.45" or "0,45".
  static void SetFloat(std::string_view key, float value);
  static void SetBool(std::string_view key, bool value);

  // Removes the key; the queue keeps it (the push will find no value and drop it), and the
  // backend keeps its old value.
  static void DeleteKey(std::string_view key);
  // Empties the store (creating it when it does not exist); the queue is not touched.
  static void DeleteAll();
  static bool HasKey(std::string_view key);

  // ---- The queue of changed keys, drained by the push ----

  struct ModifiedEntry {
    std::string key;
    std::optional<std::string> value;  // the value now; none when the key is gone
  };
  static bool HasModifiedKeys();
  static std::size_t ModifiedKeyCount();
  // Takes the head key from the queue and reads its current value, in one step under the lock.
  static std::optional<ModifiedEntry> TakeModifiedKey();
  // The queued keys, head first.
  static std::vector<std::string> ModifiedKeys();
  // Puts keys taken from the queue back at its head, in their order, in one step under the lock,
  // for a push that failed. Values are left as they are now: a key written since it was taken
  // keeps its newer value, and one queued again meanwhile keeps its place.
  static void Requeue(const std::vector<std::string>& keys);

  // ---- JSON forms ----

  // With type names. A failure is logged as an error in every build and gives none.
  template <class T>
  static std::optional<std::string> Serialize(const T& value) {
    std::string error;
    std::optional<std::string> text = TypedJson::Serialize(value, &error);
    if (!text) ReportSerializeError(error);
    return text;
  }
  // Reads an object written by Serialize; the "$type" names in the text pick the records built.
  // None text, bad JSON or another type give none, logged in debug builds only.
  template <class T>
  static std::optional<T> Deserialize(std::optional<std::string_view> text) {
    std::string error = NoTextMessage();
    std::optional<T> value = text ? TypedJson::Deserialize<T>(*text, &error) : std::nullopt;
    if (!value) ReportDeserializeDebug(error, text);
    return value;
  }
  // Reads the text as exactly T; a failure is logged as an error in every build.
  template <class T>
  static std::optional<T> Deserialize(std::optional<std::string_view> text, std::type_identity<T>) {
    std::string error = NoTextMessage();
    std::optional<T> value = text ? TypedJson::Deserialize<T>(*text, &error) : std::nullopt;
    if (!value) ReportDeserializeError(error);
    return value;
  }
  // Plain JSON without type names.
  template <class T>
  static std::optional<std::string> SerializeNoSettings(const T& value) {
    std::string error;
    std::optional<std::string> text = TypedJson::SerializeNoSettings(value, &error);
    if (!text) ReportSerializeError(error);
    return text;
  }
  template <class T>
  static std::optional<T> DeserializeNoSettings(std::optional<std::string_view> text) {
    std::string error = NoTextMessage();
    std::optional<T> value = text ? TypedJson::DeserializeNoSettings<T>(*text, &error) : std::nullopt;
    if (!value) ReportDeserializeError(error);
    return value;
  }

  // ---- Resources ----

  // RES: the text of the packaged resource (engine::Resources). CLOUD: none. Nothing is kept on
  // the device, so DATA and CUSTOM read nothing either (logged).
  static std::optional<std::string> LoadData(std::string_view name, SaveTo destination);
  // The DES text of a text under the save key, and back; Decrypt gives the empty text (logged)
  // when the text cannot be read.
  static std::string Encrypt(std::string_view text);
  static std::string Decrypt(std::string_view text);

  // Asks the local save thread to stop. The store is never written to the device, so no such
  // thread runs and this only records the request; the main menu calls it when the game quits.
  static void StopThread();

  // Back to the start state: no store, no queue (tests).
  static void ResetForTests();

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
  };
  using Store = std::unordered_map<std::string, std::optional<std::string>, Hash, std::equal_to<>>;

  static std::optional<std::string> ToValue(const std::optional<std::string>& value) { return value; }
  static std::optional<std::string> ToValue(const std::string& value) { return value; }
  static std::optional<std::string> ToValue(std::string_view value) { return std::string(value); }
  static std::optional<std::string> ToValue(const char* value) {
    return value ? std::optional<std::string>(value) : std::nullopt;
  }

  struct StateData;
  static StateData& State();
  static std::optional<std::string> Read(std::string_view key);
  static void ReplaceStore(Store fresh);
  static std::string NoTextMessage();
  static void ReportSerializeError(const std::string& message);
  static void ReportDeserializeDebug(const std::string& message, std::optional<std::string_view> text);
  static void ReportDeserializeError(const std::string& message);
};

#include "core/save/SaveManagerConstants.h"
