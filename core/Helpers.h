#pragma once

#include "core/items/CoinType.h"
#include "engine/Math.h"
#include "engine/TimeSpan.h"

#include <chrono>
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

// Small services every subsystem uses: debug-only logging, label formatting in the calling
// thread's culture, colour markup, time texts, ids, random integers and text forms of floats and
// vectors. Every function may be called from any thread unless it says otherwise.
class Helpers {
 public:
  Helpers() = delete;

  // The engine's debug-build setting, captured on first use so that worker threads can read it.
  static bool IsDebugBuildThreadSafe();

  // Written only in debug builds.
  static void DebugLog(std::string_view message);
  static void DebugLogWarning(std::string_view message);
  static void DebugLogError(std::string_view message);
  // title + " took " + the milliseconds since start + " ms".
  static void DebugLogTime(std::chrono::steady_clock::time_point start, std::string_view title);

  // "#,##0" in the current culture: 1234567 gives 1,234,567 in English.
  template <std::integral I>
  static std::string GetStringWithCommas(I value) {
    if constexpr (std::is_unsigned_v<I>) {
      if (value > static_cast<std::uint64_t>(INT64_MAX)) return GroupedUnsigned(value);
    }
    return Grouped(static_cast<std::int64_t>(value));
  }
  static std::string GetStringWithCommas(double value);
  // A text has no digits to group: it comes back as it is.
  static std::string GetStringWithCommas(std::string_view text) { return std::string(text); }

  // One decimal, no digit before the point between -1 and 1 (".0"): 12.34 gives 12.3, 0.5 gives .5.
  static std::string GetFloatAsString(float value);

  // "RRGGBB", upper case; alpha is ignored.
  static std::string ColorToHex(const engine::Color& color);
  // "[RRGGBB]text[-]".
  static std::string GetColoredString(const engine::Color& color, std::string_view text);
  // "[hex1]text1[-] middle [hex2]text2[-] " (the trailing blank is part of the form).
  static std::string GetColoredString(std::string_view text1, const engine::Color& color1, std::string_view middle,
                                      std::string_view text2, const engine::Color& color2);

  // ":cash:" / ":gold:"; none for any other value.
  static std::optional<std::string_view> GetTagByCoin(CoinType coin);
  // The grouped amount in the currency's colour; empty for any other value.
  static std::string GetAmountColored(CoinType coin, int amount);
  static std::string Colored(int amount);
  // Team 1 is red, team 2 blue; any other team is an error (logged) and gives none.
  static std::optional<std::string> GetColoredPlayerNameTeamString(int team, std::string_view name);
  static std::optional<std::string> GetTeamColorLocaleString(int team);
  static engine::Color GetColorByTeam(int team);

  // "{0:00}:{1:00}": each rounded to a whole number, at least two digits.
  static std::string GetTimeFormat(float minutes, float seconds);
  // time rounded up to whole seconds x; "mm:ss" of (x / 60) mod 60 and x mod 60, or x mod 60 alone.
  static std::string GetCalculateTimeFormat(float time, bool includeMinutes);
  // "1d 2h 3m 4s" from one whole day up, else "23h 59m 0s".
  static std::string GetSpanToString(engine::TimeSpan span);
  // "hh:mm:ss", or "dd:hh:mm:ss" from one whole day up.
  static std::string GetTimeFormat(engine::TimeSpan span);

  // Random GUIDs from the secure random source, lower case: the first group (8 digits) or all 36
  // characters.
  static std::string GetUnqiueIDShort();
  static std::string GetUnqiueIDFull();

  // Opens "mailto:address?subject=subject&body=body"; the parts must already be escaped.
  static void SendEmail(std::string_view address, std::string_view subject, std::string_view body);
  // Form escaping, then every "+" as "%20", so a blank reads as a blank in every mail client.
  static std::string MyEscapeURL(std::string_view text);
  // True: free, visible cursor. False: locked and hidden. Main thread.
  static void SetCursor(bool active);

  // A uniform integer from min to max, both included; min when they are equal. Draws from one
  // shared generator under a lock.
  static int RandomRange(int min, int max);
  // Restarts the shared generator from a seed, so that seeded runs (tests, bots) repeat.
  static void SeedRandom(std::uint32_t seed);

  template <class T>
  static T Clamp(T value, T min, T max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
  }
  static bool Between(int low, int high, int number) { return low <= number && number <= high; }
  static bool Between(unsigned low, unsigned high, unsigned number) { return low <= number && number <= high; }
  // Length of the decimal text, a minus sign included.
  static int GetNumberOfDigits(int value);
  static int GetNumberOfDigits(std::uint64_t value);

  // Round-trip texts joined by "|", and back. A part that does not read as a float gives none.
  static std::string FloatArrayToString(std::span<const float> values);
  static std::optional<std::vector<float>> StringToFloatArray(std::string_view text);
  // "(x, y, z)": the first and last characters are dropped and the first three parts read.
  static std::optional<engine::Vector3> StringToVector3(std::string_view text);
  // "x y z|x y z|..." and back; a part without three components is an error (logged) and none.
  static std::string SerializeVector3Array(std::span<const engine::Vector3> vectors);
  static std::optional<std::vector<engine::Vector3>> DeserializeVector3Array(std::string_view text);

  // separator before every upper-case letter but the first character.
  static std::string ReplaceCamelCase(std::string_view text, std::string_view separator);
  // MD5 of the UTF-8 bytes, 32 lower-case hexadecimal digits.
  static std::string Md5Sum(std::string_view text);

  // count distinct entries drawn at random (all of them when count is larger), their positions or
  // the objects. Main thread.
  static std::vector<engine::Vector3> GetRandomLocations(std::span<engine::GameObject* const> objects, int count);
  static std::vector<engine::GameObject*> GetRandomLocationObjects(std::span<engine::GameObject* const> objects,
                                                                   int count);

 private:
  static std::string Grouped(std::int64_t value);
  static std::string GroupedUnsigned(std::uint64_t value);
};
