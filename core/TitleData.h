#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The title data as the foundation reads it: cached values by key and the starting values the
// login validated. The backend client points the source at its cache at start-up; without a
// source the values come from a table of this class's own (tests, runs without a backend).
// Safe to call from any thread.
class TitleData {
 public:
  using Source = std::function<std::optional<std::string>(std::string_view key)>;

  // The starting currencies and health of a new player record; any of them below 1 means the
  // title data has not been cached.
  struct StartingValues {
    int Cash = 0;
    int Gold = 0;
    int Health = 0;
  };
  using StartingValuesSource = std::function<StartingValues()>;

  TitleData() = delete;

  // The cached value of key; none when there is no such value (or nothing is cached yet).
  static std::optional<std::string> GetCached(std::string_view key);
  // The cached value as an integer in the current culture; 0 (logged) when it does not read.
  static int GetCachedAsInt(std::string_view key);
  // From the starting-values source; without one, "cash", "gold" and "health" read as integers.
  static StartingValues GetStartingValues();

  // Empty functions bring back the own table.
  static void SetSource(Source source);
  static void SetStartingValuesSource(StartingValuesSource source);

  // The own table.
  static void Set(std::string key, std::string value);
  static void Clear();
};
